// Zip archives written and read through the archive adapter, checked with the real unzip and with
// archives built directly with libzip.

#include "platform/ZipArchive.h"
#include "platform/Error.h"
#include "support/ProgramFolder.h"
#include "support/ZipTools.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

using namespace zorv;
using zorv::test::readFile;
using zorv::test::runUnzip;
using zorv::test::writeBytes;

namespace {

const QString Password = QStringLiteral("mostovik,plastunok574");

// An archive with entries stored under exactly these names, built with libzip itself.
void buildArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries,
                  const char* password = nullptr)
{
    int code = 0;
    // Truncating makes libzip start from an empty archive even when a file of this name exists.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        // The last argument 0 means libzip neither copies nor frees the bytes. It reads them when
        // the archive is closed, so the caller's entries must stay alive until then, and the loop
        // binds them by reference to point at the originals.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), content.size(), 0);
        // The raw flag keeps the name's bytes exactly as given, which the tests with unusual names
        // depend on.
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name.constData();
        // Encryption is set entry by entry; without a password the entries stay open to any
        // reader.
        if (password)
            zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, password);
    }
    // The file is written only here. A failed ASSERT returns from this helper alone, and the
    // calling test goes on.
    ASSERT_EQ(zip_close(archive), 0);
}

// Lists folders and hidden files as well, so that a forgotten part file or an unexpected folder
// shows up in the comparisons, sorted by name to make the order predictable.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// What the adapter throws, or an empty text when it throws nothing.
template <typename Call> QString errorOf(Call call)
{
    // Only platform::Error is turned into text; an exception of another type passes through and
    // fails the test.
    try {
        call();
    } catch (const platform::Error& error) {
        return error.message();
    }
    return {};
}

} // namespace

// What the adapter writes is read back twice, by the unzip program and by the adapter itself, so
// an error that writer and reader share would still show.
TEST(ZipArchive, EncryptedEntryOpensWithThePasswordOnly)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("report.zip"));
    const QByteArray content = QStringLiteral("<Report>Отчёт</Report>").toUtf8();
    zip::writeEntry(archive, QStringLiteral("report.xml"), content, Password);

    // With -p unzip sends the content to its output, with no file written, and -P gives the
    // password. The two calls below, with no password and with a wrong one, must fail.
    EXPECT_EQ(runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), Password, archive}).output, content);
    EXPECT_NE(runUnzip({QStringLiteral("-p"), archive}).status, 0);
    EXPECT_NE(runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), QStringLiteral("wrong"), archive}).status, 0);

    const zip::Entry entry = zip::readFirstEntry(archive, Password, 1024 * 1024);
    EXPECT_EQ(entry.name, QStringLiteral("report.xml"));
    EXPECT_EQ(entry.content, content);
}

// An entry is unpacked into memory only up to the bound, whatever its header claims.
TEST(ZipArchive, EntryBeyondTheBoundIsRefusedWhileUnpacking)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("DBZORVf.zip"));
    // One byte more than 1 MiB. Zeros pack very tightly, so the archive is small and only the
    // unpacked size goes over the bound.
    const QByteArray content(1024 * 1024 + 1, '\0');
    zip::writeEntry(archive, QStringLiteral("DBZORVf.xml"), content, Password);
    // The bound is inclusive: content of exactly that size is still returned.
    EXPECT_EQ(zip::readFirstEntry(archive, Password, content.size()).content, content);
    EXPECT_EQ(errorOf([&] { zip::readFirstEntry(archive, Password, 1024 * 1024); }),
              QStringLiteral("Файл DBZORVf.xml в архиве %1 больше 1 МБ").arg(QDir::toNativeSeparators(archive)));
}

