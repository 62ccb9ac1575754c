// The updater against an update server on 127.0.0.1: the update-info file, the lock-file refusal, the signed
// archive unpacked flat, and the archives it refuses.

#include "updater/ui/UpdaterWindow.h"
#include "TestConfig.h"
#include "platform/RecordingMessageService.h"
#include "platform/Settings.h"
#include "platform/UpdateInfoFile.h"
#include "support/ProgramFolder.h"
#include "support/TestHttpServer.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace zorv;
using namespace zorv::updater;
using zorv::test::ProgramFolder;
using zorv::test::readFile;
using zorv::test::TestHttpServer;

namespace {

const QString Tool = QStringLiteral(ZORV_DEVTOOLS_DIR "/sign_update");

QByteArray runTool(const QStringList& args)
{
    QProcess tool;
    tool.start(Tool, args);
    tool.waitForFinished(30000);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput().trimmed();
}

// An archive written as zip tools write them: names with folders kept as stored.
QByteArray makeArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (const auto& [name, content] : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    return readFile(path);
}

using Snapshot = std::map<QString, QByteArray>;

Snapshot snapshot(const QString& folder)
{
    Snapshot files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = readFile(QDir(folder).filePath(name));
    return files;
}

class UpdaterTest : public ::testing::Test
{
protected:
    UpdaterTest() { publicKey = QByteArray::fromHex(runTool({QStringLiteral("generate-key"), keyFile()})); }

    QString keyFile() const { return keys.filePath(QStringLiteral("release.pem")); }

    // Puts the archive on the server at /files/update.zip; `signature` decides what lies beside it.
    enum class Signature { Good, None, OfOtherContent };
    QByteArray publish(const QList<std::pair<QByteArray, QByteArray>>& entries, Signature signature = Signature::Good)
    {
        const QString path = keys.filePath(QStringLiteral("update.zip"));
        const QByteArray archive = makeArchive(path, entries);
        runTool({QStringLiteral("sign"), keyFile(), path});
        server.answer("/files/update.zip", {200, archive, {}});
        if (signature == Signature::OfOtherContent) {
            makeArchive(path, {{"other.txt", "other"}});
            runTool({QStringLiteral("sign"), keyFile(), path});
        }
        if (signature != Signature::None)
            server.answer("/files/update.zip.sig", {200, readFile(path + QStringLiteral(".sig")), {}});
        return archive;
    }

    void writeUpdateInfo(const QString& url)
    {
        UpdateInfo info{QStringLiteral("447"),
                        QStringLiteral("Форма № ЗОРВ за 2018 год"),
                        QStringLiteral("DBZORV.mdb"),
                        QStringLiteral("4444447_2018_P"),
                        url,
                        QStringLiteral("10.3.20.1"),
                        QStringLiteral("14.12.2026 9:05:00")};
        writeUpdateInfoFile(folder.path(), info, Settings(folder.path()).archivePassword());
    }

    std::unique_ptr<UpdaterWindow> openWindow(const QByteArray& key)
    {
        auto window = std::make_unique<UpdaterWindow>(folder.path(), key);
        window->show();
        return window;
    }

    // A whole run: the window opens on a fresh update-info file and "Обновить" is pressed.
    void update(const QByteArray& key)
    {
        writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
        const auto window = openWindow(key);
        QTest::mouseClick(window->updateButton(), Qt::LeftButton);
        EXPECT_FALSE(window->updateButton()->isEnabled());
        EXPECT_FALSE(window->progressBar()->isVisible());
    }

    QString failure(const QString& reason) const
    {
        return QStringLiteral("Не удалось обновить программу.\r\n") + reason;
    }

    ScopedRecordingMessages messages;
    ProgramFolder folder;
    TestHttpServer server;
    QTemporaryDir keys;
    QByteArray publicKey;
};

} // namespace

TEST_F(UpdaterTest, TheUpdateInfoFileServesOneStart)
{
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    {
        const auto window = openWindow(publicKey);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Обновление программы"));
        EXPECT_EQ(window->formNameLabel()->text(), QStringLiteral("Форма № ЗОРВ за 2018 год"));
        EXPECT_EQ(window->versionLabel()->text(), QStringLiteral("10.3.20.1"));
        EXPECT_TRUE(window->updateButton()->isEnabled());
        EXPECT_FALSE(window->progressBar()->isVisible());
        EXPECT_TRUE(messages.messages().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Updateinfo.zip"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Updateinfo.xml"))));

    const auto second = openWindow(publicKey);
    EXPECT_FALSE(second->updateButton()->isEnabled());
    EXPECT_EQ(messages.messages(), QList<Message>{updater::messages::UpdateInfoMissing});
    EXPECT_EQ(messages.messages().first().text,
              QStringLiteral("Не найден файл с информацией для обновления программы.\r\n"
                             "Обратитесь к разработчикам программного обеспечения."));
    QTest::mouseClick(second->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(second->isVisible());
}

