#pragma once

#include "platform/MessageService.h"

#include <QList>
#include <QString>

#include <optional>

namespace zorv::platform {

// The record of an installation of new program files, "update.record" in the program folder. The updater
// writes it, durably, before it moves the first file and removes it once the last one is in place; a record
// found later means that the installation was cut short (a kill, a power cut), and the next program started
// finishes it or puts the old files back before it does anything else.
//
// Each file is installed by two moves: the program's file (if any) into the folder of replaced files, then the
// new file from the folder of unpacked files into its place. So every file is at any moment in one of a few
// states, told apart by which of its three places hold it.
inline const QString InstallationRecordName = QStringLiteral("update.record");

struct InstallationRecord
{
    struct File
    {
        QString name;   // its name in the unpacked and the replaced folder
        QString target; // its name in the program folder
        bool replaces = false;
    };
    enum class Direction {
        Undecided, // moving the new files in
        Finishing,
        RollingBack,
    };

    // Folders in the program folder, by their bare names.
    QString unpackedFolder;
    QString replacedFolder;
    QList<File> files;
    Direction direction = Direction::Undecided;
};

// Where one file of the record lies now.
struct InstalledFileState
{
    bool unpacked = false; // the new file waits in the unpacked folder
    bool replaced = false; // the old file lies in the replaced folder
    bool target = false;   // a file lies in the program folder under the target name
};

enum class InstallationResolution {
    Finish,
    RollBack,
    // Files of both versions are missing: neither way gives one version.
    Neither,
};

// Which way keeps the program folder one version, given where each file of the record lies (`states`, one per
// file, in the record's order). Finishing is preferred: the new files were checked before the first move. A
// direction already taken is kept, since part of the way is gone.
InstallationResolution resolveInstallation(const InstallationRecord& record, const QList<InstalledFileState>& states);

// Writes the record so that it survives a power cut; throws platform::Error.
void writeInstallationRecord(const QString& programDir, const InstallationRecord& record);
// The record of the program folder, if one lies there; throws platform::Error when it cannot be read.
std::optional<InstallationRecord> readInstallationRecord(const QString& programDir);

// Carries out `resolution` (Finish or RollBack) on the program folder, recording the direction first, then
// removes the record and the two folders. Can be repeated after a kill. Throws platform::Error.
void completeInstallation(const QString& programDir, InstallationRecord record, InstallationResolution resolution);

// What the start of a program found of an installation.
struct InstallationAtStart
{
    std::optional<Message> message;
    bool mayContinue = true;
};

// Run first by each of the programs: refuses while an updater installs, finishes or rolls back an installation
// that was cut short, and says what it did.
InstallationAtStart checkInstallationAtStart(const QString& programDir);

namespace messages {
inline const Message InstallationFinished{captions::Notice,
                                          QStringLiteral("Установка новой версии программы была прервана. Теперь "
                                                         "она завершена: все файлы программы новой версии."),
                                          MessageIcon::Information};
inline const Message InstallationRolledBack{
    captions::Notice,
    QStringLiteral("Установка новой версии программы была прервана. Прежние файлы программы возвращены на место."),
    MessageIcon::Information};
// What went wrong follows.
inline const QString InstallationBroken = QStringLiteral(
    "Установка новой версии программы была прервана, и ни завершить её, ни вернуть прежние файлы программы не "
    "удалось: %1\r\nНовую версию программы можно скачать в личном кабинете образовательной организации.");
} // namespace messages

} // namespace zorv::platform
