/*
 * Prepares the key for opening an encrypted database and overwrites the secrets used on the way.
 * engineKey passes a raw key through, otherwise reads the salt from the head of the file, runs
 * pbkdf2HmacSha1 and writes the result as a hexadecimal raw key. The derivation gets its speed
 * from hmacStates, which absorbs the password once, so that hmac only copies the two states in
 * every round.
 */
#include "data/EngineKey.h"

#include <QFile>

// The HMAC's inner and outer hash states are computed once and copied for each round, which the library's own
// PBKDF2 does not do: that takes the low-level SHA-1 functions, deprecated in favour of the generic digests,
// whose copying costs as much as the hashing.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace zorv::data {

namespace {

// These sizes and the round count belong to the file format: another value gives another key, and
// existing databases no longer open.
constexpr int SaltSize = 16;
constexpr int KdfRounds = 64000;
constexpr int KeySize = 32;
constexpr int HashBlockSize = 64;

// SHA-1 states that have already absorbed the padded password. Whoever holds them can compute its
// HMACs, so they are wiped like the password.
struct HmacStates
{
    SHA_CTX inner;
    SHA_CTX outer;
};

HmacStates hmacStates(const QByteArray& password)
{
    // HMAC wants a key of exactly one block: a shorter password is followed by the zeros set here,
    // one over 64 bytes is replaced by its 20-byte digest.
    std::array<unsigned char, HashBlockSize> key{};
    if (password.size() > HashBlockSize)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key.data());
    else
        std::copy(password.cbegin(), password.cend(), key.begin());
    HmacStates states{};
    std::array<unsigned char, HashBlockSize> pad{};
    for (const auto& [state, mask] : {std::pair{&states.inner, 0x36}, std::pair{&states.outer, 0x5c}}) {
        // The pad fills one whole block, so SHA1_Update compresses it at once and the saved state
        // spares that work in every later HMAC.
        for (int i = 0; i < HashBlockSize; ++i)
            pad[size_t(i)] = key[size_t(i)] ^ mask;
        SHA1_Init(state);
        SHA1_Update(state, pad.data(), pad.size());
    }
    OPENSSL_cleanse(key.data(), key.size());
    OPENSSL_cleanse(pad.data(), pad.size());
    return states;
}

// One HMAC of a message, from the precomputed states.
void hmac(const HmacStates& states, const unsigned char* message, size_t size, unsigned char* digest)
{
    // Working on a copy keeps the states reusable. The message is absorbed before the digest is
    // written, so both may be the same buffer, as in the rounds of pbkdf2HmacSha1.
    SHA_CTX context = states.inner;
    SHA1_Update(&context, message, size);
    SHA1_Final(digest, &context);
    context = states.outer;
    SHA1_Update(&context, digest, SHA_DIGEST_LENGTH);
    SHA1_Final(digest, &context);
    OPENSSL_cleanse(&context, sizeof context);
}

// A password written as a raw key ("x'" and 64 or 96 hex digits and "'") the engine takes as the key itself.
bool isRawKey(const QByteArray& password)
{
    // Three characters are the x and the two quotes, so a raw key is 67 or 99 bytes long. The
    // length is tested first, which keeps the indexes below in range.
    const qsizetype digits = password.size() - 3;
    return (digits == 2 * KeySize || digits == 2 * (KeySize + SaltSize)) && password.at(1) == '\'' &&
           (password.at(0) == 'x' || password.at(0) == 'X') && password.back() == '\'' &&
           std::all_of(password.cbegin() + 2, password.cend() - 1, [](char c) { return std::isxdigit(uchar(c)); });
}

} // namespace

QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds, int length)
{
    HmacStates states = hmacStates(password);
    QByteArray derived;
    // The four extra bytes take the block number, high byte first and counted from 1: block 1 ends
    // the salt with 00 00 00 01.
    QByteArray first = salt + QByteArray(4, '\0');
    // Each block yields 20 bytes, so a 32-byte key takes two: 20 from the first and 12 from the
    // second.
    for (quint32 block = 1; derived.size() < length; ++block) {
        for (int i = 0; i < 4; ++i)
            first[salt.size() + i] = char(block >> (24 - 8 * i));
        std::array<unsigned char, SHA_DIGEST_LENGTH> u{};
        hmac(states, reinterpret_cast<const unsigned char*>(first.constData()), size_t(first.size()), u.data());
        std::array<unsigned char, SHA_DIGEST_LENGTH> sum = u;
        // Starts at 1 because the HMAC over the salt above is already the first round.
        for (int round = 1; round < rounds; ++round) {
            hmac(states, u.data(), u.size(), u.data());
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] ^= u[i];
        }
        derived.append(reinterpret_cast<const char*>(sum.data()),
                       std::min<qsizetype>(qsizetype(sum.size()), length - derived.size()));
        OPENSSL_cleanse(u.data(), u.size());
        OPENSSL_cleanse(sum.data(), sum.size());
    }
    OPENSSL_cleanse(&states, sizeof states);
    return derived;
}

QByteArray engineKey(const QString& databasePath, const QString& password)
{
    QByteArray passwordBytes = password.toUtf8();
    if (isRawKey(passwordBytes))
        return passwordBytes;
    QFile file(databasePath);
    const QByteArray salt = file.open(QIODevice::ReadOnly) ? file.read(SaltSize) : QByteArray();
    if (salt.size() < SaltSize)
        return passwordBytes;
    QByteArray key = pbkdf2HmacSha1(passwordBytes, salt, KdfRounds, KeySize);
    // Each secret is wiped as soon as the next form exists; the returned key is left for the
    // caller to wipe.
    wipe(passwordBytes);
    QByteArray hex = key.toHex();
    wipe(key);
    QByteArray raw = "x'" + hex + '\'';
    wipe(hex);
    return raw;
}

void wipe(QByteArray& bytes)
{
    // data() detaches a shared array, so the bytes are really overwritten only if no other
    // QByteArray shares them. OPENSSL_cleanse is used because a plain memset before a release may
    // be optimised away.
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

} // namespace zorv::data
