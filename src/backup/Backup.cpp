#include "backup/Backup.h"

#include "data/Connection.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/LockFile.h"
#include "platform/SystemErrorText.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zorv::backup {

namespace {

using data::ReportDatabase::FileName;

std::function<void()>& beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

Message notice(const QString& text, MessageIcon icon)
{
    return {captions::Notice, text, icon};
}

Message error(const QString& text)
{
    return {captions::Error, text, MessageIcon::Warning};
}

// The files the engine keeps beside a database while it writes. A hot rollback journal of one database
// must never meet another one: the engine would roll the old pages into it.
const QStringList& companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

void removeWithCompanions(const QString& databasePath)
{
    QFile::remove(databasePath);
    for (const QString& suffix : companionSuffixes())
        QFile::remove(databasePath + suffix);
}

// The engine's own verdict on the file: "ok", or its first complaint.
QString soundnessOf(data::Connection& connection)
{
    return connection.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
}

// Whether the copy opens with the database password, is sound and holds form 447.
bool copyAccepted(const QString& copyPath, const QString& password, QList<Message>& messages)
{
    try {
        data::Connection copy(copyPath, password);
        data::ReportDatabase::checkSchemaVersion(copy);
        if (soundnessOf(copy) != QLatin1String("ok"))
            return false;
        data::Statement forms = copy.prepare(QStringLiteral("SELECT ID FROM T_FORMS"));
        while (forms.next()) {
            if (forms.value(0).toLongLong() == data::ReportDatabase::FormId)
                return true;
        }
        return false;
    } catch (const Error& failure) {
        messages.append(error(messages::CopyConnectionFailedPrefix + failure.message()));
        return false;
    }
}

// Opening the live database through the engine rolls back a write that a killed program left half done,
// so the file alone holds a consistent database afterwards. The caller holds the lock file exclusively.
std::unique_ptr<data::Connection> settle(const QString& live, const QString& password)
{
    return std::make_unique<data::Connection>(live, password, data::Connection::Mode::OpenExisting,
                                              data::Connection::Locking::HeldByCaller);
}

void settleLiveDatabase(const QString& live, const QString& password)
{
    const QString verdict = soundnessOf(*settle(live, password));
    if (verdict != QLatin1String("ok"))
        throw Error(QStringLiteral("База данных %1 повреждена (%2). Резервная копия не создана.")
                        .arg(QDir::toNativeSeparators(live), verdict));
}

void flushToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A copy of the tested file beside the live database. A rename when both are on one disk, so that a nearly
// full disk needs no room for a second copy; else copied, with the system's reason when that fails.
void placeBeside(const QString& tested, const QString& incoming)
{
    if (std::rename(QFile::encodeName(tested).constData(), QFile::encodeName(incoming).constData()) == 0)
        return;
    const auto fail = [&incoming](int errorNumber) {
        QFile::remove(incoming);
        throw Error(QStringLiteral("Не удалось записать файл %1: %2")
                        .arg(QDir::toNativeSeparators(incoming), systemErrorText(errorNumber)));
    };
    const int from = ::open(QFile::encodeName(tested).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        fail(errno);
    const int to = ::open(QFile::encodeName(incoming).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (to < 0) {
        const int error = errno;
        ::close(from);
        fail(error);
    }
    char buffer[1 << 16];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        ssize_t written = 0;
        while (written < got) {
            const ssize_t put = ::write(to, buffer + written, static_cast<size_t>(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                error = put < 0 ? errno : ENOSPC;
                break;
            }
            written += put;
        }
        if (error != 0)
            break;
    }
    if (error == 0 && ::fsync(to) != 0)
        error = errno;
    ::close(from);
    if (::close(to) != 0 && error == 0)
        error = errno;
    if (error != 0)
        fail(error);
}

// Puts the tested file in place of the live database by a rename, so the live file is always whole.
// The old file's journal goes first: rolled back when the old file still opens, removed in any case.
void replaceLiveDatabase(const QString& tested, const QString& live, const QString& password)
{
    try {
        settle(live, password);
    } catch (const Error&) {
        // A live file that no longer opens is what a restore is for; its journal is worthless.
    }
    for (const QString& suffix : companionSuffixes())
        QFile::remove(live + suffix);

    const QString incoming = live + QStringLiteral(".restoring");
    QFile::remove(incoming);
    placeBeside(tested, incoming);
    flushToDisk(incoming);
    try {
        if (beforeReplaceHook())
            beforeReplaceHook()();
    } catch (...) {
        QFile::remove(incoming);
        throw;
    }
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(live).constData()) != 0) {
        const int error = errno;
        QFile::remove(incoming);
        throw Error(QStringLiteral("Не удалось заменить файл %1: %2")
                        .arg(QDir::toNativeSeparators(live), systemErrorText(error)));
    }
    flushToDisk(QFileInfo(live).absolutePath());
}

} // namespace

