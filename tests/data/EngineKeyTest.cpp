/*
 * Checks how the database engine's key is made, first the bare derivation and then the function
 * that applies it to a file. The first test runs fixed password, salt and round combinations
 * through pbkdf2HmacSha1. The second builds its expectation with that same function, so it relies
 * on the first one holding. It also covers the inputs for which no derivation takes place and the
 * given text comes back unchanged.
 */
#include "data/EngineKey.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::data;
using zorv::test::ProgramFolder;

TEST(EngineKey, DerivationGivesThePublishedKeys)
{
    const struct
    {
        QByteArray password;
        // Salts and passwords with a zero byte inside are built with an explicit length, since a
        // plain C string would end at that byte.
        QByteArray salt;
        int rounds;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
        // Passwords of the hash's block size and longer (hashed first).
        {QByteArray(64, 'X'), "pass phrase equals block size", 1200,
         "139c30c0966bc32ba55fdbf212530ac9c5ec59f1a452f5cc9ad940fea0598ed1"},
        {QByteArray(65, 'X'), "pass phrase exceeds block size", 1200,
         "9ccad6d468770cd51b10e6a68721be611a8b4d282601db3b36be9246915ec82a"},
    };
    for (const auto& c : cases) {
        // The expected text also sets the requested length: 40 hex digits ask for 20 bytes, one
        // SHA-1 block, while 50 digits ask for 25 and so need a second, truncated block.
        const QByteArray expected = QByteArray::fromHex(c.key);
        EXPECT_EQ(pbkdf2HmacSha1(c.password, c.salt, c.rounds, int(expected.size())).toHex(), QByteArray(c.key))
            << c.password.toStdString() << " " << c.rounds;
    }
}

TEST(EngineKey, TheEngineDerivesWhatHasNoSaltAndTakesARawKeyAsItIs)
{
    ProgramFolder folder;
    const QString password = QStringLiteral("пароль");
    // The salt: the file's first 16 bytes.
    const QByteArray salt = test::readFile(folder.databasePath()).left(16);
    // The 32 derived bytes become 64 hex digits, wrapped as x'...'.
    EXPECT_EQ(engineKey(folder.databasePath(), password),
              "x'" + pbkdf2HmacSha1(password.toUtf8(), salt, 64000, 32).toHex() + "'");

    // One byte less than the 16 a salt takes.
    const QString shortFile = folder.file(QStringLiteral("short.mdb"));
    test::writeBytes(shortFile, QByteArray(15, 'x'));
    // Already in the form engineKey produces, 64 hex digits inside x'...', so it must not be
    // derived again, even though this database does have a salt.
    const QString rawKey = QStringLiteral("x'%1'").arg(QString(64, QLatin1Char('a')));
    for (const auto& [path, given] : {std::pair{folder.file(QStringLiteral("missing.mdb")), password},
                                      std::pair{shortFile, password}, std::pair{folder.databasePath(), rawKey}})
        EXPECT_EQ(engineKey(path, given), given.toUtf8()) << path.toStdString();
}
