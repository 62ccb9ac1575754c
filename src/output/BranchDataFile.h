#pragma once

#include "data/ValueColumns.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/XmlTree.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace zorv::output {

namespace messages {
inline const QString BranchFileNotChosen = QStringLiteral("Файл dbzorvf.zip для объединения не выбран.");
inline const QString TemplateMismatch =
    QStringLiteral("Невозможно загрузить данные филиала. Несоответствие версий шаблонов формы");
} // namespace messages

// What is wrong in a branch data file that could be opened and parsed: an element that names no field, a
// missing or non-numeric identifier, a value that does not fit its field. detail() says it without the
// opening words of message().
class BranchFileError : public platform::Error
{
public:
    explicit BranchFileError(const QString& detail)
        : platform::Error(QStringLiteral("Ошибка в файле данных филиала: ") + detail)
        , m_detail(detail)
    {
    }

    const QString& detail() const { return m_detail; }

private:
    QString m_detail;
};

// A field of the organisation table read from a branch data file (`MemTable_OU_FROM_XML`).
struct OrganisationField
{
    enum class Type { Integer, Text, LongText, Date };

    QString name;
    Type type = Type::Text;
    int size = 0; // characters, for Text
};

// The fields in the order of the table.
const QList<OrganisationField>& organisationFields();

// One record of `MemTable_OU_FROM_XML`: a value per field of organisationFields(), null where the file gives
// no text. Integers are qlonglong, dates QDate, texts QString.
struct FileOrganisation
{
    QVariantList values;

    QVariant value(const QString& field) const;
    std::optional<qlonglong> id() const;
    QString name() const;
};

// One record of `MemTable_DATA_FROM_XML`.
struct FileDataRow
{
    qlonglong id = 0; // the file organisation's ID
    int form = 0;
    int section = 0;
    int row = 0;
    qlonglong dicVal = 0;
    std::array<std::optional<double>, data::ValueColumnCount> values; // empty where the file gives no text
};

// The two memory tables of a branch data file, in the order of the document.
struct BranchFile
{
    QString written; // Service/Date: when the branch wrote the file, as the file gives it
    QList<FileOrganisation> organisations;
    QList<FileDataRow> rows;
};

struct BranchFileReading
{
    // Set when the document is of another form template; nothing has been read then.
    std::optional<platform::Message> refusal;
    BranchFile file;
};

// Reads the branch data file at archivePath: the archive's first entry, read into memory with the archive
// password, is the document. Everything is read or nothing: an archive that cannot be opened or read, a
// document that is not well-formed, an element that names no field, a missing or non-numeric identifier and
// a value that does not fit its field throw platform::Error, as does an empty archive password.
BranchFileReading readBranchFile(const QString& archivePath, const QString& archivePassword);
BranchFileReading readBranchDocument(const QByteArray& document);
// The two tables of a parsed document, read by the same rules. An output file's organisations carry their hash,
// which withHashes passes over; without it, that element names no field like any other stranger.
BranchFile readDocumentTables(const platform::XmlElement& report, bool withHashes);

} // namespace zorv::output
