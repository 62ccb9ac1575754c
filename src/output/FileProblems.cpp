/*
 * Turns a failure to open a data archive or read its XML into a Russian phrase for the user.
 * Archive errors are worded by kind, while XML damage also gets the line and column where the
 * reader stopped. The overload taking bytes runs a reader over them and leaves the wording to the
 * other.
 */
#include "output/FileProblems.h"

#include "platform/BoundedXmlReader.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"

namespace zorv::output {

using platform::BoundedXmlReader;

QString archiveProblem(const zip::ArchiveError& error)
{
    switch (error.kind()) {
    case zip::ArchiveError::Kind::Missing:
        return QStringLiteral("файл не найден");
    case zip::ArchiveError::Kind::Damaged:
        return QStringLiteral("файл повреждён или не является zip-архивом");
    case zip::ArchiveError::Kind::WrongPassword:
        return QStringLiteral("архив не открывается паролем программы: файл повреждён или сформирован другой "
                              "программой");
    case zip::ArchiveError::Kind::Empty:
        return QStringLiteral("в архиве нет файла данных");
    case zip::ArchiveError::Kind::TooLarge:
        return QStringLiteral("файл данных в архиве больше %1 МБ")
            .arg(platform::xmlLimits::MaxDocumentBytes / (1024 * 1024));
    }
    // A kind with no case above ends here with the error's own message.
    return error.message();
}

std::optional<QString> documentDamage(const BoundedXmlReader& reader)
{
    QString what;
    switch (reader.fault()) {
    case BoundedXmlReader::Fault::None:
    case BoundedXmlReader::Fault::Dtd: // refused by the full reading, in its own words
        return std::nullopt;
    case BoundedXmlReader::Fault::Premature:
        what = QStringLiteral("файл обрывается, он записан или передан не полностью");
        break;
    case BoundedXmlReader::Fault::Malformed:
        what = QStringLiteral("данные в файле искажены");
        break;
    case BoundedXmlReader::Fault::Bound:
        what = reader.faultText();
        break;
    }
    // The numbers enter the suffix before it is joined on, so a percent sign in faultText() is not
    // taken for a placeholder.
    return what + QStringLiteral(" (строка %1, позиция %2)").arg(reader.lineNumber()).arg(reader.columnNumber());
}

std::optional<QString> documentDamage(const QByteArray& document)
{
    BoundedXmlReader reader(document);
    // Only the fault left in the reader counts; the loop relies on atEnd() turning true at a fault
    // too.
    while (!reader.atEnd())
        reader.readNext();
    return documentDamage(reader);
}

} // namespace zorv::output
