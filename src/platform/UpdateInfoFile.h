#pragma once

#include <QDateTime>
#include <QString>

namespace zorv::platform {

// The update-info file: what the main program tells the updater about the update it agreed to. An XML
// document "Updateinfo.xml" (root `Info`, windows-1251) as the single entry of the archive "Updateinfo.zip"
// in the program folder, encrypted with the archive password.
struct UpdateInfo
{
    QString formId;
    QString formName;
    QString dbName;
    QString codeTemplate;
    QString url;
    QString versionProgram;
    // Date and time of writing, "dd.MM.yyyy H:mm:ss".
    QString date;

    bool operator==(const UpdateInfo&) const = default;
};

inline const QString UpdateInfoArchiveName = QStringLiteral("Updateinfo.zip");
inline const QString UpdateInfoEntryName = QStringLiteral("Updateinfo.xml");

QString updateInfoDate(const QDateTime& moment);

// Writes the document into the archive of the program folder, replacing an entry of the same name.
void writeUpdateInfoFile(const QString& programDir, const UpdateInfo& info, const QString& password);

// Reads the document of the archive's first entry; an element that is missing reads as empty text.
UpdateInfo readUpdateInfoFile(const QString& archivePath, const QString& password);

} // namespace zorv::platform
