#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace zorv::test {

struct ZorvctlResult
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the build's zorvctl on a program folder and waits for it.
ZorvctlResult runZorvctl(const QString& programDir, const QStringList& args, const QByteArray& input = {});

// Starts the build's zorvctl on a program folder with standard input read from a file (or /dev/null) and
// returns its process id at once; the caller waits for it (waitpid) or kills it.
pid_t spawnZorvctl(const QString& programDir, const QStringList& args, const QString& inputFile = {});

// Waits for a spawned zorvctl: its exit status, or -1 when a signal ended it.
int waitForZorvctl(pid_t pid);

} // namespace zorv::test
