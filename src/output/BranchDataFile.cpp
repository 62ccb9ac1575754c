/*
 * Turns a branch's password-protected archive, or an XML document already unpacked from one, into
 * two in-memory tables: organisations and form rows. readBranchFile unpacks the first entry and
 * hands its bytes to readBranchDocument, which parses them, compares the form template and then
 * calls readDocumentTables. The helpers walk the element tree and convert text to typed values;
 * whatever does not fit ends in fail, which throws, so a caller gets complete tables or none. The
 * list in organisationFields ties the parts together, because its order is the order of the values
 * in a FileOrganisation.
 */
#include "output/BranchDataFile.h"

#include "data/FieldRules.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace zorv::output {

using platform::XmlElement;

namespace {

using Type = OrganisationField::Type;

// Being noreturn, this lets callers use a value straight after their check: numberValue
// dereferences its optional without an else branch.
[[noreturn]] void fail(const QString& detail)
{
    throw BranchFileError(detail);
}

// Both bounds are inclusive. Blank text fails the conversion and is reported as not an integer, so
// callers for which an empty value is legitimate must test for it first, as dicVal and
// readOrganisation do. The parameter what is put into the message as it stands and must fit the
// Russian sentence grammatically.
qlonglong integerValue(const QString& text, const QString& what, qlonglong lowest, qlonglong highest)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("значение «%1» %2 не является целым числом").arg(text, what));
    if (value < lowest || value > highest)
        fail(QStringLiteral("значение «%1» %2 вне допустимого диапазона").arg(text, what));
    return value;
}

constexpr qlonglong IntMin = data::IntegerMin;
constexpr qlonglong IntMax = data::IntegerMax;
constexpr qlonglong WordMax = std::numeric_limits<quint16>::max();

// Dates in the Russian short format, as the files carry them; a time after the date is passed over.
QDate dateValue(const QString& text, const QString& field)
{
    // The captures are day, month and year, while QDate takes year, month and day: "5.3.2024
    // 10:15" becomes QDate(2024, 3, 5). The pattern checks the shape alone; "31.02.2024" matches
    // it and is then refused by isValid.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?: \\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    const QDate date = match.hasMatch()
                           ? QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt())
                           : QDate();
    if (!date.isValid())
        fail(QStringLiteral("значение «%1» поля %2 не является датой").arg(text, field));
    return date;
}

// Numbers as the program writes them into files ("2,5", "1E-7").
double numberValue(const QString& text, const QString& field)
{
    const std::optional<double> value = number::parseFileText(text);
    if (!value)
        fail(QStringLiteral("значение «%1» графы %2 не является числом").arg(text, field));
    return *value;
}

// Gives the QVariant the type that FileOrganisation promises for the field. The text must not be
// empty: readOrganisation leaves such a field null instead of calling here, since an empty integer
// or date would throw. Text is kept with its spaces, and they count towards the size.
QVariant fieldValue(const OrganisationField& field, const QString& text)
{
    switch (field.type) {
    case Type::Integer:
        return integerValue(text, QStringLiteral("поля ") + field.name, IntMin, IntMax);
    case Type::Date:
        return dateValue(text, field.name);
    case Type::Text:
        // The size is the longest length accepted: an OKPO of 8 characters passes, one of 9
        // throws.
        if (data::characterCount(text) > field.size)
            fail(QStringLiteral("значение поля %1 длиннее %2 знаков").arg(field.name).arg(field.size));
        return text;
    case Type::LongText:
        return text;
    }
    return text;
}

