// The memory a download takes stays bounded whatever the server says of the body's length.

#include "platform/HttpClient.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

using namespace zorv;
using zorv::test::TestHttpServer;

// The address sanitizer keeps freed memory aside, by default a quarter gigabyte of it; with a small quarantine
// the peak measures what the download holds, in that build as in the others.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=4";
}

namespace {

// A target that keeps nothing, only counts.
class CountingSink : public QIODevice
{
public:
    CountingSink() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        written += size;
        return size;
    }
};

// The process's resident memory at its highest since the last reset, in bytes.
qint64 peakResidentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

void resetPeakResidentMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");
}

} // namespace

TEST(DownloadMemory, StaysBoundedForAGibibyteWhateverTheLengthSaid)
{
    constexpr qint64 GiB = qint64{1} << 30;
    constexpr qint64 Bound = 64 * 1024 * 1024;
    const struct
    {
        const char* name;
        bool chunked;
        QList<std::pair<QByteArray, QByteArray>> headers;
    } cases[] = {
        {"chunked", true, {}},
        {"its length given", false, {{"Content-Length", QByteArray::number(GiB)}}},
        {"no length, until the connection closes", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        TestHttpServer::Answer body{200, {}, c.headers};
        body.streamedBytes = GiB;
        body.chunked = c.chunked;
        server.answer("/update.zip", body);
        platform::HttpClient client;
        CountingSink sink;
        resetPeakResidentMemory();
        const qint64 before = peakResidentMemory();
        client.download(QUrl(server.url(QStringLiteral("/update.zip"))), sink, 2 * GiB);
        EXPECT_EQ(sink.written, GiB);
        const qint64 grown = peakResidentMemory() - before;
        EXPECT_LT(grown, Bound) << grown / (1024 * 1024) << " MiB";
    }
}