std::optional<Message> inUseRefusal(const QString& programDir, Operation operation)
{
    const QString lockPath = data::ReportDatabase::lockFilePath(programDir);
    QString reason = LockFile::whyUnusable(lockPath);
    if (reason.isEmpty() && !LockFile::isHeld(lockPath))
        return std::nullopt;
    const QString& refused = operation == Operation::Backup ? messages::BackupRefused : messages::RestoreRefused;
    if (reason.isEmpty())
        return notice(refused, MessageIcon::Error);
    reason[0] = reason[0].toUpper();
    return notice(refused.left(refused.indexOf(QLatin1Char('\n'))) + QStringLiteral("\n\r") + reason + QLatin1Char('.'),
                  MessageIcon::Error);
}

Outcome MakeBackup(const QString& programDir, const QString& backupFolder)
{
    Outcome outcome;
    // Held to the end: a program that opens the database meanwhile waits, so the archive is one state.
    const auto lock = LockFile::tryExclusive(data::ReportDatabase::lockFilePath(programDir));
    if (!lock) {
        outcome.messages.append(
            inUseRefusal(programDir, Operation::Backup).value_or(notice(messages::BackupRefused, MessageIcon::Error)));
        return outcome;
    }
    const QString live = data::ReportDatabase::databasePath(programDir);
    settleLiveDatabase(live, data::ReportDatabase::databasePassword(programDir));
    zip::writeFile(QDir(backupFolder).filePath(BackupArchiveName), live);
    outcome.done = true;
    return outcome;
}

Outcome restoreDatabase(const QString& programDir, const QString& archivePath)
{
    Outcome outcome;
    if (!QFileInfo(archivePath).isFile()) {
        outcome.messages.append(notice(messages::NoFileChosen, MessageIcon::Information));
        return outcome;
    }
    // Held to the end: a program that opens the database meanwhile waits and then sees the restored one.
    const auto lock = LockFile::tryExclusive(data::ReportDatabase::lockFilePath(programDir));
    if (!lock) {
        outcome.messages.append(inUseRefusal(programDir, Operation::Restore)
                                    .value_or(notice(messages::RestoreRefused, MessageIcon::Error)));
        return outcome;
    }

    const QDir program(programDir);
    if (!program.mkpath(CopyFolderName))
        throw Error(QStringLiteral("Не удалось создать папку %1")
                        .arg(QDir::toNativeSeparators(program.filePath(CopyFolderName))));
    const QDir copyFolder(program.filePath(CopyFolderName));
    const QString copyPath = copyFolder.filePath(FileName);
    // A copy left by an earlier attempt, or its journal, must never be taken for this archive's database.
    removeWithCompanions(copyPath);
    // A restore that fails midway (a full disk) leaves no copy behind; only a copy that failed its test stays.
    try {
        if (zip::entryNames(archivePath).contains(FileName, Qt::CaseInsensitive))
            zip::extractEntry(archivePath, FileName, copyFolder.path());
    } catch (...) {
        removeWithCompanions(copyPath);
        throw;
    }

    const bool opened = QFileInfo(copyPath).isFile();
    QList<Message> testMessages;
    const QString password = data::ReportDatabase::databasePassword(programDir);
    const bool accepted = opened && copyAccepted(copyPath, password, testMessages);
    if (!opened)
        testMessages.append(
            error(messages::CopyConnectionFailedPrefix + QStringLiteral("не удалось открыть файл базы данных")));
    outcome.messages.append(testMessages);

    if (!accepted) {
        // A copy that failed to open stays for inspection; one that opened but is no report database goes.
        if (testMessages.isEmpty())
            QFile::remove(copyPath);
        outcome.messages.append(error(messages::CopyNotAccepted));
        return outcome;
    }
    try {
        replaceLiveDatabase(copyPath, data::ReportDatabase::databasePath(programDir), password);
    } catch (...) {
        removeWithCompanions(copyPath);
        throw;
    }
    removeWithCompanions(copyPath);
    outcome.done = true;
    outcome.messages.append(notice(messages::Restored, MessageIcon::Information));
    return outcome;
}

void setBeforeReplaceHook(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

} // namespace zorv::backup
