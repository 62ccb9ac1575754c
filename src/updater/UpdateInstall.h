#pragma once

#include "platform/HttpClient.h"
#include "platform/MessageService.h"

#include <QByteArray>
#include <QString>

namespace zorv::updater {

inline const QString UpdateArchiveName = QStringLiteral("update.zip");
// The signature of an update archive is fetched from the archive's address with this appended.
inline const QString SignatureSuffix = QStringLiteral(".sig");

// The lock file of the report database named `dbName`: its name up to the first "." and ".ldb".
QString lockFileName(const QString& dbName);

enum class InstallOutcome {
    Installed,
    // The report database is open (a live connection holds its lock file): nothing was downloaded.
    DatabaseInUse,
    // The downloaded archive did not appear in the program folder.
    ArchiveMissing,
};

struct UpdateSource
{
    QString url;
    QString dbName;
};

// Downloads the update archive into the program folder as "update.zip", checks the maker's signature
// (fetched from the same address with ".sig"), unpacks every file entry under its bare name into the program
// folder and deletes the archive. An archive without a valid signature is deleted and nothing is unpacked.
// Failures of the download, the signature or the unpacking throw zorv::Error saying what went wrong; files
// already unpacked stay replaced, and "update.zip" stays when unpacking failed.
InstallOutcome installUpdate(const QString& programDir, const UpdateSource& source, const QByteArray& publicKey,
                             HttpClient& client, const HttpClient::Progress& progress = {});

namespace messages {
inline const Message UpdateInfoMissing{captions::Error,
                                       QStringLiteral("Не найден файл с информацией для обновления программы.\r\n"
                                                      "Обратитесь к разработчикам программного обеспечения."),
                                       MessageIcon::Error};
inline const Message DatabaseInUse{
    captions::Notice, QStringLiteral("Невозможно обновить программу.\n\rНаличие активных подключений к БД."),
    MessageIcon::Error};
inline const Message ArchiveMissing{captions::Error,
                                    QStringLiteral("Не найден файл с новой версией программы.\r\n"
                                                   "Обратитесь к разработчикам программного обеспечения."),
                                    MessageIcon::Error};
inline const Message Installed{captions::Notice, QStringLiteral("Новая версия программы установлена."),
                               MessageIcon::Information};
// A download, signature or unpacking failure, followed by what went wrong.
inline const QString UpdateFailed = QStringLiteral("Не удалось обновить программу.\r\n%1");
} // namespace messages

} // namespace zorv::updater
