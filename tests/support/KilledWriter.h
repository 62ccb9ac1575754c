#pragma once

#include "platform/WholeFile.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::test {

// A writer of the file at path that is killed (SIGKILL) halfway, as a power cut or a closed session does;
// returns the part file it leaves behind.
inline QString leaveKilledWriter(const QString& path)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        platform::WholeFile file(path);
        file.write(QByteArray(10000, 'x'));
        const QByteArray part = QFile::encodeName(file.partPath());
        if (::write(channel[1], part.constData(), static_cast<size_t>(part.size())) == part.size())
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    ::close(channel[1]);
    QByteArray part;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        part.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QFile::decodeName(part);
}

} // namespace zorv::test
