#include "backup/Backup.h"

#include "data/Connection.h"
#include "data/LockFile.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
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

// Whether the copy opens with the database password and holds form 447.
bool copyAccepted(const QString& copyPath, const QString& password, QList<Message>& messages)
{
    try {
        data::Connection copy(copyPath, password);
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

void flushToDisk(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        ::fsync(file.handle());
}

// Copies the tested file beside the live database and renames it over it: the live file is always whole.
void replaceLiveDatabase(const QString& tested, const QString& live)
{
    const QString incoming = live + QStringLiteral(".restoring");
    QFile::remove(incoming);
    if (!QFile::copy(tested, incoming)) {
        QFile::remove(incoming);
        throw Error(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(incoming)));
    }
    flushToDisk(incoming);
    try {
        if (beforeReplaceHook())
            beforeReplaceHook()();
    } catch (...) {
        QFile::remove(incoming);
        throw;
    }
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(live).constData()) != 0) {
        QFile::remove(incoming);
        throw Error(QStringLiteral("Не удалось заменить файл %1").arg(QDir::toNativeSeparators(live)));
    }
}

} // namespace

bool databaseInUse(const QString& programDir)
{
    return data::LockFile::isHeld(data::ReportDatabase::lockFilePath(programDir));
}

Outcome MakeBackup(const QString& programDir, const QString& backupFolder)
{
    Outcome outcome;
    if (databaseInUse(programDir)) {
        outcome.messages.append(notice(messages::BackupRefused, MessageIcon::Error));
        return outcome;
    }
    zip::writeFile(QDir(backupFolder).filePath(BackupArchiveName), data::ReportDatabase::databasePath(programDir));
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
    if (databaseInUse(programDir)) {
        outcome.messages.append(notice(messages::RestoreRefused, MessageIcon::Error));
        return outcome;
    }

    const QDir program(programDir);
    if (!program.mkpath(CopyFolderName))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(program.filePath(CopyFolderName))));
    const QDir copyFolder(program.filePath(CopyFolderName));
    const QString copyPath = copyFolder.filePath(FileName);
    // A copy left by an earlier attempt must never be taken for this archive's database.
    QFile::remove(copyPath);
    if (zip::entryNames(archivePath).contains(FileName, Qt::CaseInsensitive))
        zip::extractEntry(archivePath, FileName, copyFolder.path());

    const bool opened = QFileInfo(copyPath).isFile();
    QList<Message> testMessages;
    const bool accepted = opened && copyAccepted(copyPath, Settings(programDir).databasePassword(), testMessages);
    if (!opened)
        testMessages.append(error(messages::CopyConnectionFailedPrefix + QStringLiteral("unable to open database file")));
    outcome.messages.append(testMessages);

    if (!accepted) {
        // A copy that failed to open stays for inspection; one that opened but is no report database goes.
        if (testMessages.isEmpty())
            QFile::remove(copyPath);
        outcome.messages.append(error(messages::CopyNotAccepted));
        return outcome;
    }
    replaceLiveDatabase(copyPath, data::ReportDatabase::databasePath(programDir));
    QFile::remove(copyPath);
    outcome.done = true;
    outcome.messages.append(notice(messages::Restored, MessageIcon::Information));
    return outcome;
}

void setBeforeReplaceHook(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

} // namespace zorv::backup
