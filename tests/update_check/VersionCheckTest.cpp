// The version check against a collection server on 127.0.0.1, and the update-info file it writes; a server
// that never answers or never ends.

#include "update_check/VersionCheck.h"
#include "TestConfig.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "platform/RecordingMessageService.h"
#include "platform/Settings.h"
#include "platform/UpdateInfoFile.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"
#include "support/ProgramFolder.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zorv;
using zorv::test::ProgramFolder;
using zorv::test::TestHttpServer;

namespace {

const QString CheckPath = QStringLiteral("/update/CheckVersion.php");
const QString UpToDate = QStringLiteral("У вас установлена последняя версия программы ЗОРВ (за 2018 год).");
const QString NewVersion =
    QStringLiteral("Доступна новая версия программы ЗОРВ (за 2018 год).\n\rОбновить программу ?");
const QString ServerFailed = QStringLiteral("Ошибка проверки наличия обновлений программы ЗОРВ (за 2018 год).");
const QString Failed = QStringLiteral("Ошибка проверки наличия обновлений программы ЗОРВ (за 2018 год) - ");

class VersionCheckTest : public ::testing::Test
{
protected:
    VersionCheckTest() { setSetting(platform::Settings::UpdateServerKey, server.url() + QStringLiteral("/")); }

    void setSetting(const QString& key, const QString& value)
    {
        QSettings ini(folder.file(platform::Settings::FileName), QSettings::IniFormat);
        ini.setValue(key, value);
    }

    void answer(const QByteArray& body, int status = 200) { server.answer(CheckPath.toLatin1(), {status, body, {}}); }

    bool check()
    {
        platform::HttpClient client;
        return update_check::checkForUpdate(folder.path(), client);
    }

    QString updateInfoArchive() const { return folder.file(QStringLiteral("Updateinfo.zip")); }

    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    TestHttpServer server;
};

} // namespace

