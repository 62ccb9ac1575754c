#include "backup/Backup.h"

#include "data/Connection.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/LockFile.h"
#include "platform/SystemErrorText.h"
#include "platform/WholeFile.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace zorv::backup {

namespace {

using data::ReportDatabase::FileName;
using platform::Error;
using platform::MessageIcon;

std::function<void()>& beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

platform::Message notice(const QString& text, MessageIcon icon)
{
    return {platform::captions::Notice, text, icon};
}

platform::Message error(const QString& text)
{
    return {platform::captions::Error, text, MessageIcon::Warning};
}

// The files the engine keeps beside a database while it writes. A hot rollback journal of one database
// must never meet another one: the engine would roll the old pages into it.
const QStringList& companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

void removeEngineCompanions(const QString& databasePath)
{
    for (const QString& suffix : companionSuffixes())
        QFile::remove(databasePath + suffix);
}

void removeWithCompanions(const QString& databasePath)
{
    QFile::remove(databasePath);
    removeEngineCompanions(databasePath);
}

// The engine's own verdict on the file: "ok", or its first complaint.
QString soundnessOf(data::Connection& connection)
{
    return connection.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
}

// Whether the copy opens with the database password, is sound and holds form 447.
bool copyAccepted(const QString& copyPath, const QString& password, QList<platform::Message>& messages)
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

// The tested copy, a part file, is placed beside the live database by a rename when both are on one disk, so
// that a nearly full disk needs no room for a second copy; else copied.
void placeBeside(platform::WholeFile& copy, std::optional<platform::WholeFile>& copied, const QString& live)
{
    if (copy.retarget(live))
        return;
    QFile from(copy.partPath());
    if (!from.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2")
                        .arg(QDir::toNativeSeparators(copy.partPath()), platform::systemErrorText(errno)));
    copied.emplace(live);
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(1 << 16);
        if (chunk.isEmpty())
            throw Error(QStringLiteral("Не удалось прочитать файл %1: %2")
                            .arg(QDir::toNativeSeparators(copy.partPath()), from.errorString()));
        copied->write(chunk);
    }
}

// Puts the tested copy in place of the live database by a rename, so the live file is always whole.
// The old file's journal goes first: rolled back when the old file still opens, removed in any case.
void replaceLiveDatabase(platform::WholeFile& copy, const QString& live, const QString& password)
{
    try {
        settle(live, password);
    } catch (const Error&) {
        // A live file that no longer opens is what a restore is for; its journal is worthless.
    }
    removeEngineCompanions(live);

    std::optional<platform::WholeFile> copied;
    placeBeside(copy, copied, live);
    if (beforeReplaceHook())
        beforeReplaceHook()();
    (copied ? *copied : copy).commit(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

std::optional<platform::Message> inUseRefusal(const QString& programDir, Operation operation)
{
    const QString lockPath = data::ReportDatabase::lockFilePath(programDir);
    QString reason = platform::LockFile::whyUnusable(lockPath);
    if (reason.isEmpty() && !platform::LockFile::isHeld(lockPath))
        return std::nullopt;
    const QString& refused = operation == Operation::Backup ? messages::BackupRefused : messages::RestoreRefused;
    if (reason.isEmpty())
        return notice(refused, MessageIcon::Error);
    reason[0] = reason[0].toUpper();
    return notice(refused.left(refused.indexOf(QLatin1Char('\n'))) + QStringLiteral("\n\r") + reason + QLatin1Char('.'),
                  MessageIcon::Error);
}

Outcome backupDatabase(const QString& programDir, const QString& backupFolder)
{
    Outcome outcome;
    // Held to the end: a program that opens the database meanwhile waits, so the archive is one state.
    const auto lock = platform::LockFile::tryExclusive(data::ReportDatabase::lockFilePath(programDir));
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
    const auto lock = platform::LockFile::tryExclusive(data::ReportDatabase::lockFilePath(programDir));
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
    // What a restore that was killed left: its part files here and beside the database, and a copy kept for
    // inspection, which must never be taken for this archive's database.
    platform::removeAbandonedPartFiles(copyFolder.path());
    platform::removeAbandonedPartFiles(programDir);
    const QString copyPath = copyFolder.filePath(FileName);
    removeWithCompanions(copyPath);

    // The copy under test is a part file: a restore that fails midway (a full disk) or is killed leaves no
    // database a clerk could take for a real one; only a copy that failed to open stays, as Copy/DBZORV.mdb.
    platform::WholeFile copy(copyPath);
    const bool present = zip::entryNames(archivePath).contains(FileName, Qt::CaseInsensitive);
    if (present)
        zip::extractEntryInto(archivePath, FileName, copy);

    QList<platform::Message> testMessages;
    const QString password = data::ReportDatabase::databasePassword(programDir);
    const bool accepted = present && copyAccepted(copy.partPath(), password, testMessages);
    if (!present)
        testMessages.append(
            error(messages::CopyConnectionFailedPrefix + QStringLiteral("не удалось открыть файл базы данных")));
    outcome.messages.append(testMessages);

    if (!accepted) {
        removeEngineCompanions(copy.partPath());
        if (present && !testMessages.isEmpty())
            copy.commit();
        outcome.messages.append(error(messages::CopyNotAccepted));
        return outcome;
    }
    const QString live = data::ReportDatabase::databasePath(programDir);
    removeEngineCompanions(copy.partPath());
    replaceLiveDatabase(copy, live, password);
    outcome.done = true;
    outcome.messages.append(notice(messages::Restored, MessageIcon::Information));
    return outcome;
}

void setBeforeReplaceHook(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

} // namespace zorv::backup
