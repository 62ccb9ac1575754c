// The proxy lookup both programs share, and the version stamped into their executables.

#include "TestConfig.h"
#include "platform/HttpClient.h"
#include "platform/ProgramVersion.h"
#include "platform/ProxyLookup.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;

TEST(ProxyLookup, ProxyListsAreReadAsTheInternetOptionsGiveThem)
{
    struct Case
    {
        QString list;
        platform::ProxySettings expected;
    };
    // The caller sets the port to 0 beforehand; 3128 shows where it is left as it was.
    const QList<Case> cases{
        {QStringLiteral("http=H:8080;https=H:8443"), {true, QStringLiteral("H"), 8080}},
        {QStringLiteral("ftp=F:21;http=proxy.local:3128;https=S:1"), {true, QStringLiteral("proxy.local"), 3128}},
        {QStringLiteral("H:8080"), {true, QStringLiteral("H"), 8080}},
        {QStringLiteral("H:abc"), {true, QStringLiteral("H"), 0}},
        {QStringLiteral("H:"), {true, QStringLiteral("H"), 0}},
        {QStringLiteral("H"), {true, QStringLiteral("H"), 3128}},
        {QStringLiteral("H1:80;H2:81"), {true, QStringLiteral("H1"), 0}},
        {QString(), {false, QString(), 3128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        platform::ProxySettings proxy{false, {}, 3128};
        platform::parseProxyList(c.list, proxy);
        EXPECT_EQ(proxy, c.expected);
    }
}

TEST(ProxyLookup, TheSettingComesFirstThenHttpProxyWithoutItsScheme)
{
    EXPECT_EQ(platform::proxyListFrom(QStringLiteral("http=H:1;https=H:2"), QStringLiteral("http://other:3")),
              QStringLiteral("http=H:1;https=H:2"));
    EXPECT_EQ(platform::proxyListFrom({}, QStringLiteral("http://proxy.local:3128/")),
              QStringLiteral("proxy.local:3128"));
    EXPECT_EQ(platform::proxyListFrom({}, QStringLiteral("http://user:secret@proxy.local:3128")),
              QStringLiteral("proxy.local:3128"));
    EXPECT_EQ(platform::proxyListFrom({}, QStringLiteral("proxy.local:8080")), QStringLiteral("proxy.local:8080"));
    EXPECT_EQ(platform::proxyListFrom({}, {}), QString());
}

TEST(ProxyLookup, AProxyCarriesTheRequestsOfTheClient)
{
    test::TestHttpServer proxy;
    proxy.answer("/file", {200, "through the proxy", {}});
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/file").arg(proxy.port()));
    platform::HttpClient client;
    // No proxy until one is set, and a disabled one is not set.
    client.get(address, 1024);
    client.setProxy({false, QStringLiteral("127.0.0.1"), proxy.port()});
    client.get(address, 1024);
    client.setProxy({true, QStringLiteral("127.0.0.1"), proxy.port()});
    EXPECT_EQ(client.get(QUrl(QStringLiteral("http://collection.invalid/file")), 1024), "through the proxy");
    ASSERT_EQ(proxy.requests().size(), 3);
    EXPECT_EQ(proxy.requests()[0].target, "/file");
    EXPECT_EQ(proxy.requests()[1].target, "/file");
    EXPECT_EQ(proxy.requests()[2].target, "http://collection.invalid/file");
    EXPECT_FALSE(proxy.requests()[2].headers.contains("proxy-authorization"));
}

TEST(ProgramVersion, EveryExecutableCarriesTheProjectVersionAndOtherFilesNone)
{
    const QDir bin(QStringLiteral(ZORV_BIN_DIR));
    EXPECT_EQ(platform::executableVersion(), QStringLiteral(ZORV_PROJECT_VERSION));
    EXPECT_EQ(platform::fileVersionOf(bin.filePath(QStringLiteral("zorv"))), QStringLiteral(ZORV_PROJECT_VERSION));
    EXPECT_EQ(platform::fileVersionOf(bin.filePath(QStringLiteral("update"))), QStringLiteral(ZORV_PROJECT_VERSION));
    EXPECT_EQ(platform::fileVersionOf(bin.filePath(QStringLiteral("zorv.ini"))), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(platform::fileVersionOf(bin.filePath(QStringLiteral("no such file"))), QStringLiteral("0.0.0.0"));

    // A record with a damaged version text counts as none; a short one is filled up with zeros.
    QTemporaryDir dir;
    const auto versionOf = [&](const QByteArray& bytes) {
        QFile file(dir.filePath(QStringLiteral("program")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        return platform::fileVersionOf(file.fileName());
    };
    // (The marker is put together here, so that this test's own file holds no record.)
    const QByteArray marker = QByteArray("\x01ZORV-FILE-") + "VERSION\x02";
    EXPECT_EQ(versionOf("ELF" + QByteArray(1, '\0') + marker + "2.7" + QByteArray(1, '\0') + "rest"),
              QStringLiteral("2.7.0.0"));
    EXPECT_EQ(versionOf(marker + "2.x.1.1"), QStringLiteral("0.0.0.0"));
}
