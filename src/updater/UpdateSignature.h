#pragma once

#include <QByteArray>

namespace zorv::updater {

// Update archives are signed by the maker with Ed25519; the signature travels beside the archive as a
// file of its own (64 bytes). The public key is 32 raw bytes.
inline constexpr qsizetype PublicKeyBytes = 32;
inline constexpr qsizetype SignatureBytes = 64;

// True when `signature` is the maker's signature of `content` under `publicKey`. A key of the wrong size
// throws platform::Error; a signature of the wrong size is simply not valid.
bool isSignedBy(const QByteArray& content, const QByteArray& signature, const QByteArray& publicKey);

// The key the updater was built with (the build setting ZORV_UPDATE_PUBLIC_KEY).
QByteArray builtInPublicKey();

} // namespace zorv::updater