TEST_F(VersionCheckTest, AnswersAreToldApartByTheirLastCharacter)
{
    struct Case
    {
        QByteArray body;
        int httpStatus;
        QList<platform::Message> expected;
    };
    const QList<Case> cases{
        {"0", 200, {{QStringLiteral("Сообщение"), UpToDate, platform::MessageIcon::Information}}},
        {"server says 2", 200, {{QStringLiteral("Сообщение"), ServerFailed, platform::MessageIcon::Warning}}},
        {"7", 200, {}},
        {"",
         200,
         {{QStringLiteral("Ошибка"), Failed + QStringLiteral("Пустой ответ сервера не является целым числом"),
           platform::MessageIcon::Error}}},
        {"1x",
         200,
         {{QStringLiteral("Ошибка"), Failed + QStringLiteral("«x» не является целым числом"),
           platform::MessageIcon::Error}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        messages.clear();
        answer(c.body, c.httpStatus);
        EXPECT_FALSE(check());
        EXPECT_EQ(messages.messages(), c.expected);
        EXPECT_TRUE(messages.questions().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(updateInfoArchive()));
}

TEST_F(VersionCheckTest, TheRequestCarriesTheVersionAndTheFormAsMultipartFields)
{
    answer("0");
    check();
    ASSERT_EQ(server.requests().size(), 1);
    const TestHttpServer::Request& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, CheckPath.toLatin1());
    EXPECT_EQ(request.headers.value("accept"), "text/html, */*");
    EXPECT_EQ(request.headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_TRUE(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    const QByteArray& body = request.body;
    const qsizetype version = body.indexOf("name=\"VersionProgram\"\r\n\r\n" ZORV_PROJECT_VERSION "\r\n");
    const qsizetype form = body.indexOf("name=\"id_form\"\r\n\r\n447\r\n");
    EXPECT_GE(version, 0) << body.toStdString();
    EXPECT_GT(form, version);
}

TEST_F(VersionCheckTest, FailuresOfTheExchangeAreShownWithTheirReason)
{
    answer("Internal error", 500);
    check();
    server.redirect(CheckPath.toLatin1(), "http://127.0.0.1:1/nothing-listens-here");
    check();
    setSetting(platform::Settings::UpdateServerKey, QString());
    check();

    ASSERT_EQ(messages.messages().size(), 3);
    for (const platform::Message& message : messages.messages()) {
        EXPECT_EQ(message.caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(message.icon, platform::MessageIcon::Error);
        EXPECT_TRUE(message.text.startsWith(Failed)) << message.text.toStdString();
    }
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("HTTP 500")))
        << messages.messages()[0].text.toStdString();
    EXPECT_TRUE(messages.messages()[2].text.contains(QStringLiteral("Update/Server")));
}

TEST_F(VersionCheckTest, ARedirectIsFollowed)
{
    server.redirect(CheckPath.toLatin1(), "/update/v2/CheckVersion.php");
    server.answer("/update/v2/CheckVersion.php", {200, "0", {}});
    check();
    EXPECT_EQ(messages.messages(),
              (QList<platform::Message>{{QStringLiteral("Сообщение"), UpToDate, platform::MessageIcon::Information}}));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].target, "/update/v2/CheckVersion.php");
}

TEST_F(VersionCheckTest, ANewVersionIsInstalledOnlyWhenTheUserAgrees)
{
    answer(" \thttp://updates.example/zorv/update.zip\r\n#rest of the answer 1");
    EXPECT_FALSE(check());
    EXPECT_EQ(messages.questions(), (QList<platform::Message>{{QStringLiteral("Сообщение"), NewVersion,
                                                               platform::MessageIcon::Information}}));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_FALSE(QFile::exists(updateInfoArchive()));

    messages.setNextAnswer(true);
    EXPECT_TRUE(check());
    ASSERT_TRUE(QFile::exists(updateInfoArchive()));

    // The archive opens with the archive password only and holds one document with the seven elements in order.
    const QString password = platform::Settings(folder.path()).archivePassword();
    EXPECT_THROW(zip::readFirstEntry(updateInfoArchive(), QStringLiteral("wrong"), 1 << 20), platform::Error);
    const zip::Entry entry = zip::readFirstEntry(updateInfoArchive(), password, 1 << 20);
    EXPECT_EQ(entry.name, QStringLiteral("Updateinfo.xml"));
    EXPECT_TRUE(entry.content.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    EXPECT_TRUE(entry.content.contains("\n  <id_form>447</id_form>")) << entry.content.toStdString();
    const platform::XmlElement root = platform::parseXmlDocument(entry.content);
    EXPECT_EQ(root.name, QStringLiteral("Info"));
    QStringList names;
    for (const platform::XmlElement& child : root.children)
        names << child.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("id_form"), QStringLiteral("FormName"), QStringLiteral("DBName"),
                                  QStringLiteral("CodeTemplate"), QStringLiteral("url"),
                                  QStringLiteral("VersionProgram"), QStringLiteral("Date")}));
    const platform::UpdateInfo info = platform::readUpdateInfoFile(updateInfoArchive(), password);
    EXPECT_EQ(info.formId, QStringLiteral("447"));
    EXPECT_EQ(info.formName, QStringLiteral("Форма № ЗОРВ за 2018 год"));
    EXPECT_EQ(info.dbName, QStringLiteral("DBZORV.mdb"));
    EXPECT_EQ(info.codeTemplate, QStringLiteral("4444447_2018_P"));
    EXPECT_EQ(info.url, QStringLiteral("http://updates.example/zorv/update.zip"));
    EXPECT_EQ(info.versionProgram, QStringLiteral(ZORV_PROJECT_VERSION));
    EXPECT_TRUE(QDateTime::fromString(info.date, QStringLiteral("dd.MM.yyyy H:mm:ss")).isValid())
        << info.date.toStdString();

    // A second agreement replaces the entry; an answer without "#" gives an empty address.
    answer("1");
    messages.setNextAnswer(true);
    EXPECT_TRUE(check());
    EXPECT_EQ(zip::entryNames(updateInfoArchive()), QStringList{QStringLiteral("Updateinfo.xml")});
    EXPECT_EQ(platform::readUpdateInfoFile(updateInfoArchive(), password).url, QString());
}

