/*
 * Keeps a JSON record of an installation in the program folder and uses it to bring a half-done
 * one to a single whole version. checkInstallationAtStart reads the record, notes which files
 * exist in the two side folders and at their targets, lets resolveInstallation choose a direction,
 * and hands that to completeInstallation, which moves the files. The direction is on the disk
 * before completeInstallation moves a file, and the record goes only after the moves, so a run cut
 * short is taken up again the same way. The list of states runs parallel to the record's files,
 * index by index.
 */
#include "platform/InstallationRecord.h"

#include "platform/Error.h"
#include "platform/SystemErrorText.h"
#include "platform/UpdateInProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zorv::platform {

namespace {

const QString Unpacked = QStringLiteral("unpacked");
const QString Replaced = QStringLiteral("replaced");
const QString Files = QStringLiteral("files");
const QString Name = QStringLiteral("name");
const QString Target = QStringLiteral("target");
const QString Replaces = QStringLiteral("replaces");
const QString DirectionKey = QStringLiteral("direction");

// Indexed by the numeric value of Direction, both when writing and when reading back, so the order
// here must follow the enum. The texts are stored in the record; changing one makes existing
// records unreadable.
const QStringList DirectionNames{QStringLiteral("undecided"), QStringLiteral("finishing"),
                                 QStringLiteral("rolling back")};

QString recordPath(const QString& programDir)
{
    return QDir(programDir).filePath(InstallationRecordName);
}

// Accepts a single path component only, so a name from the record cannot lead out of its folder.
// The null character is refused as well, since it would cut the path short in the C calls.
bool isBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar());
}

// Renames and removals in the folder reach the disk only with the folder itself.
void syncFolder(const QString& folder)
{
    // Syncing is an extra: a folder that cannot be opened is passed over without an error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// rename() does not copy, so both paths must lie on one file system; the side folders are
// therefore kept within the program folder.
void moveFile(const QString& from, const QString& to)
{
    // rename() replaces the target in one step, also a running executable.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw Error(QStringLiteral("не удалось переместить файл %1: %2")
                        .arg(QDir::toNativeSeparators(to), systemErrorText(errno)));
}

// Gives one state per file, in the record's order, which resolveInstallation and missingFiles rely
// on.
QList<InstalledFileState> statesOf(const QString& programDir, const InstallationRecord& record)
{
    const QDir folder(programDir);
    QList<InstalledFileState> states;
    for (const InstallationRecord::File& file : record.files) {
        states.append({QFileInfo::exists(folder.filePath(record.unpackedFolder + QLatin1Char('/') + file.name)),
                       QFileInfo::exists(folder.filePath(record.replacedFolder + QLatin1Char('/') + file.name)),
                       QFileInfo::exists(folder.filePath(file.target))});
    }
    return states;
}

// The new file either still waits in the unpacked folder or has been moved to its target. With
// neither there, the new version cannot be made whole.
bool canFinish(const InstalledFileState& state)
{
    return state.unpacked || state.target;
}

bool canRollBack(const InstallationRecord::File& file, const InstalledFileState& state,
                 InstallationRecord::Direction direction)
{
    // With no old file to bring back, there is nothing that could be missing.
    if (!file.replaces)
        return true;
    // Before the way back is taken, a file in its place is the old one only while the new one still waits.
    return state.replaced ||
           (state.target && (state.unpacked || direction == InstallationRecord::Direction::RollingBack));
}

// The files that neither version has whole, for the message.
QString missingFiles(const InstallationRecord& record, const QList<InstalledFileState>& states)
{
    QStringList names;
    for (qsizetype i = 0; i < record.files.size(); ++i)
        if (!canFinish(states[i]) || !canRollBack(record.files[i], states[i], record.direction))
            names << record.files[i].target;
    return QStringLiteral("не хватает файлов %1").arg(names.join(QStringLiteral(", ")));
}

} // namespace

