#pragma once

#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "platform/MessageService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorv::updater {

// The main program, whose version stamp is the version of an update archive.
inline const QString ProgramFileName = QStringLiteral("zorv");
// The signature of an update archive is fetched from the archive's address with this appended.
inline const QString SignatureSuffix = QStringLiteral(".sig");
// A signature is 64 bytes; nothing longer is read.
inline constexpr qint64 SignatureLimit = 1024;

// The lock file of the report database named `dbName`: its name up to the first "." and ".ldb".
QString lockFileName(const QString& dbName);

enum class InstallOutcome {
    Installed,
    // The report database is open (a live connection holds its lock file): nothing was replaced.
    DatabaseInUse,
    // The downloaded archive did not appear.
    ArchiveMissing,
};

struct UpdateSource
{
    QString url;
    QString dbName;
};

// An update that failed, and whether the program's files are as they were before it.
class UpdateFailed : public platform::Error
{
public:
    UpdateFailed(const QString& reason, bool programUnchanged)
        : platform::Error(reason)
        , m_programUnchanged(programUnchanged)
    {
    }

    bool programUnchanged() const { return m_programUnchanged; }

private:
    bool m_programUnchanged;
};

// Installs the update archive at `source.url`:
//  - refuses at once, downloading nothing, while the report database is open;
//  - downloads the archive (at most archiveLimit bytes) into a temporary file outside the program folder and
//    its signature (fetched from the same address with ".sig") and checks that the maker signed it;
//  - refuses an archive with entries an update never brings (requireSafeUpdateEntries), unpacks every file
//    entry under its bare name into a folder of its own beside the program, and refuses it when its program
//    is older than the running one;
//  - only then takes the database's lock and the mark of an update in progress, and moves the unpacked files
//    over the program's; when one cannot be moved, the files already replaced are put back.
// Failures throw UpdateFailed (a refused `DBName` or address included), a cancelled download
// TransferCancelled; the program is then as before unless UpdateFailed says otherwise.
InstallOutcome installUpdate(const QString& programDir, const UpdateSource& source, const QByteArray& publicKey,
                             platform::HttpClient& client, qint64 archiveLimit,
                             const platform::HttpClient::Progress& progress = {});

// Moves the files `names` of `stagingDir` (a folder in the program folder) over those of the program folder
// (names compared without regard to letter case); each replaced file keeps the permissions of the one it
// replaces. The installation record is written before the first move, so that a kill leaves the next start
// what it needs to finish or roll back. When a move fails, what was replaced is put back and UpdateFailed
// says whether that succeeded. The unpacked files are used up either way.
void replaceProgramFiles(const QString& stagingDir, const QStringList& names, const QString& programDir);

// Whether the four-part version `version` is older than `than`.
bool isOlderVersion(const QString& version, const QString& than);

namespace messages {
inline const platform::Message UpdateInfoMissing{
    platform::captions::Error,
    QStringLiteral("Не найден файл с информацией для обновления программы.\r\n"
                   "Обратитесь к разработчикам программного обеспечения."),
    platform::MessageIcon::Error};
inline const platform::Message DatabaseInUse{
    platform::captions::Notice, QStringLiteral("Невозможно обновить программу.\n\rНаличие активных подключений к БД."),
    platform::MessageIcon::Error};
inline const platform::Message ArchiveMissing{platform::captions::Error,
                                              QStringLiteral("Не найден файл с новой версией программы.\r\n"
                                                             "Обратитесь к разработчикам программного обеспечения."),
                                              platform::MessageIcon::Error};
inline const platform::Message Installed{platform::captions::Notice,
                                         QStringLiteral("Новая версия программы установлена."),
                                         platform::MessageIcon::Information};
inline const platform::Message Cancelled{platform::captions::Notice,
                                         QStringLiteral("Обновление прервано. Файлы программы не изменены."),
                                         platform::MessageIcon::Information};
// A download, signature or unpacking failure: what went wrong, then the state of the program.
inline const QString UpdateFailed = QStringLiteral("Не удалось обновить программу.\r\n%1\r\n%2");
inline const QString ProgramUnchanged = QStringLiteral("Файлы программы не изменены.");
inline const QString ProgramDamaged =
    QStringLiteral("Вернуть прежние файлы программы не удалось: программа может не работать. Новую версию "
                   "можно скачать в личном кабинете образовательной организации.");
} // namespace messages

} // namespace zorv::updater