// Whatever file of the archive's name is in the folder, written by us or by another tool, the archive written
// over it holds the one new entry, encrypted as asked, and no part file stays beside it.
TEST(ZipArchive, WritingOverAnArchiveGivesANewOneOfTheOneEntry)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("DBZORV.mdb"));
    writeBytes(database, "database");
    // Makes an archive with an unrelated entry beside one named like the entry to be written, so
    // both replacing that entry and dropping the other are put to the test. The name is captured
    // by copy because the returned function outlives this call.
    const auto sameEntryAndAnother = [](const QByteArray& entry) {
        return [entry](const QString& path) { buildArchive(path, {{"note.txt", "kept"}, {entry, "first"}}); };
    };
    const struct
    {
        const char* earlier;
        // Both functions get the archive's path: the first prepares what is already in the folder,
        // the second writes over it through the adapter.
        std::function<void(const QString&)> makeEarlier;
        std::function<void(const QString&)> write;
        QByteArray entry;
        // Empty means that the new entry must not be encrypted.
        QString password;
        QByteArray content;
    } cases[] = {
        {"the same entry beside another", sameEntryAndAnother("report.xml"),
         [](const QString& path) { zip::writeEntry(path, QStringLiteral("report.xml"), "second", Password); },
         "report.xml", Password, "second"},
        {"a file beside another",
         sameEntryAndAnother("DBZORV.mdb"),
         [&](const QString& path) { zip::writeFile(path, database); },
         "DBZORV.mdb",
         {},
         "database"},
        {"other entries",
         [](const QString& path) {
             // The old entries have another password than the cases use, and it must play no part
             // in the writing.
             buildArchive(path, {{"note.txt", "kept"}, {"other.xml", "other"}}, "secret");
         },
         [](const QString& path) { zip::writeEntry(path, QStringLiteral("a.xml"), "new"); },
         "a.xml",
         {},
         "new"},
        {"no archive",
         [](const QString& path) { writeBytes(path, "this is no archive at all"); },
         [](const QString& path) { zip::writeEntry(path, QStringLiteral("a.xml"), "new"); },
         "a.xml",
         {},
         "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier);
        // Each case gets a folder of its own, apart from the database file, so that the last check
        // sees only what the writing left.
        QTemporaryDir folder;
        const QString archive = QDir(folder.path()).filePath(QStringLiteral("DBZORV.zip"));
        c.makeEarlier(archive);

        c.write(archive);
        // -Z1 prints just the entry names, one to a line, so an entry kept from the earlier
        // archive would add a line.
        EXPECT_EQ(runUnzip({QStringLiteral("-Z1"), archive}).output, c.entry + '\n');
        EXPECT_EQ(runUnzip({QStringLiteral("-p"), QStringLiteral("-P"), c.password, archive}).output, c.content);
        // The read above gave the password; this shows that it was really needed.
        if (!c.password.isEmpty()) {
            EXPECT_NE(runUnzip({QStringLiteral("-p"), archive}).status, 0);
        }
        EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("DBZORV.zip")});
    }
}

// Source, archive and target lie in three folders with Cyrillic names, one of them with a space,
// so each path has to survive its conversion to a file name.
TEST(ZipArchive, FileRoundTripThroughCyrillicFolders)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Исходные"));
    const QString copy = dir.filePath(QStringLiteral("Копия БД"));
    const QString restored = dir.filePath(QStringLiteral("Восстановление"));
    for (const QString& folder : {source, copy, restored})
        ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray database(200000, 'd');
    writeBytes(QDir(source).filePath(QStringLiteral("dbzorv.mdb")), database);

    const QString archive = QDir(copy).filePath(QStringLiteral("DBZORV.zip"));
    zip::writeFile(archive, QDir(source).filePath(QStringLiteral("dbzorv.mdb")));
    // Only the file's own name is stored, in its own letter case and without the source folder.
    EXPECT_EQ(runUnzip({QStringLiteral("-Z1"), archive}).output, "dbzorv.mdb\n");
    EXPECT_EQ(zip::entryNames(archive), QStringList{QStringLiteral("dbzorv.mdb")});

    // Found whatever the letter case, written as the caller names it, replacing the file there.
    writeBytes(QDir(restored).filePath(QStringLiteral("DBZORV.mdb")), "old content");
    const QString written = zip::extractEntry(archive, QStringLiteral("DBZORV.mdb"), restored);
    EXPECT_EQ(written, QDir(restored).filePath(QStringLiteral("DBZORV.mdb")));
    EXPECT_EQ(readFile(written), database);
    // A single file: where letter case matters, extracting under the stored name dbzorv.mdb would
    // have left a second one beside the old.
    EXPECT_EQ(filesIn(restored), QStringList{QStringLiteral("DBZORV.mdb")});
}