TEST_F(VersionCheckTest, ACheckThatHangsIsGivenUpOrCancelled)
{
    server.answer(CheckPath.toLatin1(), {200, {}, {}, true});
    setSetting(platform::Settings::StallTimeoutKey, QStringLiteral("1"));
    EXPECT_FALSE(check());
    EXPECT_EQ(messages.messages(),
              (QList<platform::Message>{{QStringLiteral("Ошибка"),
                                         Failed + QStringLiteral("Сервер 127.0.0.1 не передал данных за 1 с"),
                                         platform::MessageIcon::Error}}));

    // An answer that trickles in, a byte well within the stall time-out, ends at the answer time-out.
    TestHttpServer::Answer trickling{200, QByteArray(1000, ' ') + '0', {}};
    trickling.dripMilliseconds = 100;
    server.answer(CheckPath.toLatin1(), trickling);
    setSetting(platform::Settings::AnswerTimeoutKey, QStringLiteral("1"));
    messages.clear();
    EXPECT_FALSE(check());
    EXPECT_EQ(messages.messages(),
              (QList<platform::Message>{{QStringLiteral("Ошибка"),
                                         Failed + QStringLiteral("Сервер 127.0.0.1 не передал ответ целиком за 1 с"),
                                         platform::MessageIcon::Error}}));

    // The user's "Отмена" ends the check at once, without a message.
    struct CancelAtStart : platform::TransferWatcher
    {
        void started(platform::HttpClient& client) override
        {
            ++starts;
            QTimer::singleShot(0, &context, [&client] { client.cancel(); });
        }
        void progressed(qint64, qint64) override {}
        void finished() override { ++ends; }
        QObject context;
        int starts = 0;
        int ends = 0;
    } watcher;
    setSetting(platform::Settings::StallTimeoutKey, QStringLiteral("3600"));
    messages.clear();
    platform::HttpClient client;
    client.setWatcher(&watcher);
    EXPECT_FALSE(update_check::checkForUpdate(folder.path(), client));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(watcher.starts, 1);
    EXPECT_EQ(watcher.ends, 1);
}

TEST_F(VersionCheckTest, AnAnswerBeyond64KilobytesIsRefused)
{
    const QString tooLong =
        Failed + QStringLiteral("Ответ сервера по адресу %1 больше допустимых 64 КБ").arg(server.url(CheckPath));
    struct Case
    {
        const char* name;
        TestHttpServer::Answer answer;
        QList<platform::Message> expected;
    };
    const QList<Case> cases{
        {"64 KB",
         {200, QByteArray(64 * 1024 - 1, ' ') + '0', {}},
         {{QStringLiteral("Сообщение"), UpToDate, platform::MessageIcon::Information}}},
        {"one byte more",
         {200, QByteArray(64 * 1024, ' ') + '0', {}},
         {{QStringLiteral("Ошибка"), tooLong, platform::MessageIcon::Error}}},
        {"endless",
         {200, {}, {}, false, qint64{1} << 32},
         {{QStringLiteral("Ошибка"), tooLong, platform::MessageIcon::Error}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        server.answer(CheckPath.toLatin1(), c.answer);
        EXPECT_FALSE(check());
        EXPECT_EQ(messages.messages(), c.expected);
    }
}

TEST_F(VersionCheckTest, OnlyHttpAddressesAreAskedAndNoPasswordIsShown)
{
    answer("Internal error", 500);
    const QString withPassword = QStringLiteral("http://clerk:pa55word@127.0.0.1:%1/").arg(server.port());
    const QList<std::pair<QString, QString>> cases{
        {withPassword, QStringLiteral("Сервер ответил: HTTP 500")},
        {QStringLiteral("http://clerk:pa55word@127.0.0.1:1/"), {}},
        {QStringLiteral("ftp://clerk:pa55word@127.0.0.1/"),
         QStringLiteral("Адрес «ftp://clerk@127.0.0.1/update/CheckVersion.php» не начинается с http:// или https://")},
        {QStringLiteral("file:///etc"),
         QStringLiteral("Адрес «file:///etc/update/CheckVersion.php» не начинается с http:// или https://")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("Неверный адрес: «127.0.0.1/update/CheckVersion.php»")},
    };
    for (const auto& [address, reason] : cases) {
        SCOPED_TRACE(address.toStdString());
        messages.clear();
        setSetting(platform::Settings::UpdateServerKey, address);
        check();
        ASSERT_EQ(messages.messages().size(), 1);
        const QString text = messages.messages().first().text;
        EXPECT_TRUE(text.startsWith(Failed + reason)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("pa55word"))) << text.toStdString();
    }
    EXPECT_EQ(server.requests().size(), 1);
}
