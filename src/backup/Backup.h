#pragma once

#include "platform/MessageService.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zorv::backup {

inline const QString BackupArchiveName = QStringLiteral("DBZORV.zip");
inline const QString CopyFolderName = QStringLiteral("Copy");

namespace messages {
inline const QString BackupRefused =
    QStringLiteral("Невозможно создать резервную копию БД.\n\rНаличие активных подключений к БД.");
inline const QString RestoreRefused =
    QStringLiteral("Невозможно восстановить резервную копию БД.\n\rНаличие активных подключений к БД.");
inline const QString NoFileChosen = QStringLiteral("Файл DBZORV.zip не выбран.");
inline const QString CopyConnectionFailedPrefix =
    QStringLiteral("Ошибка подключения к резервной БД. Резервная БД не восстановлена. - ");
inline const QString CopyNotAccepted =
    QStringLiteral("Невозможно восстановить резервную копию БД. Резервная БД не восстановлена.");
inline const QString Restored = QStringLiteral("Резервная копия БД восстановлена");
inline const QString ConfirmRestore =
    QStringLiteral("Текущие данные будут заменены данными резервной копии. Продолжить?");
} // namespace messages

enum class Operation { Backup, Restore };

// Why backup or restore cannot have the database to itself now: another program holds it open, or its
// lock file cannot be used at all (a folder that may not be written, another account's lock file), each
// said as it is; nullopt when it is free. The caller has closed its own connection before asking.
std::optional<platform::Message> inUseRefusal(const QString& programDir, Operation operation);

struct Outcome
{
    bool done = false;
    // Messages to show, in order.
    QList<platform::Message> messages;
};

// Backs up the database: writes folder/DBZORV.zip with the single entry "DBZORV.mdb", the database file byte for byte
// once a write that a killed program left half done is rolled back and the engine has found the file sound
// (a damaged database throws platform::Error and no archive is written). The archive in the folder is replaced
// only once the new one is complete, so a failed backup never costs the earlier one. Refused while the
// database is in use; holds the lock file from that test to the end. Archive errors throw platform::Error.
Outcome backupDatabase(const QString& programDir, const QString& backupFolder);

// Restores the database from a backup archive: its "DBZORV.mdb" is unpacked into the "Copy" folder, tested
// (it must open with the database password, pass the engine's check and hold form 447) and only then put in
// place of the live file, by a rename, so that the live database is either the old one or the tested copy,
// never a half-written file; the old file's journal is settled first and never touches the new one.
// Refused while the database is in use; holds the lock file from that test to the end, so a program that
// opens the database meanwhile waits and then works on the restored one. Archive errors throw platform::Error.
Outcome restoreDatabase(const QString& programDir, const QString& archivePath);

// Called just before the tested copy is renamed over the live database; tests use it to interrupt a restore.
void setBeforeReplaceHook(std::function<void()> hook);

} // namespace zorv::backup
