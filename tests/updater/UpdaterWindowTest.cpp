// The updater against an update server on 127.0.0.1: the update-info file, the lock-file refusal, the signed
// archive unpacked flat, the archives it refuses, a server that never answers or never ends, and failures that
// leave the program as it was.

#include "updater/ui/UpdaterWindow.h"
#include "TestConfig.h"
#include "platform/ProgramVersion.h"
#include "platform/RecordingMessageService.h"
#include "platform/Settings.h"
#include "platform/UpdateInProgress.h"
#include "platform/UpdateInfoFile.h"
#include "support/ProgramFolder.h"
#include "support/TestHttpServer.h"
#include "support/Zorvctl.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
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

// An archive written as zip tools write them: names with folders kept as stored; the entries named in `links`
// are symbolic links to their content, as zip tools store them from Unix.
QByteArray makeArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries,
                       const QList<QByteArray>& links = {})
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (const auto& [name, content] : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (links.contains(name))
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t{0120777} << 16);
    }
    zip_close(archive);
    return readFile(path);
}

using Snapshot = std::map<QString, QByteArray>;

// Every file of the folder, and its sub-folders by name.
Snapshot snapshot(const QString& folder)
{
    Snapshot files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = readFile(QDir(folder).filePath(name));
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        files[name + QLatin1Char('/')] = {};
    return files;
}

// A main program as the build stamps it with its version.
QByteArray programOf(const QString& version, const QByteArray& body)
{
    // Put together here, so that the test's own executable carries no second version record.
    QByteArray marker("\x01ZORV-FILE-");
    marker += "VERSION\x02";
    return marker + version.toLatin1() + '\0' + body;
}

// Runs `action` once the server has seen a request for `path`, from inside the client's event loop.
void whenRequested(const TestHttpServer& server, const QByteArray& path, const std::function<void()>& action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    const qsizetype seen = server.requests().size();
    QObject::connect(poll, &QTimer::timeout, poll, [&server, path, action, poll, seen] {
        for (const TestHttpServer::Request& request : server.requests().mid(seen)) {
            if (request.target == path) {
                poll->deleteLater();
                poll->stop();
                action();
                return;
            }
        }
    });
    poll->start();
}

class UpdaterTest : public ::testing::Test
{
protected:
    UpdaterTest() { publicKey = QByteArray::fromHex(runTool({QStringLiteral("generate-key"), keyFile()})); }

    QString keyFile() const { return keys.filePath(QStringLiteral("release.pem")); }

