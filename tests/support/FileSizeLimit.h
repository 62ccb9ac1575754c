#pragma once

#include "platform/Error.h"

#include <QString>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::test {

// Runs `command` in a child process whose files may not grow beyond `limit` bytes, as on a disk that fills
// up, and returns the text of the platform::Error it threw (empty when it threw none).
inline QString runWithFileSizeLimit(rlim_t limit, const std::function<void()>& command)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("(no pipe)");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit size{};
        ::getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &size);
        QByteArray text;
        try {
            command();
        } catch (const platform::Error& error) {
            text = error.message().toUtf8();
        }
        const ssize_t written = ::write(channel[1], text.constData(), static_cast<size_t>(text.size()));
        ::_exit(written == text.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(text);
}

} // namespace zorv::test