// Folder entries are skipped and the others lose their path, so files/sub/update becomes "update"
// directly in the target, with no folder made for it.
TEST(ZipArchive, ExtractsUnderBareNamesAndPassesOverFolders)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("update.zip"));
    // The folder entry, known by its trailing slash, comes first, so "first entry" has to mean the
    // first one that is a file.
    buildArchive(archive, {{"files/", ""}, {"files/Updateinfo.xml", "info"}, {"files/sub/update", "program"}}, "pw");
    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);

    // Works without the password, since this kind of encryption covers an entry's content and not
    // its name.
    EXPECT_EQ(zip::firstEntryName(archive), QStringLiteral("Updateinfo.xml"));
    const QStringList written = zip::extractAll(archive, target, QStringLiteral("pw"));
    // The paths come back in the archive's order, which lets the check below take the second for
    // the program.
    EXPECT_EQ(written, (QStringList{QDir(target).filePath(QStringLiteral("Updateinfo.xml")),
                                    QDir(target).filePath(QStringLiteral("update"))}));
    EXPECT_EQ(filesIn(target), (QStringList{QStringLiteral("Updateinfo.xml"), QStringLiteral("update")}));
    EXPECT_EQ(readFile(written[1]), "program");

    const QString temporary = dir.filePath(QStringLiteral("first.tmp"));
    // Here the caller chooses the file to write, first.tmp, and the name from the archive is only
    // returned.
    EXPECT_EQ(zip::extractFirstEntry(archive, temporary, QStringLiteral("pw")), QStringLiteral("Updateinfo.xml"));
    EXPECT_EQ(readFile(temporary), "info");
}

// Whatever an entry's stored name says, nothing is written outside the target folder.
TEST(ZipArchive, EntryNamesCannotLeaveTheTargetFolder)
{
    // One entry name as stored, and the bare file name it should come out under.
    struct Case
    {
        QByteArray storedName;
        QString writtenAs; // empty: the archive is refused
    };
    // Both slashes separate folders, and only the last part is used: C:\x\y.xml gives y.xml. The
    // archive is refused when that part is empty, "." or "..", or has a colon, as x:y does; a name
    // that ends in a separator is a folder.
    const QList<Case> cases = {
        {"../x", QStringLiteral("x")},
        {"/etc/x", QStringLiteral("x")},
        {"a/../../x", QStringLiteral("x")},
        {"..\\..\\x", QStringLiteral("x")},
        {"C:\\x\\y.xml", QStringLiteral("y.xml")},
        {"", {}},
        {".", {}},
        {"..", {}},
        {"a/..", {}},
        {"..\\", {}}, // a folder entry in another spelling: passed over, leaving no file at all
        {"x:y", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedName.toStdString());
        QTemporaryDir dir;
        // The target lies two levels below the temporary folder, so that a name climbing one or
        // two steps, such as ../x or ..\..\x, would put its file where the checks at the end look.
        const QString outer = dir.filePath(QStringLiteral("outer"));
        const QString target = QDir(outer).filePath(QStringLiteral("target"));
        QDir().mkpath(target);
        const QString archive = dir.filePath(QStringLiteral("evil.zip"));
        buildArchive(archive, {{c.storedName, "evil"}});

        const QString error = errorOf([&] { zip::extractAll(archive, target); });
        if (c.writtenAs.isEmpty()) {
            // Among the names that write nothing, the one ending in a backslash is a folder and
            // gives no error; the others must be reported as damage.
            if (c.storedName.endsWith('\\'))
                EXPECT_TRUE(error.isEmpty());
            else
                EXPECT_TRUE(error.startsWith(QStringLiteral("Архив повреждён"))) << error.toStdString();
            EXPECT_TRUE(filesIn(target).isEmpty());
        } else {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(filesIn(target), QStringList{c.writtenAs});
        }
        // Neither folder above the target may have gained anything, whether the archive was read
        // or refused.
        EXPECT_EQ(filesIn(outer), QStringList{QStringLiteral("target")});
        EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("evil.zip"), QStringLiteral("outer")}));
    }
}

