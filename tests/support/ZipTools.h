#pragma once

#include "support/ProgramFolder.h"

#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace zorv::test {

struct UnzipResult
{
    int status;
    QByteArray output;
};

// Runs the system's unzip. It runs in a session of its own, without a terminal, so that an archive that
// asks for a password fails at once instead of prompting.
inline UnzipResult runUnzip(const QStringList& args)
{
    QProcess process;
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(QStringLiteral("unzip"), args);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

} // namespace zorv::test