// Decides from its arguments alone, without touching the disk. One file that cannot go a given way
// rules that way out for the whole installation, since a mix of versions is no result.
InstallationResolution resolveInstallation(const InstallationRecord& record, const QList<InstalledFileState>& states)
{
    bool finish = true;
    bool rollBack = true;
    for (qsizetype i = 0; i < record.files.size(); ++i) {
        // value() gives a default state where the list is shorter than the record, instead of
        // reading past its end.
        finish = finish && canFinish(states.value(i));
        rollBack = rollBack && canRollBack(record.files[i], states.value(i), record.direction);
    }
    // A direction once taken is kept: if it can no longer be completed the answer is Neither, even
    // where the other way looks possible.
    switch (record.direction) {
    case InstallationRecord::Direction::Finishing:
        return finish ? InstallationResolution::Finish : InstallationResolution::Neither;
    case InstallationRecord::Direction::RollingBack:
        return rollBack ? InstallationResolution::RollBack : InstallationResolution::Neither;
    case InstallationRecord::Direction::Undecided:
        break;
    }
    // Finishing is preferred when both ways are open. Say one file has been moved and its old copy
    // kept, while a second still waits unpacked with its old one in place: both checks hold, and
    // the answer is Finish.
    return finish ? InstallationResolution::Finish
                  : (rollBack ? InstallationResolution::RollBack : InstallationResolution::Neither);
}

void writeInstallationRecord(const QString& programDir, const InstallationRecord& record)
{
    if (!isBareName(record.unpackedFolder) || !isBareName(record.replacedFolder))
        throw Error(QStringLiteral("папки установки должны лежать в папке программы %1")
                        .arg(QDir::toNativeSeparators(programDir)));
    QJsonArray files;
    for (const InstallationRecord::File& file : record.files)
        files.append(QJsonObject{{Name, file.name}, {Target, file.target}, {Replaces, file.replaces}});
    const QJsonObject root{{Unpacked, record.unpackedFolder},
                           {Replaced, record.replacedFolder},
                           {DirectionKey, DirectionNames[static_cast<int>(record.direction)]},
                           {Files, files}};
    // Written whole or not at all, and on the disk before the first file is moved.
    QSaveFile out(recordPath(programDir));
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0 || !out.commit())
        throw Error(QStringLiteral("не удалось записать файл %1: %2")
                        .arg(QDir::toNativeSeparators(recordPath(programDir)), out.errorString()));
    // The commit ends in a rename, which must be on the disk before the caller goes on to move
    // files.
    syncFolder(programDir);
}

// A missing record is normal and gives nullopt; one that cannot be read or fails its checks
// throws, so the two are not confused.
std::optional<InstallationRecord> readInstallationRecord(const QString& programDir)
{
    QFile in(recordPath(programDir));
    if (!in.exists())
        return std::nullopt;
    const QString shown = QDir::toNativeSeparators(in.fileName());
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("не удалось прочитать файл %1: %2").arg(shown, in.errorString()));
    // Reads at most 1 MiB. A longer or broken file does not parse and yields an empty object,
    // whose empty folder names then fail the check below.
    const QJsonObject root = QJsonDocument::fromJson(in.read(1024 * 1024)).object();
    InstallationRecord record;
    record.unpackedFolder = root.value(Unpacked).toString();
    record.replacedFolder = root.value(Replaced).toString();
    const qsizetype direction = DirectionNames.indexOf(root.value(DirectionKey).toString());
    bool sound = isBareName(record.unpackedFolder) && isBareName(record.replacedFolder) && direction >= 0 &&
                 root.value(Files).isArray();
    // An unknown direction has index -1, which is no enum value; it is raised to 0 for the cast,
    // and the record is refused anyway because sound is already false.
    record.direction = static_cast<InstallationRecord::Direction>(std::max<qsizetype>(direction, 0));
    for (const QJsonValue& value : root.value(Files).toArray()) {
        const QJsonObject file = value.toObject();
        record.files.append(
            {file.value(Name).toString(), file.value(Target).toString(), file.value(Replaces).toBool()});
        sound = sound && isBareName(record.files.last().name) && isBareName(record.files.last().target);
    }
    if (!sound)
        throw Error(QStringLiteral("файл %1 повреждён").arg(shown));
    return record;
}