TEST(ZipArchive, AnUnsafeNameRefusesTheWholeArchiveBeforeWriting)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("mixed.zip"));
    // The good entry stands first, so checking each name only when its turn comes would already
    // have written good.xml before meeting the bad one.
    buildArchive(archive, {{"good.xml", "good"}, {"..", "evil"}});
    EXPECT_FALSE(errorOf([&] { zip::extractAll(archive, dir.path()); }).isEmpty());
    // The first entry alone would be fine to extract, yet a bad name later in the archive refuses
    // this call too.
    EXPECT_FALSE(
        errorOf([&] { zip::extractFirstEntry(archive, dir.filePath(QStringLiteral("first.xml"))); }).isEmpty());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("mixed.zip")});
}

TEST(ZipArchive, WrongPasswordLeavesNoFile)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("DBZORVf.zip"));
    // Large enough to be compressed, so that a password that passes the one-byte check fails in the data.
    QByteArray content;
    // Gives 5000 different numbers in a scattered order, starting 0, 7919, 5831: for i = 2, 15838
    // - 10007 = 5831. The largest product, 4999 * 7919, is about 39.6 million and fits an int.
    for (int i = 0; i < 5000; ++i)
        content += QByteArray::number(i * 7919 % 10007) + ',';
    zip::writeEntry(archive, QStringLiteral("DBZORVf.xml"), content, Password);

    // The empty string stands for no password given, and the last one differs from the right
    // password in a single character; all three must end in the same message.
    for (const QString& password : {QString(), QStringLiteral("wrong"), QStringLiteral("mostovik,plastunok575")}) {
        SCOPED_TRACE(password.toStdString());
        EXPECT_TRUE(errorOf([&] {
                        zip::extractAll(archive, dir.path(), password);
                    }).startsWith(QStringLiteral("Неверный пароль архива или архив повреждён")));
        EXPECT_TRUE(errorOf([&] {
                        zip::readFirstEntry(archive, password, 1024 * 1024);
                    }).startsWith(QStringLiteral("Неверный пароль архива или архив повреждён")));
        // Extraction may fail only after some content has been unpacked, and even then no whole or
        // partial file may stay.
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("DBZORVf.zip")});
    }
    // Many wrong passwords pass the encryption's one-byte check; every one of them must still fail.
    for (int i = 0; i < 1000; ++i) {
        // A wrong password passes a one-byte check about once in 256 times, so some four of these
        // thousand are expected to get as far as the data.
        const QString password = QStringLiteral("guess%1").arg(i);
        EXPECT_TRUE(errorOf([&] {
                        zip::readFirstEntry(archive, password, 1024 * 1024);
                    }).startsWith(QStringLiteral("Неверный пароль архива или архив повреждён")))
            << password.toStdString();
    }
}

