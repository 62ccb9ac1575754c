#pragma once

#include "support/ProgramFolder.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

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

// Adds a file of that name to the archive with the system's zip, as a clerk might before handing it on.
inline void addEntry(const QString& archivePath, const QString& name)
{
    QTemporaryDir dir;
    writeBytes(QDir(dir.path()).filePath(name), "added by hand");
    QProcess process;
    process.start(QStringLiteral("zip"), {QStringLiteral("-jq"), archivePath, QDir(dir.path()).filePath(name)});
    process.waitForFinished(30000);
}

} // namespace zorv::test
