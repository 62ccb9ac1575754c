/*
 * Checks Ed25519 signatures through OpenSSL's EVP interface and supplies the built-in public key.
 * A key of the wrong length is a configuration error and throws, while a bad signature or an
 * OpenSSL failure yields false, so the caller refuses the archive in either case.
 */
#include "updater/UpdateSignature.h"

#include "platform/Error.h"

#include <openssl/evp.h>

#include <memory>

namespace zorv::updater {

bool isSignedBy(const QByteArray& content, const QByteArray& signature, const QByteArray& publicKey)
{
    if (publicKey.size() != PublicKeyBytes)
        throw platform::Error(QStringLiteral("Ключ проверки подписи обновлений задан неверно: нужно %1 байта, а не %2")
                                  .arg(PublicKeyBytes)
                                  .arg(publicKey.size()));
    if (signature.size() != SignatureBytes)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.data()),
                                    static_cast<size_t>(publicKey.size())),
        &EVP_PKEY_free);
    if (!key)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Ed25519 takes the whole message in one call and no separate digest, hence the null digest
    // above. Only 1 means valid; comparing with it keeps negative error codes from counting as
    // true.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(content.data()),
                            static_cast<size_t>(content.size())) == 1;
}

QByteArray builtInPublicKey()
{
    // Two hex digits make one byte, so a full key is 64 digits; isSignedBy rejects another length.
    return QByteArray::fromHex(ZORV_UPDATE_PUBLIC_KEY);
}

} // namespace zorv::updater