TEST_F(UpdaterTest, AnOpenDatabaseRefusesTheUpdateBeforeAnythingIsDownloaded)
{
    publish({{"zorv", "new program"}});
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    const auto window = openWindow(publicKey);
    const auto connection = folder.open(); // holds DBZORV.ldb
    const Snapshot before = snapshot(folder.path());
    QTest::mouseClick(window->updateButton(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QList<Message>{updater::messages::DatabaseInUse});
    EXPECT_EQ(messages.messages().first().text,
              QStringLiteral("Невозможно обновить программу.\n\rНаличие активных подключений к БД."));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(window->updateButton()->isEnabled());
    EXPECT_TRUE(window->progressBar()->isVisible());
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(UpdaterTest, ALockFileLeftByAKilledProgramDoesNotStopTheUpdate)
{
    publish({{"zorv", "new program"}});
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    QFile stale(folder.file(QStringLiteral("DBZORV.ldb")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    const auto window = openWindow(publicKey);
    QTest::mouseClick(window->updateButton(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QList<Message>{updater::messages::Installed});
    EXPECT_EQ(readFile(folder.file(QStringLiteral("zorv"))), "new program");
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DBZORV.ldb"))));
}

TEST_F(UpdaterTest, ASignedArchiveIsUnpackedFlatIntoTheProgramFolder)
{
    const QByteArray program(300 * 1024, 'p');
    const QByteArray archive = publish({{"zorv", program},
                                        {"templates/", ""},
                                        {"templates/REPORT_ZORV.fr3", "new template"},
                                        {"../../outside.txt", "stays inside"},
                                        {"/abs/absolute.txt", "stays inside too"},
                                        {"update", "new updater"}});
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    // The running updater, replaced by the one of the archive, whose entry carries no mark of a program.
    QFile running(folder.file(QStringLiteral("update")));
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));
    running.close();
    running.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto window = openWindow(publicKey);
    QSignalSpy progress(window->progressBar(), &QProgressBar::valueChanged);
    QTest::mouseClick(window->updateButton(), Qt::LeftButton);

    EXPECT_EQ(messages.messages(), QList<Message>{updater::messages::Installed});
    EXPECT_EQ(readFile(folder.file(QStringLiteral("zorv"))), program);
    EXPECT_EQ(readFile(folder.file(QStringLiteral("REPORT_ZORV.fr3"))), "new template");
    EXPECT_EQ(readFile(folder.file(QStringLiteral("outside.txt"))), "stays inside");
    EXPECT_EQ(readFile(folder.file(QStringLiteral("absolute.txt"))), "stays inside too");
    EXPECT_EQ(readFile(folder.file(QStringLiteral("update"))), "new updater");
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("update"))).isExecutable());
    EXPECT_FALSE(QFileInfo(folder.file(QStringLiteral("outside.txt"))).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("templates"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("../outside.txt"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("update.zip"))));
    // The bar counted the whole archive, then was emptied and hidden.
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.at(progress.size() - 2).first().toInt(), window->progressBar()->maximum());
    EXPECT_EQ(window->progressBar()->maximum(), archive.size());
    EXPECT_EQ(window->progressBar()->value(), 0);
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_FALSE(window->updateButton()->isEnabled());
}

TEST_F(UpdaterTest, AnArchiveWithoutTheMakersSignatureIsDeletedAndNothingUnpacked)
{
    EXPECT_EQ(runTool({QStringLiteral("public-key"), keyFile()}), publicKey.toHex());
    QByteArray otherKey = publicKey;
    otherKey[0] = static_cast<char>(otherKey[0] ^ 0x01);
    struct Case
    {
        const char* name;
        Signature signature;
        QByteArray key;
        QString reason;
    };
    const QList<Case> cases{
        {"tampered", Signature::OfOtherContent, publicKey,
         QStringLiteral("Подпись архива обновления неверна: архив удалён, файлы программы не изменены.")},
        {"wrong key", Signature::Good, otherKey,
         QStringLiteral("Подпись архива обновления неверна: архив удалён, файлы программы не изменены.")},
        {"no signature", Signature::None, publicKey,
         QStringLiteral("Не получена подпись архива обновления: Сервер ответил: HTTP 404")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        server.answer("/files/update.zip.sig", {404, "Not Found", {}});
        publish({{"zorv", "unsigned program"}}, c.signature);
        const Snapshot before = snapshot(folder.path());
        update(c.key);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(messages.messages().first().icon, MessageIcon::Error);
        EXPECT_TRUE(messages.messages().first().text.startsWith(failure(c.reason)))
            << messages.messages().first().text.toStdString();
        Snapshot after = snapshot(folder.path());
        EXPECT_EQ(after, before);
    }
}

TEST_F(UpdaterTest, AFailedDownloadLeavesTheFolderUnchangedAndSaysWhy)
{
    server.answer("/files/update.zip", {500, "Internal error", {}});
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    const Snapshot before = [&] {
        Snapshot files = snapshot(folder.path());
        files.erase(QStringLiteral("Updateinfo.zip"));
        return files;
    }();
    const auto window = openWindow(publicKey);
    QTest::mouseClick(window->updateButton(), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.startsWith(failure(QStringLiteral("Сервер ответил: HTTP 500"))))
        << messages.messages().first().text.toStdString();
    EXPECT_EQ(snapshot(folder.path()), before);
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_FALSE(window->updateButton()->isEnabled());
}

TEST(UpdateLockFile, IsNamedAfterTheDatabaseUpToItsFirstDot)
{
    EXPECT_EQ(lockFileName(QStringLiteral("DBZORV.mdb")), QStringLiteral("DBZORV.ldb"));
    EXPECT_EQ(lockFileName(QStringLiteral("DB.ZORV.mdb")), QStringLiteral("DB.ldb"));
    EXPECT_EQ(lockFileName(QStringLiteral("DBZORV")), QStringLiteral(".ldb"));
}
