#include "support/Zorvctl.h"

#include "TestConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <vector>

extern char** environ;

namespace zorv::test {

namespace {

QString zorvctlPath()
{
    return QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("zorvctl"));
}

} // namespace

ZorvctlResult runZorvctl(const QString& programDir, const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(zorvctlPath(), QStringList{QStringLiteral("--dir"), programDir} + args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

pid_t spawnZorvctl(const QString& programDir, const QStringList& args, const QString& inputFile)
{
    std::vector<QByteArray> arguments{QFile::encodeName(zorvctlPath()), QByteArrayLiteral("--dir"),
                                      QFile::encodeName(programDir)};
    for (const QString& arg : args)
        arguments.push_back(arg.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const QByteArray input = inputFile.isEmpty() ? QByteArrayLiteral("/dev/null") : QFile::encodeName(inputFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start zorvctl");
    return pid;
}

int waitForZorvctl(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace zorv::test
