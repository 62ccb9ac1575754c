/*
 * Carries an UpdateInfo through a windows-1251 XML document in a password-protected archive and
 * back. Writing and reading both loop over elements(), so a value written under a name returns to
 * the same member. The reader needs the password the writer used.
 */
#include "platform/UpdateInfoFile.h"

#include "platform/Windows1251.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QXmlStreamWriter>

#include <utility>

namespace zorv::platform {

namespace {

// The elements under `Info`, in the order they are written.
QList<std::pair<QString, QString UpdateInfo::*>> elements()
{
    // A new field of UpdateInfo is neither written nor read until it is paired here. Reading goes
    // by name, so the order matters only to the written document.
    return {{QStringLiteral("id_form"), &UpdateInfo::formId},
            {QStringLiteral("FormName"), &UpdateInfo::formName},
            {QStringLiteral("DBName"), &UpdateInfo::dbName},
            {QStringLiteral("CodeTemplate"), &UpdateInfo::codeTemplate},
            {QStringLiteral("url"), &UpdateInfo::url},
            {QStringLiteral("VersionProgram"), &UpdateInfo::versionProgram},
            {QStringLiteral("Date"), &UpdateInfo::date}};
}

// The document is a few hundred bytes; anything far larger is not an update-info file.
constexpr qint64 MaxDocumentBytes = 1024 * 1024;

} // namespace

QString updateInfoDate(const QDateTime& moment)
{
    // A single H leaves the hour unpadded: five past nine reads "9:05:00", not "09:05:00".
    return moment.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
}

void writeUpdateInfoFile(const QString& programDir, const UpdateInfo& info, const QString& password)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartElement(QStringLiteral("Info"));
    for (const auto& [name, member] : elements())
        writer.writeTextElement(name, info.*member);
    writer.writeEndElement();
    // The writer fills a Unicode string and is not asked for a declaration; it is put in front by
    // hand to name the encoding the bytes really have.
    const QByteArray document =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") + encodeXmlWindows1251(text);
    zip::writeEntry(QDir(programDir).filePath(UpdateInfoArchiveName), UpdateInfoEntryName, document, password);
}

UpdateInfo readUpdateInfoFile(const QString& archivePath, const QString& password)
{
    const XmlElement root = parseXmlDocument(zip::readFirstEntry(archivePath, password, MaxDocumentBytes).content);
    UpdateInfo info;
    for (const auto& [name, member] : elements()) {
        // Elements without a pair in elements() are ignored.
        if (const XmlElement* element = root.child(name))
            info.*member = element->text;
    }
    return info;
}

} // namespace zorv::platform