// Can be repeated after an interruption, since it checks what exists before each step. It takes
// the record by value because it may change the direction in it.
void completeInstallation(const QString& programDir, InstallationRecord record, InstallationResolution resolution)
{
    const QDir folder(programDir);
    const auto unpacked = [&](const InstallationRecord::File& file) {
        return folder.filePath(record.unpackedFolder + QLatin1Char('/') + file.name);
    };
    const auto replaced = [&](const InstallationRecord::File& file) {
        return folder.filePath(record.replacedFolder + QLatin1Char('/') + file.name);
    };
    const auto direction = resolution == InstallationResolution::Finish ? InstallationRecord::Direction::Finishing
                                                                        : InstallationRecord::Direction::RollingBack;
    // Must precede the first move. Suppose a rollback has put an old file back and is then cut
    // short: no unpacked copy, no replaced copy, only a target. Undecided would take that old file
    // for the new one and finish; with RollingBack on the disk it is known to be the old one.
    if (record.direction != direction) {
        record.direction = direction;
        writeInstallationRecord(programDir, record);
    }
    if (resolution == InstallationResolution::Finish) {
        for (const InstallationRecord::File& file : record.files)
            if (QFileInfo::exists(unpacked(file)))
                moveFile(unpacked(file), folder.filePath(file.target));
    } else {
        // Undoes the files in the reverse of the record's order.
        for (auto file = record.files.crbegin(); file != record.files.crend(); ++file) {
            const QString target = folder.filePath(file->target);
            // Without a saved copy the old file is already in its place and nothing is moved.
            if (file->replaces && QFileInfo::exists(replaced(*file)))
                moveFile(replaced(*file), target);
            else if (!file->replaces && !QFileInfo::exists(unpacked(*file)) && QFileInfo::exists(target) &&
                     !QFile::remove(target))
                throw Error(QStringLiteral("не удалось удалить файл %1").arg(QDir::toNativeSeparators(target)));
        }
    }
    // The moves are synced before the record is removed, and the removal before the side folders
    // go. Otherwise a power cut could leave files half moved with no record to resume from.
    syncFolder(programDir);
    if (!QFile::remove(recordPath(programDir)))
        throw Error(QStringLiteral("не удалось удалить файл %1").arg(QDir::toNativeSeparators(recordPath(programDir))));
    syncFolder(programDir);
    // Nothing needs these folders once the record is gone, so a failure to remove them is not
    // reported.
    QDir(folder.filePath(record.unpackedFolder)).removeRecursively();
    QDir(folder.filePath(record.replacedFolder)).removeRecursively();
    // A record being rewritten when the updater was killed leaves its unfinished copy.
    for (const QString& unfinished : folder.entryList({InstallationRecordName + QStringLiteral(".*")}, QDir::Files))
        QFile::remove(folder.filePath(unfinished));
}

// Returns an empty result when there is nothing to do. The flag beside the message is true once
// the files were put in order, and false when an update is running or the repair failed.
InstallationAtStart checkInstallationAtStart(const QString& programDir)
{
    const InstallationAtStart busy{Message{captions::Notice, messages::UpdateInProgress, MessageIcon::Warning}, false};
    if (updateInProgress(programDir))
        return busy;
    if (!QFileInfo::exists(recordPath(programDir)))
        return {};
    // Held while the files are put in order, so that a second program started meanwhile waits for it.
    const auto mark = markUpdateInProgress(programDir);
    if (!mark)
        return busy;
    try {
        const std::optional<InstallationRecord> record = readInstallationRecord(programDir);
        // The record was seen before the mark was taken; another process may have completed the
        // installation and removed it in between.
        if (!record)
            return {};
        const QList<InstalledFileState> states = statesOf(programDir, *record);
        const InstallationResolution resolution = resolveInstallation(*record, states);
        if (resolution == InstallationResolution::Neither)
            throw Error(missingFiles(*record, states));
        completeInstallation(programDir, *record, resolution);
        return {resolution == InstallationResolution::Finish ? messages::InstallationFinished
                                                             : messages::InstallationRolledBack,
                true};
    } catch (const Error& error) {
        // A failure to read, resolve or move ends here as a message. The record is still in the
        // folder then, so the next start tries again.
        return {Message{captions::Error, messages::InstallationBroken.arg(error.message()), MessageIcon::Error}, false};
    }
}

} // namespace zorv::platform