// The comparison ignores case, so an element written LEADER_FIO still finds Leader_Fio at index 7.
// The index serves both organisationFields() and FileOrganisation::values.
int fieldIndex(const QString& name)
{
    const QList<OrganisationField>& fields = organisationFields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A null parent gives an empty list, which is why a document without Institutions or Data reads as
// empty tables instead of failing. The pointers lead into the parent's own children, so the tree
// must outlive the list and stay unchanged meanwhile.
QList<const XmlElement*> childrenNamed(const XmlElement* parent, const QString& name)
{
    QList<const XmlElement*> found;
    if (parent) {
        for (const XmlElement& child : parent->children) {
            if (child.name == name)
                found << &child;
        }
    }
    return found;
}

FileOrganisation readOrganisation(const XmlElement& institution, bool withHashes)
{
    const QList<OrganisationField>& fields = organisationFields();
    FileOrganisation organisation;
    // Sized before the loop so that each field has a slot; those the file does not mention stay
    // null.
    organisation.values.resize(fields.size());
    for (const XmlElement& element : institution.children) {
        if (withHashes && element.name == QLatin1String("Hash"))
            continue;
        const int index = fieldIndex(element.name);
        if (index < 0)
            fail(QStringLiteral("элемент организации «%1» не соответствует ни одному её полю").arg(element.name));
        // An element without text is skipped, so when a field is repeated the last one with text
        // wins.
        if (!element.text.isEmpty())
            organisation.values[index] = fieldValue(fields[index], element.text);
    }
    return organisation;
}

// Unlike dicVal, a missing attribute is an error here, because these numbers identify the
// organisation, section or row that the values belong to.
qlonglong requiredAttribute(const XmlElement& element, const QString& attribute, qlonglong lowest, qlonglong highest)
{
    if (!element.hasAttribute(attribute))
        fail(QStringLiteral("у элемента %1 нет атрибута %2").arg(element.name, attribute));
    return integerValue(element.attribute(attribute),
                        QStringLiteral("атрибута %1 элемента %2").arg(attribute, element.name), lowest, highest);
}

// The building kind of a row. The writers leave the attribute out when the kind is empty, so a row without
// it takes the column's default, 0, like every row outside the buildings section.
qlonglong dicVal(const XmlElement& row)
{
    const QString text = row.attribute(QStringLiteral("DIC_VAL"));
    if (text.trimmed().isEmpty())
        return 0;
    return integerValue(text, QStringLiteral("атрибута DIC_VAL элемента Row"), IntMin, IntMax);
}

// Only the value columns can be set by a Column: the keys of a row come from its elements.
int valueColumn(const XmlElement& column)
{
    const QString field = column.attribute(QStringLiteral("Field"));
    const std::optional<int> number = data::valueColumnNumber(field);
    if (!number)
        fail(QStringLiteral("графа «%1» не является графой данных %2–%3")
                 .arg(field, data::valueColumnName(data::FirstValueColumn),
                      data::valueColumnName(data::LastValueColumn)));
    // Turns the column number into an index of FileDataRow::values: the first value column gives
    // 0.
    return *number - data::FirstValueColumn;
}

FileDataRow readRow(const XmlElement& row, qlonglong organisation, int section)
{
    FileDataRow record;
    record.id = organisation;
    record.form = data::ReportDatabase::FormId;
    record.section = section;
    // The bound of 65535 is checked before the cast, so narrowing to int loses nothing.
    record.row = static_cast<int>(requiredAttribute(row, QStringLiteral("ID"), 0, WordMax));
    record.dicVal = dicVal(row);
    for (const XmlElement* column : childrenNamed(&row, QStringLiteral("Column"))) {
        const int index = valueColumn(*column);
        // An empty Column clears the value, so with a repeated Field the last one decides even
        // when it is empty. That differs from readOrganisation, where empty elements are ignored.
        if (column->text.isEmpty())
            record.values[index].reset();
        else
            record.values[index] = numberValue(column->text, column->attribute(QStringLiteral("Field")));
    }
    return record;
}

// INSTITUTION_ID stands on the Sections element and is copied into each row below it; that copy is
// what links a row to its organisation later. It is not compared with the organisations read, and
// repeated rows are all kept in document order.
QList<FileDataRow> readRows(const XmlElement* data)
{
    QList<FileDataRow> rows;
    for (const XmlElement* sections : childrenNamed(data, QStringLiteral("Sections"))) {
        const qlonglong organisation = requiredAttribute(*sections, QStringLiteral("INSTITUTION_ID"), IntMin, IntMax);
        for (const XmlElement* section : childrenNamed(sections, QStringLiteral("Section"))) {
            const int number = static_cast<int>(requiredAttribute(*section, QStringLiteral("ID"), 0, WordMax));
            for (const XmlElement* row : childrenNamed(section, QStringLiteral("Row")))
                rows << readRow(*row, organisation, number);
        }
    }
    return rows;
}

} // namespace