TEST(ZipArchive, DamagedAndMissingArchives)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.zip"));
    buildArchive(good, {{"data.bin", QByteArray(4000, 'a')}});
    const QByteArray bytes = readFile(good);

    const QString notZip = dir.filePath(QStringLiteral("notzip.zip"));
    writeBytes(notZip, "this is no archive at all");
    const QString truncated = dir.filePath(QStringLiteral("truncated.zip"));
    // A zip archive keeps its directory at the end, so the first half alone has lost the list of
    // its entries.
    writeBytes(truncated, bytes.left(bytes.size() / 2));
    // Stored, unencrypted entry with one content byte changed: only the checksum tells.
    const QString corrupted = dir.filePath(QStringLiteral("corrupted.zip"));
    {
        int code = 0;
        zip_t* archive = zip_open(QFile::encodeName(corrupted).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        // Has to live until zip_close, which is when libzip reads it.
        const QByteArray content(4000, 'a');
        const zip_int64_t index =
            zip_file_add(archive, "data.bin", zip_source_buffer(archive, content.constData(), content.size(), 0), 0);
        // Stored without compression, so that the 4000 letters stand in the file as they are and
        // can be found and changed below.
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(archive), 0);
        QByteArray stored = readFile(corrupted);
        // Searching for a run of 100 letters passes over the single ones in the name data.bin and
        // finds the content; the byte changed lies 50 further on, well inside it. The file is
        // still a well-formed archive.
        stored[stored.indexOf(QByteArray(100, 'a')) + 50] = 'b';
        writeBytes(corrupted, stored);
    }

    // An encrypted entry whose directory record claims the strong encryption, which no reader here undoes.
    const QString strong = dir.filePath(QStringLiteral("strong.zip"));
    {
        buildArchive(strong, {{"data.bin", QByteArray(4000, 'a')}}, "secret");
        QByteArray stored = readFile(strong);
        // Finds the entry's record in the directory at the end of the archive, which begins with
        // these four bytes. The flags follow at offset 8, after the signature (4), the version
        // made by (2) and the version needed (2).
        const qsizetype flags = stored.indexOf("PK\x01\x02") + 8;
        // Bit 6 of the flags, 0x40, announces strong encryption; the other flags are kept, and the
        // content itself is not changed.
        stored[flags] = static_cast<char>(stored[flags] | 0x40);
        writeBytes(strong, stored);
    }
    // The password is the right one, so the message must speak of a damaged archive and not of a
    // wrong password.
    EXPECT_TRUE(errorOf([&] {
                    zip::readFirstEntry(strong, QStringLiteral("secret"), 1 << 20);
                }).startsWith(QStringLiteral("Архив повреждён")));

    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    for (const QString& archive : {notZip, truncated, corrupted, strong}) {
        SCOPED_TRACE(archive.toStdString());
        EXPECT_TRUE(errorOf([&] { zip::extractAll(archive, target); }).startsWith(QStringLiteral("Архив повреждён")));
        // Matters most for the archive with the changed byte, where the checksum can be compared
        // only once the content has been read.
        EXPECT_TRUE(filesIn(target).isEmpty());
    }
    // A file that does not exist has a message of its own, apart from one that cannot be read as
    // an archive.
    const QString missing = dir.filePath(QStringLiteral("нет такого.zip"));
    EXPECT_TRUE(errorOf([&] { zip::extractAll(missing, target); }).startsWith(QStringLiteral("Архив не найден")));
    EXPECT_TRUE(errorOf([&] { zip::firstEntryName(missing); }).startsWith(QStringLiteral("Архив не найден")));
}

// The message depends on what is wrong with the folder: missing, or there but closed to writing.
// Writing an archive and extracting one must agree on this.
TEST(ZipArchive, FoldersThatCannotBeWritten)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    // A sound archive, so that the failures below can come only from the folder.
    zip::writeEntry(archive, QStringLiteral("a.xml"), "x");
    const QString file = dir.filePath(QStringLiteral("plain file"));
    writeBytes(file, "x");
    const QString missing = dir.filePath(QStringLiteral("нет папки"));

    EXPECT_TRUE(errorOf([&] {
                    zip::writeEntry(QDir(missing).filePath(QStringLiteral("b.zip")), QStringLiteral("b.xml"), "x");
                }).startsWith(QStringLiteral("Папка не найдена")));
    // A plain file given as the target is reported just like a folder that does not exist.
    EXPECT_TRUE(errorOf([&] { zip::extractAll(archive, file); }).startsWith(QStringLiteral("Папка не найдена")));
    EXPECT_TRUE(errorOf([&] { zip::extractAll(archive, missing); }).startsWith(QStringLiteral("Папка не найдена")));

    // A folder without write permission (root may write anywhere but in a read-only file system).
    QString readOnly = dir.filePath(QStringLiteral("только чтение"));
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    // Permissions do not hold root back, so under root the test turns to a folder of the proc file
    // system, where root cannot create files either.
    if (geteuid() == 0)
        readOnly = QStringLiteral("/proc/1");
    EXPECT_TRUE(errorOf([&] {
                    zip::writeEntry(QDir(readOnly).filePath(QStringLiteral("b.zip")), QStringLiteral("b.xml"), "x");
                }).startsWith(QStringLiteral("Нет доступа на запись в папку")));
    EXPECT_TRUE(errorOf([&] {
                    zip::extractAll(archive, readOnly);
                }).startsWith(QStringLiteral("Нет доступа на запись в папку")));
    // Gives the owner the write permission back before the temporary folder is cleaned up. The
    // path is spelled out again because readOnly names /proc/1 when the test runs as root.
    QFile::setPermissions(dir.filePath(QStringLiteral("только чтение")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
