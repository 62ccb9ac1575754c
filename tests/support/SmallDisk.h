#pragma once

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::test {

struct SmallDiskRun
{
    bool mounted = false;
    QString error;     // the text of the platform::Error the command threw, empty when it threw none
    QStringList files; // what the disk holds after the command
};

// Runs `command` in a child process on a disk of `bytes` bytes (a memory file system mounted at a folder only
// that child sees), so that a write fails with the system's "no space left" as on a full stick. The command
// gets the disk's folder. A child that may not mount reports mounted = false.
inline SmallDiskRun runOnSmallDisk(qint64 bytes, const std::function<void(const QString& disk)>& command)
{
    QTemporaryDir mountPoint;
    const QByteArray path = QFile::encodeName(mountPoint.path());
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray report = "-";
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) == 0) {
            QByteArray text;
            try {
                command(mountPoint.path());
            } catch (const platform::Error& error) {
                text = error.message().toUtf8();
            }
            const QStringList files =
                QDir(mountPoint.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            report = text + '\0' + files.join(QLatin1Char('\n')).toUtf8();
        }
        const ssize_t written = ::write(channel[1], report.constData(), static_cast<size_t>(report.size()));
        ::_exit(written == report.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const qsizetype split = report.indexOf('\0');
    if (split < 0)
        return {};
    const QString files = QString::fromUtf8(report.mid(split + 1));
    return {true, QString::fromUtf8(report.left(split)),
            files.isEmpty() ? QStringList() : files.split(QLatin1Char('\n'))};
}

} // namespace zorv::test