const QList<OrganisationField>& organisationFields()
{
    // Built once, on the first call, and shared afterwards. importBranch walks this list in step
    // with a list of values and looks each name up in T_INSTITUTION, so a new entry needs a column
    // there, and a change of order must reach every list of values built by index.
    static const QList<OrganisationField> fields = {
        {QStringLiteral("ID"), Type::Integer},
        {QStringLiteral("PARENT_ID"), Type::Integer},
        {QStringLiteral("NAME"), Type::Text, 255},
        {QStringLiteral("NAME_FULL"), Type::LongText},
        {QStringLiteral("OKPO"), Type::Text, 8},
        {QStringLiteral("TER"), Type::Text, 5},
        {QStringLiteral("POST"), Type::Text, 255},
        {QStringLiteral("Leader_Fio"), Type::Text, 100},
        {QStringLiteral("Leader_Tel"), Type::Text, 100},
        {QStringLiteral("Responsible_Position"), Type::Text, 100},
        {QStringLiteral("Responsible_Fio"), Type::Text, 100},
        {QStringLiteral("Responsible_Tel"), Type::Text, 100},
        {QStringLiteral("Bookkeeper_Fio"), Type::Text, 100},
        {QStringLiteral("Data"), Type::Date},
        {QStringLiteral("Website"), Type::Text, 50},
        {QStringLiteral("Email"), Type::Text, 50},
        {QStringLiteral("OKFS"), Type::Integer},
        {QStringLiteral("OKOPF"), Type::Text, 50},
        {QStringLiteral("OKOGU"), Type::Integer},
        {QStringLiteral("VID_OU"), Type::Integer},
        {QStringLiteral("KAT_OU"), Type::Integer},
        {QStringLiteral("STATUS_OU"), Type::Integer},
        {QStringLiteral("TYPE_OU"), Type::Integer},
        {QStringLiteral("OKIN"), Type::Integer},
        {QStringLiteral("OKATO"), Type::Text, 50},
        {QStringLiteral("INN"), Type::Text, 12},
        {QStringLiteral("ORG_TYPE"), Type::Text, 50},
        {QStringLiteral("KPP"), Type::Text, 9},
        {QStringLiteral("OGRN"), Type::Text, 13},
    };
    return fields;
}

QVariant FileOrganisation::value(const QString& field) const
{
    const int index = fieldIndex(field);
    // An unknown field name and a list shorter than the field table both give a null QVariant, so
    // a default-constructed FileOrganisation can be queried too.
    return index >= 0 && index < values.size() ? values[index] : QVariant();
}

std::optional<qlonglong> FileOrganisation::id() const
{
    const QVariant id = value(QStringLiteral("ID"));
    // The null test keeps a missing ID apart from an ID of 0, since toLongLong would turn both
    // into 0.
    return id.isNull() ? std::nullopt : std::optional<qlonglong>(id.toLongLong());
}

QString FileOrganisation::name() const
{
    return value(QStringLiteral("NAME")).toString();
}

BranchFileReading readBranchDocument(const QByteArray& document)
{
    const XmlElement report = platform::parseXmlDocument(document);
    const XmlElement* service = report.child(QStringLiteral("Service"));
    const XmlElement* codeTemplate = service ? service->child(QStringLiteral("CodeTemplate")) : nullptr;
    // Compared before the tables are read, so that a document of another template gets this
    // refusal rather than an error about the first element it does not share. The comparison is
    // exact, without trimming, and a missing Service or CodeTemplate counts as a mismatch.
    if (!codeTemplate || codeTemplate->text != data::CurrentForm.codeTemplate)
        return {
            platform::Message{platform::captions::Error, messages::TemplateMismatch, platform::MessageIcon::Warning},
            {}};

    BranchFileReading reading{std::nullopt, readDocumentTables(report, false)};
    // service cannot be null here, because the template was found beneath it. The date is optional
    // and kept as text; without it written stays empty.
    if (const XmlElement* date = service->child(QStringLiteral("Date")))
        reading.file.written = date->text.trimmed();
    return reading;
}

// Does not look at the form template; a caller that cares must compare it first, as
// readBranchDocument does.
BranchFile readDocumentTables(const XmlElement& report, bool withHashes)
{
    BranchFile file;
    for (const XmlElement* institution :
         childrenNamed(report.child(QStringLiteral("Institutions")), QStringLiteral("Institution")))
        file.organisations << readOrganisation(*institution, withHashes);
    file.rows = readRows(report.child(QStringLiteral("Data")));
    return file;
}

BranchFileReading readBranchFile(const QString& archivePath, const QString& archivePassword)
{
    // Checked before the archive is touched, so an empty password is reported as such and not as
    // an archive that fails to open.
    platform::requireArchivePassword(archivePassword);
    return readBranchDocument(
        zip::readFirstEntry(archivePath, archivePassword, platform::xmlLimits::MaxDocumentBytes).content);
}

} // namespace zorv::output