    // Puts the archive on the server at /files/update.zip; `signature` decides what lies beside it.
    enum class Signature { Good, None, OfOtherContent };
    QByteArray publish(const QList<std::pair<QByteArray, QByteArray>>& entries, Signature signature = Signature::Good,
                       const QList<QByteArray>& links = {})
    {
        const QString path = keys.filePath(QStringLiteral("update.zip"));
        const QByteArray archive = makeArchive(path, entries, links);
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

    void writeUpdateInfo(const QString& url, const QString& dbName = QStringLiteral("DBZORV.mdb"),
                         const QString& formName = QStringLiteral("Форма № ЗОРВ за 2018 год"))
    {
        platform::UpdateInfo info{QStringLiteral("447"),
                                  formName,
                                  dbName,
                                  QStringLiteral("4444447_2018_P"),
                                  url,
                                  QStringLiteral("10.3.20.1"),
                                  QStringLiteral("14.12.2026 9:05:00")};
        platform::writeUpdateInfoFile(folder.path(), info, platform::Settings(folder.path()).archivePassword());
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

    void setSetting(const QString& key, const QVariant& value)
    {
        QSettings(folder.file(platform::Settings::FileName), QSettings::IniFormat).setValue(key, value);
    }

    // The program folder as an update that changed nothing leaves it: without the consumed update-info file.
    Snapshot unchanged() const
    {
        Snapshot files = snapshot(folder.path());
        files.erase(QStringLiteral("Updateinfo.zip"));
        return files;
    }

    const QByteArray newProgram = programOf(platform::executableVersion(), "new program");

    platform::ScopedRecordingMessages messages;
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
    EXPECT_EQ(messages.messages(), QList<platform::Message>{updater::messages::UpdateInfoMissing});
    EXPECT_EQ(messages.messages().first().text,
              QStringLiteral("Не найден файл с информацией для обновления программы.\r\n"
                             "Обратитесь к разработчикам программного обеспечения."));
    QTest::mouseClick(second->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(second->isVisible());
}

TEST_F(UpdaterTest, AnOpenDatabaseRefusesTheUpdateBeforeAnythingIsDownloaded)
{
    publish({{"zorv", newProgram}});
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    const auto window = openWindow(publicKey);
    const auto connection = folder.open(); // holds DBZORV.ldb
    const Snapshot before = snapshot(folder.path());
    QTest::mouseClick(window->updateButton(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QList<platform::Message>{updater::messages::DatabaseInUse});
    EXPECT_EQ(messages.messages().first().text,
              QStringLiteral("Невозможно обновить программу.\n\rНаличие активных подключений к БД."));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(window->updateButton()->isEnabled());
    EXPECT_TRUE(window->progressBar()->isVisible());
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(UpdaterTest, WhatAKilledProgramOrUpdaterLeftDoesNotStopTheUpdate)
{
    publish({{"zorv", newProgram}});
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    QFile stale(folder.file(QStringLiteral("DBZORV.ldb")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // The half-unpacked folder of an updater killed while unpacking, and its mark of an update in progress.
    QProcess killed;
    killed.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(killed.waitForStarted(30000));
    const QString killedUnpacking = QStringLiteral(".update-%1-AbCdEf").arg(killed.processId());
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(30000));
    ASSERT_TRUE(QDir(folder.path()).mkpath(killedUnpacking + QStringLiteral("/sub")));
    QFile leftMark(folder.file(platform::UpdateInProgressName));
    ASSERT_TRUE(leftMark.open(QIODevice::WriteOnly));
    leftMark.close();
    EXPECT_FALSE(platform::updateInProgress(folder.path()));
    const auto window = openWindow(publicKey);
    QTest::mouseClick(window->updateButton(), Qt::LeftButton);
    EXPECT_EQ(messages.messages(), QList<platform::Message>{updater::messages::Installed});
    EXPECT_EQ(readFile(folder.file(QStringLiteral("zorv"))), newProgram);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DBZORV.ldb"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(killedUnpacking)));
    EXPECT_FALSE(QFile::exists(folder.file(platform::UpdateInProgressName)));
}

TEST_F(UpdaterTest, ASignedArchiveIsUnpackedFlatIntoTheProgramFolder)
{
    const QByteArray program = programOf(platform::executableVersion(), QByteArray(300 * 1024, 'p'));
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

    EXPECT_EQ(messages.messages(), QList<platform::Message>{updater::messages::Installed});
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
         QStringLiteral("Подпись архива обновления неверна: архив удалён.\r\nФайлы программы не изменены.")},
        {"wrong key", Signature::Good, otherKey,
         QStringLiteral("Подпись архива обновления неверна: архив удалён.\r\nФайлы программы не изменены.")},
        {"no signature", Signature::None, publicKey,
         QStringLiteral("Не получена подпись архива обновления: Сервер ответил: HTTP 404")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        server.answer("/files/update.zip.sig", {404, "Not Found", {}});
        publish({{"zorv", programOf(platform::executableVersion(), "unsigned program")}}, c.signature);
        const Snapshot before = snapshot(folder.path());
        update(c.key);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(messages.messages().first().icon, platform::MessageIcon::Error);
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
    const Snapshot before = unchanged();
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

TEST_F(UpdaterTest, ADownloadThatNeverEndsIsStoppedByTheUserOrTheStallTimeOut)
{
    server.answer("/files/update.zip", {200, {}, {}, true});
    setSetting(platform::Settings::StallTimeoutKey, 1);
    struct Case
    {
        const char* name;
        std::function<void(UpdaterWindow&)> stop; // empty: wait for the stall time-out
        QList<platform::Message> expected;
        bool windowOpen;
    };
    const QList<Case> cases{
        {"Отмена",
         [](UpdaterWindow& window) { QTest::mouseClick(window.cancelButton(), Qt::LeftButton); },
         {updater::messages::Cancelled},
         true},
        {"Выйти", [](UpdaterWindow& window) { QTest::mouseClick(window.exitButton(), Qt::LeftButton); }, {}, false},
        {"time-out",
         {},
         {{platform::captions::Error,
           failure(QStringLiteral("Сервер 127.0.0.1 не передал данных за 1 с\r\nФайлы программы не изменены.")),
           platform::MessageIcon::Error}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
        const auto window = openWindow(publicKey);
        const Snapshot before = unchanged();
        const qsizetype requestsBefore = server.requests().size();
        if (c.stop) {
            whenRequested(server, "/files/update.zip", [&] {
                // The window answers while the download runs.
                EXPECT_TRUE(window->cancelButton()->isVisible());
                c.stop(*window);
            });
        }
        window->runUpdate();
        EXPECT_EQ(server.requests().size(), requestsBefore + 1);
        EXPECT_EQ(messages.messages(), c.expected);
        EXPECT_EQ(window->isVisible(), c.windowOpen);
        EXPECT_FALSE(window->cancelButton()->isVisible());
        EXPECT_FALSE(window->updateButton()->isEnabled());
        EXPECT_EQ(unchanged(), before);
    }
}

TEST_F(UpdaterTest, ASignatureThatTricklesInIsGivenUpAtTheAnswerTimeOut)
{
    publish({{"zorv", newProgram}});
    TestHttpServer::Answer trickling{200, QByteArray(64, 's'), {}};
    trickling.dripMilliseconds = 100;
    server.answer("/files/update.zip.sig", trickling);
    setSetting(platform::Settings::StallTimeoutKey, 1);
    setSetting(platform::Settings::AnswerTimeoutKey, 1);
    const Snapshot before = snapshot(folder.path());
    update(publicKey);
    EXPECT_EQ(messages.messages(),
              (QList<platform::Message>{
                  {platform::captions::Error,
                   failure(QStringLiteral("Не получена подпись архива обновления: Сервер 127.0.0.1 не "
                                          "передал ответ целиком за 1 с\r\nФайлы программы не изменены.")),
                   platform::MessageIcon::Error}}));
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(UpdaterTest, BodiesBeyondTheirLimitsAreRefusedBeforeAnythingIsWritten)
{
    setSetting(platform::Settings::ArchiveLimitKey, 1);
    const QString archiveUrl = server.url(QStringLiteral("/files/update.zip"));
    struct Case
    {
        const char* name;
        QByteArray path;
        QString reason;
    };
    const QList<Case> cases{
        {"archive", "/files/update.zip",
         QStringLiteral("Ответ сервера по адресу %1 больше допустимых 1 МБ").arg(archiveUrl)},
        {"signature", "/files/update.zip.sig",
         QStringLiteral("Не получена подпись архива обновления: Ответ сервера по адресу %1.sig больше допустимых 1 КБ")
             .arg(archiveUrl)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        publish({{"zorv", newProgram}});
        TestHttpServer::Answer endless;
        endless.streamedBytes = qint64{1} << 30;
        server.answer(c.path, endless);
        const Snapshot before = snapshot(folder.path());
        update(publicKey);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().text,
                  failure(c.reason + QStringLiteral("\r\nФайлы программы не изменены.")));
        EXPECT_EQ(snapshot(folder.path()), before);
    }
}

TEST_F(UpdaterTest, RefusedUpdatesLeaveTheProgramAsItWas)
{
    const QByteArray current = platform::executableVersion().toLatin1();
    QList<QByteArray> parts = current.split('.');
    const QByteArray older = parts.last().toInt() > 0
                                 ? (parts.mid(0, 3).join('.') + '.' + QByteArray::number(parts.last().toInt() - 1))
                                 : QByteArray("0.0.0.1");
    const QString unchangedText = QStringLiteral("\r\nФайлы программы не изменены.");
    struct Case
    {
        const char* name;
        QList<std::pair<QByteArray, QByteArray>> entries;
        QString dbName;
        QString url; // empty: the published archive
        QString reason;
        QList<QByteArray> links = {};
    };
    const QList<Case> cases{
        {"the database",
         {{"zorv", newProgram}, {"data/dbzorv.MDB", "empty database"}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит файл «dbzorv.MDB», который обновление не заменяет.")},
        {"the settings",
         {{"zorv", newProgram}, {"zorv.ini", "[Database]\nPassword=x\n"}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит файл «zorv.ini», который обновление не заменяет.")},
        {"the lock file",
         {{"DBZORV.ldb", ""}, {"zorv", newProgram}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит файл «DBZORV.ldb», который обновление не заменяет.")},
        {"the database's journal",
         {{"zorv", newProgram}, {"DBZORV.mdb-journal", "old pages"}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит файл «DBZORV.mdb-journal», который обновление не заменяет.")},
        {"the database's write-ahead log",
         {{"zorv", newProgram}, {"db/dbzorv.mdb-WAL", "pages"}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит файл «dbzorv.mdb-WAL», который обновление не заменяет.")},
        {"the database's shared memory",
         {{"DBZORV.mdb-shm", ""}, {"zorv", newProgram}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит файл «DBZORV.mdb-shm», который обновление не заменяет.")},
        {"two entries of one name",
         {{"zorv", newProgram}, {"REPORT_ZORV.fr3", "one"}, {"old/report_zorv.FR3", "other"}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит два файла с именем «report_zorv.FR3».")},
        {"a link",
         {{"zorv", newProgram}, {"REPORT_ZORV.fr3", "/etc/passwd"}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит ссылку «REPORT_ZORV.fr3»: ссылки обновление не принимает."),
         {"REPORT_ZORV.fr3"}},
        {"an older program",
         {{"zorv", programOf(QString::fromLatin1(older), "old program")}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("Архив обновления содержит версию %1, более старую, чем установленная %2.")
             .arg(QString::fromLatin1(older), platform::executableVersion())},
        {"no program",
         {{"REPORT_ZORV.fr3", "template"}},
         QStringLiteral("DBZORV.mdb"),
         {},
         QStringLiteral("В архиве обновления нет программы zorv.")},
        {"an absolute DBName",
         {{"zorv", newProgram}},
         QStringLiteral("/tmp/DBZORV.mdb"),
         {},
         QStringLiteral("Имя базы данных «/tmp/DBZORV.mdb» в файле с информацией для обновления должно быть именем "
                        "файла в папке программы.")},
        {"an outside DBName",
         {{"zorv", newProgram}},
         QStringLiteral("../DBZORV.mdb"),
         {},
         QStringLiteral("Имя базы данных «../DBZORV.mdb» в файле с информацией для обновления должно быть именем "
                        "файла в папке программы.")},
        {"a file address",
         {{"zorv", newProgram}},
         QStringLiteral("DBZORV.mdb"),
         QStringLiteral("file:///etc/passwd"),
         QStringLiteral("Адрес «file:///etc/passwd» не начинается с http:// или https://")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        publish(c.entries, Signature::Good, c.links);
        const Snapshot before = snapshot(folder.path());
        writeUpdateInfo(c.url.isEmpty() ? server.url(QStringLiteral("/files/update.zip")) : c.url, c.dbName);
        const auto window = openWindow(publicKey);
        window->runUpdate();
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().text, failure(c.reason + unchangedText))
            << messages.messages().first().text.toStdString();
        EXPECT_EQ(snapshot(folder.path()), before);
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/DBZORV.ldb")));
    }
}

TEST_F(UpdaterTest, TheAddressesPasswordNeverAppearsInAMessage)
{
    const QString withPassword = QStringLiteral("http://clerk:s3cr%40t@127.0.0.1:%1").arg(server.port());
    for (const QString& url : {withPassword + QStringLiteral("/files/missing.zip"),
                               QStringLiteral("http://clerk:s3cr%40t@127.0.0.1:1/files/update.zip"),
                               QStringLiteral("ftp://clerk:s3cr%40t@127.0.0.1/files/update.zip")}) {
        SCOPED_TRACE(url.toStdString());
        messages.clear();
        writeUpdateInfo(url);
        openWindow(publicKey)->runUpdate();
        ASSERT_EQ(messages.messages().size(), 1);
        const QString text = messages.messages().first().text;
        EXPECT_FALSE(text.contains(QStringLiteral("s3cr"))) << text.toStdString();
    }
}

TEST_F(UpdaterTest, ADamagedEntryLeavesTheProgramAsItWas)
{
    const QByteArray stored(64 * 1024, 's');
    const QString path = keys.filePath(QStringLiteral("update.zip"));
    makeArchive(path, {{"zorv", newProgram}, {"REPORT_ZORV.fr3", "new template"}, {"stored.dat", stored}});
    // The last entry kept uncompressed, then one byte of it changed: its check sum no longer matches.
    {
        int code = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
        zip_set_file_compression(archive, 2, ZIP_CM_STORE, 0);
        zip_close(archive);
    }
    QByteArray bytes = readFile(path);
    const qsizetype at = bytes.indexOf(stored);
    ASSERT_GE(at, 0);
    bytes[at + 1000] = 'X';
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    runTool({QStringLiteral("sign"), keyFile(), path});
    server.answer("/files/update.zip", {200, bytes, {}});
    server.answer("/files/update.zip.sig", {200, readFile(path + QStringLiteral(".sig")), {}});

    const Snapshot before = snapshot(folder.path());
    update(publicKey);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.endsWith(QStringLiteral("\r\nФайлы программы не изменены.")))
        << messages.messages().first().text.toStdString();
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(UpdaterTest, AReplacementThatFailsPutsBackWhatWasReplaced)
{
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write(folder.file(QStringLiteral("zorv")), "old program");
    write(folder.file(QStringLiteral("REPORT_ZORV.fr3")), "old template");
    QTemporaryDir staging(folder.file(QStringLiteral(".staging-XXXXXX")));
    write(staging.filePath(QStringLiteral("added.txt")), "new file");
    write(staging.filePath(QStringLiteral("zorv")), "new program");
    // "REPORT_ZORV.fr3" vanished from the unpacked files (a disk error): its move fails after two succeeded.
    const QStringList names{QStringLiteral("added.txt"), QStringLiteral("zorv"), QStringLiteral("REPORT_ZORV.fr3")};
    Snapshot before = snapshot(folder.path());
    // The unpacked files are used up either way.
    before.erase(QFileInfo(staging.path()).fileName() + QLatin1Char('/'));
    try {
        replaceProgramFiles(staging.path(), names, folder.path());
        ADD_FAILURE() << "the replacement did not fail";
    } catch (const UpdateFailed& failure) {
        EXPECT_TRUE(failure.programUnchanged());
        EXPECT_TRUE(
            failure.message().startsWith(QStringLiteral("Не удалось заменить файл ") +
                                         QDir::toNativeSeparators(folder.file(QStringLiteral("REPORT_ZORV.fr3")))))
            << failure.message().toStdString();
    }
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(UpdaterTest, TheDatabaseIsLockedOnlyToReplaceFilesAndAProgramStartedMeanwhileSaysSo)
{
    publish({{"zorv", newProgram}});
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")));
    const auto window = openWindow(publicKey);
    const Snapshot before = unchanged();
    // While the archive downloads, the database is free: a program opens it, and the files stay as they are.
    std::unique_ptr<data::Connection> connection;
    QObject::connect(window->progressBar(), &QProgressBar::valueChanged, window.get(), [&] {
        if (!connection)
            connection = folder.open();
    });
    window->runUpdate();
    EXPECT_EQ(messages.messages(), QList<platform::Message>{updater::messages::DatabaseInUse});
    ASSERT_TRUE(connection);
    connection.reset();
    EXPECT_EQ(unchanged(), before);

    // While the files are replaced, a program started says that an update is being installed.
    const auto installing = platform::markUpdateInProgress(folder.path());
    ASSERT_TRUE(installing);
    EXPECT_TRUE(platform::updateInProgress(folder.path()));
    const test::ZorvctlResult started = test::runZorvctl(folder.path(), {QStringLiteral("orgs")});
    EXPECT_EQ(started.status, 1);
    EXPECT_EQ(started.err.trimmed(), platform::messages::UpdateInProgress);
}

TEST_F(UpdaterTest, TheWindowFitsItsTextsAndShowsNamesAsWritten)
{
    const QString name = QStringLiteral("<b>Государственное бюджетное профессиональное образовательное учреждение "
                                        "«Колледж связи и информатики»</b>\nфилиал в городе Верхнеуральске");
    writeUpdateInfo(server.url(QStringLiteral("/files/update.zip")), QStringLiteral("DBZORV.mdb"), name);
    const auto window = openWindow(publicKey);
    QLabel* label = window->formNameLabel();
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), name);
    // Every label shows all its lines inside the window.
    for (QLabel* shown : window->findChildren<QLabel*>()) {
        SCOPED_TRACE(shown->text().toStdString());
        const int needed = shown->wordWrap() ? shown->heightForWidth(shown->width()) : shown->sizeHint().height();
        EXPECT_GE(shown->height(), needed);
        EXPECT_LE(shown->mapTo(window.get(), QPoint(0, shown->height())).y(), window->height());
    }
}
