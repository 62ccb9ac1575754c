#pragma once

#include <QByteArray>
#include <QString>

namespace zorv::data {

// What a connection hands the engine as the database key. The engine would derive the key from the password
// itself (PBKDF2-HMAC-SHA1 over the salt in the file's first 16 bytes, 64 000 rounds, 32 bytes: the file format
// every installation reads and writes); the derivation here gives the same key in a third of the time and hands
// it over as a raw key "x'…'". A file without a salt yet (new, empty, too short, unreadable) gets the password,
// and the engine derives the key as before. Called once per opening, with the lock file held.
QByteArray engineKey(const QString& databasePath, const QString& password);

// PBKDF2 with HMAC-SHA1: `length` bytes derived from the password and the salt in `rounds` rounds.
QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds, int length);

// Overwrites the bytes, so that no key or password stays behind in freed memory.
void wipe(QByteArray& bytes);

} // namespace zorv::data
