#include "output/OutputXml.h"

#include "control/ControlRun.h"
#include "data/DataHash.h"
#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/TableColumns.h"
#include "data/ValueColumns.h"
#include "output/OutputXmlWriter.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zorv::output {

namespace {

using data::ReportDatabase::FormId;

// The requisite elements of an Institution, in the order of the document.
const QStringList Requisites = {
    QStringLiteral("ID"),
    QStringLiteral("PARENT_ID"),
    QStringLiteral("NAME"),
    QStringLiteral("NAME_FULL"),
    QStringLiteral("OKPO"),
    QStringLiteral("TER"),
    QStringLiteral("POST"),
    QStringLiteral("Leader_Fio"),
    QStringLiteral("Leader_Tel"),
    QStringLiteral("Responsible_Position"),
    QStringLiteral("Responsible_Fio"),
    QStringLiteral("Responsible_Tel"),
    QStringLiteral("Bookkeeper_Fio"),
    QStringLiteral("Data"),
    QStringLiteral("Website"),
    QStringLiteral("Email"),
    QStringLiteral("OKFS"),
    QStringLiteral("OKOPF"),
    QStringLiteral("OKOGU"),
    QStringLiteral("VID_OU"),
    QStringLiteral("KAT_OU"),
    QStringLiteral("STATUS_OU"),
    QStringLiteral("TYPE_OU"),
    QStringLiteral("OKIN"),
    QStringLiteral("OKATO"),
    QStringLiteral("INN"),
    QStringLiteral("KPP"),
    QStringLiteral("OGRN"),
    QStringLiteral("ORG_TYPE"),
};

const QString TemplateVersion = QStringLiteral("1.0");

// The start tags of the Column elements of the value columns, by index into DataRow::values; made on
// first use, after the column names are.
const std::vector<QByteArray>& columnStartTags()
{
    static const std::vector<QByteArray> tags = [] {
        std::vector<QByteArray> made;
        for (int number = data::FirstValueColumn; number <= data::LastValueColumn; ++number)
            made.push_back("<Column Field=\"" + data::valueColumnName(number).toLatin1() + '"');
        return made;
    }();
    return tags;
}
const QByteArray ColumnEndTag = "</Column>";

struct Institution
{
    qlonglong id;
    std::optional<QString> hash; // no Hash element at all when absent
};

struct DataRow
{
    int section;
    QVariant row;
    QVariant kind;
    bool filled; // the filled-row condition holds: the row is part of the hash
    std::array<std::optional<double>, data::ValueColumnCount> values; // the value columns, from the first
};

// The rows of an organisation, in key order, read once for its hash and its data.
struct OrganisationRows
{
    qlonglong id;
    QList<DataRow> rows;

    bool hasData() const
    {
        return std::any_of(rows.cbegin(), rows.cend(), [](const DataRow& row) { return row.filled; });
    }
};

// The form template's sections and, for each, the fields of its value columns in column order.
struct FormLayout
{
    QList<int> sections;
    QHash<int, QList<int>> valueColumns; // section -> index into DataRow::values
};

FormLayout readLayout(data::Connection& db)
{
    FormLayout layout;
    data::Statement sections = db.prepare(
        QStringLiteral("SELECT ID_SECTION FROM T_SECTION WHERE ID_FORM = ? AND ID_SECTION > 0 ORDER BY ID_SECTION"));
    sections.bind(1, FormId);
    while (sections.next())
        layout.sections << sections.value(0).toInt();

    data::Statement columns = db.prepare(QStringLiteral("SELECT ID_SECTION, Field FROM T_FORM_COL WHERE ID_FORM = ? "
                                                        "AND ID_Type_Col = 2 ORDER BY ID_SECTION, ID_COLUMN_NUM"));
    columns.bind(1, FormId);
    while (columns.next()) {
        const std::optional<int> number = data::valueColumnNumber(columns.value(1).toString().trimmed());
        if (!number)
            throw Error(QStringLiteral("В шаблоне формы у раздела %1 графа данных с неизвестным полем «%2»")
                            .arg(columns.value(0).toInt())
                            .arg(columns.value(1).toString()));
        layout.valueColumns[columns.value(0).toInt()] << *number - data::FirstValueColumn;
    }
    return layout;
}

// Reads the rows of organisations, each organisation's in the order of the data hash's rows (the key), with the
// hash's condition for a filled row evaluated by the engine as the hash's own query does.
class RowReader
{
public:
    // The rows of every organisation of T_INSTITUTION by ascending ID, in one pass over the table (the
    // organisations in the outer loop keep the order without a sort); the filled rows of the head's family
    // (PARENT_ID the head, as the engine compares them) go to its consolidated hash.
    static RowReader everyOrganisation(data::Connection& db, qlonglong headId)
    {
        data::Statement rows = db.prepare(
            QStringLiteral("SELECT D.ID, D.ID_SECTION, D.ID_ROW, D.Dic_Val, ") +
            data::filledRowCondition(QStringLiteral("D")) + QStringLiteral(", I.PARENT_ID = ?, ") +
            data::valueColumnList(u"D.%1") +
            QStringLiteral(" FROM T_INSTITUTION AS I CROSS JOIN T_DATA AS D WHERE D.ID = I.ID AND D.ID_FORM = ? "
                           "ORDER BY I.ID, D.ID_SECTION, D.ID_ROW, D.Dic_Val"));
        rows.bindAll({headId, FormId});
        return RowReader(std::move(rows));
    }

    // The rows of one organisation.
    static RowReader oneOrganisation(data::Connection& db, qlonglong organisationId)
    {
        data::Statement rows = db.prepare(
            QStringLiteral("SELECT ID, ID_SECTION, ID_ROW, Dic_Val, ") + data::filledRowCondition() +
            QStringLiteral(", NULL, ") + data::valueColumnList() +
            QStringLiteral(" FROM T_DATA WHERE ID = ? AND ID_FORM = ? ORDER BY ID_SECTION, ID_ROW, Dic_Val"));
        rows.bindAll({organisationId, FormId});
        return RowReader(std::move(rows));
    }

    // The next organisation that has rows; nothing after the last.
    std::optional<OrganisationRows> next()
    {
        if (!m_onRow)
            return std::nullopt;
        OrganisationRows result{m_rows.value(0).toLongLong(), {}};
        result.rows.reserve(m_lastCount); // organisations mostly have the same rows
        const bool ofFamily = m_rows.number(5).value_or(0) != 0;
        do {
            const QVariant section = m_rows.value(1);
            DataRow row{section.toInt(), m_rows.value(2), m_rows.value(3), m_rows.number(4).value_or(0) != 0, {}};
            // Value columns are floating-point numbers; the engine may hand a whole one back as an integer.
            for (int column = 0; column < data::ValueColumnCount; ++column)
                row.values[column] = m_rows.number(6 + column);
            if (ofFamily && row.filled)
                m_consolidated.add(result.id, section, row.row, row.kind, row.values);
            result.rows << row;
            m_onRow = m_rows.next();
        } while (m_onRow && m_rows.value(0).toLongLong() == result.id);
        m_lastCount = result.rows.size();
        return result;
    }

    // The head's consolidated hash from the rows read so far; nothing when the engine's grouping must give it.
    std::optional<QString> consolidatedHash() const { return m_consolidated.digest(); }

private:
    explicit RowReader(data::Statement rows)
        : m_rows(std::move(rows))
        , m_onRow(m_rows.next())
    {
    }

    data::Statement m_rows;
    bool m_onRow;
    qsizetype m_lastCount = 0;
    data::ConsolidatedHash m_consolidated;
};

// The data hash of the organisation, from its rows as read: the same text as data::dataHash reads.
QString dataHashOf(const OrganisationRows& organisation)
{
    QByteArray text;
    for (const DataRow& row : organisation.rows) {
        if (row.filled)
            data::appendHashRow(text, row.values);
    }
    return data::hashOfText(text);
}

class DocumentBuilder
{
public:
    explicit DocumentBuilder(data::Connection& db)
        : m_db(db)
        , m_columns(data::TableColumns::read(db, QStringLiteral("T_INSTITUTION")))
    {
    }

    // `progress` is told each organisation whose data are written.
    QByteArray build(const QString& name, const std::optional<QString>& serviceHash,
                     const QList<Institution>& institutions, const std::vector<OrganisationRows>& withData,
                     const QDateTime& now, const StepProgress& progress = {})
    {
        m_xml.begin(QStringLiteral("Report"));

        m_xml.begin(QStringLiteral("Service"));
        m_xml.element(QStringLiteral("ReportName"), name);
        m_xml.element(QStringLiteral("CodeTemplate"), data::CurrentForm.codeTemplate.toString());
        m_xml.element(QStringLiteral("VersionTemplate"), TemplateVersion);
        m_xml.element(QStringLiteral("Type_DB"), data::ReportDatabase::installationKind(m_db));
        m_xml.element(QStringLiteral("Date"), now);
        if (serviceHash)
            m_xml.element(QStringLiteral("Hash"), *serviceHash);
        m_xml.end();

        m_xml.begin(QStringLiteral("Institutions"));
        if (!institutions.isEmpty()) {
            data::Statement row = m_db.prepare(QStringLiteral("SELECT [") + Requisites.join(QStringLiteral("], [")) +
                                               QStringLiteral("] FROM T_INSTITUTION WHERE ID = ?"));
            for (const Institution& institution : institutions)
                writeInstitution(row, institution);
        }
        m_xml.end();

        m_xml.begin(QStringLiteral("Data"));
        const FormLayout layout = readLayout(m_db);
        for (std::size_t i = 0; i < withData.size(); ++i) {
            writeSections(layout, withData[i]);
            if (progress)
                progress(int(i + 1), int(withData.size()));
        }
        m_xml.end();

        m_xml.end();
        return m_xml.document();
    }

private:
    void writeInstitution(data::Statement& row, const Institution& institution)
    {
        row.reset();
        row.bind(1, institution.id);
        if (!row.next())
            throw Error(QStringLiteral("Организация с кодом %1 не найдена в базе данных").arg(institution.id));
        m_xml.begin(QStringLiteral("Institution"));
        for (int i = 0; i < Requisites.size(); ++i)
            m_xml.element(Requisites[i], requisiteValue(Requisites[i], row.value(i)));
        if (institution.hash)
            m_xml.element(QStringLiteral("Hash"), *institution.hash);
        m_xml.end();
    }

    // Dates are kept as text "yyyy-MM-dd"; the file writes them as dates.
    QVariant requisiteValue(const QString& name, const QVariant& stored) const
    {
        const std::optional<data::TableColumns::Column> column = m_columns.find(name);
        if (stored.isNull() || !column || column->type != data::TableColumns::Type::Date)
            return stored;
        const QDate date = QDate::fromString(stored.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? QVariant(date) : stored;
    }

    void writeSections(const FormLayout& layout, const OrganisationRows& organisation)
    {
        const QList<DataRow>& rows = organisation.rows;
        auto next = rows.cbegin();
        const std::vector<QByteArray>& startTags = columnStartTags();
        m_xml.begin(QStringLiteral("Sections"));
        m_xml.attribute(QStringLiteral("INSTITUTION_ID"), organisation.id);
        for (const int section : layout.sections) {
            // Rows of sections that the template does not have are not part of the report.
            while (next != rows.cend() && next->section < section)
                ++next;
            m_xml.begin(QStringLiteral("Section"));
            m_xml.attribute(QStringLiteral("ID"), section);
            const QList<int> columns = layout.valueColumns.value(section);
            for (; next != rows.cend() && next->section == section; ++next) {
                m_xml.begin(QStringLiteral("Row"));
                m_xml.attribute(QStringLiteral("ID"), next->row);
                m_xml.attribute(QStringLiteral("DIC_VAL"), next->kind);
                for (const int column : columns)
                    m_xml.numberElement(startTags[column], ColumnEndTag, next->values[column]);
                m_xml.end();
            }
            m_xml.end();
        }
        m_xml.end();
    }

    data::Connection& m_db;
    data::TableColumns m_columns;
    OutputXmlWriter m_xml;
};

// A name part comes from the database; none may turn the file name into a path or an invalid name.
void requireFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            throw Error(QStringLiteral("Выходной файл не формируется: имя «%1» содержит символ, недопустимый в имени "
                                       "файла. Проверьте ИНН головной образовательной организации.")
                            .arg(name));
    }
}

OutputFile writeArchive(const QString& folder, const QString& name, const QByteArray& document, const QString& password)
{
    const QString archivePath = QDir(folder).filePath(name + QStringLiteral(".zip"));
    zip::writeEntry(archivePath, name + QStringLiteral(".xml"), document, password);
    return {name, archivePath};
}

} // namespace

QString outputFileName(data::Connection& db, qlonglong headId, const QDate& today)
{
    const QString name =
        QStringList{
            fileValueText(db.scalar(QStringLiteral("SELECT Selfname FROM T_FORMS WHERE ID = ?"), {FormId})),
            data::CurrentForm.fileNameYear.toString(),
            fileValueText(db.scalar(QStringLiteral("SELECT INN FROM T_INSTITUTION WHERE ID = ?"), {headId})),
            today.toString(QStringLiteral("yyyyMMdd")),
        }
            .join(QLatin1Char('_'));
    requireFileName(name);
    return name;
}

QByteArray outputDocument(data::Connection& db, const QString& name, qlonglong headId, bool headWithoutData,
                          const QDateTime& now, const StepProgress& progress)
{
    // Two stages of a step per organisation: its rows read and hashed, then written.
    const StepProgress reading = stageOf(progress, 0, 2);
    const int organisations = db.scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt();
    if (reading)
        reading(0, organisations);
    std::vector<OrganisationRows> withData;
    RowReader reader = RowReader::everyOrganisation(db, headId);
    int read = 0;
    while (std::optional<OrganisationRows> organisation = reader.next()) {
        if (organisation->hasData())
            withData.push_back(std::move(*organisation));
        if (reading)
            reading(std::min(++read, organisations), organisations);
    }

    QList<Institution> institutions;
    const bool headHasData =
        std::any_of(withData.cbegin(), withData.cend(), [headId](const OrganisationRows& o) { return o.id == headId; });
    if (headWithoutData && !headHasData)
        institutions << Institution{headId, QString()};
    for (const OrganisationRows& organisation : withData)
        institutions << Institution{organisation.id, dataHashOf(organisation)};
    const std::optional<QString> consolidated = reader.consolidatedHash();
    return DocumentBuilder(db).build(name, consolidated ? *consolidated : data::dataHash(db, headId, true),
                                     institutions, withData, now, stageOf(progress, 1, 2));
}

QByteArray branchDocument(data::Connection& db, qlonglong organisationId, const QDateTime& now)
{
    std::vector<OrganisationRows> withData;
    QList<Institution> institutions;
    if (control::hasControlData(db, organisationId)) {
        withData.push_back(RowReader::oneOrganisation(db, organisationId).next().value());
        institutions << Institution{organisationId, std::nullopt};
    }
    return DocumentBuilder(db).build(BranchFileName, std::nullopt, institutions, withData, now);
}

OutputFile createOutputFile(data::Connection& db, const QString& folder, qlonglong headId, bool headWithoutData,
                            const QString& archivePassword, const QDateTime& now, const StepProgress& progress)
{
    requireArchivePassword(archivePassword);
    const QString name = outputFileName(db, headId, now.date());
    const QByteArray document = outputDocument(db, name, headId, headWithoutData, now, stageOf(progress, 0, 2));
    OutputFile file = writeArchive(folder, name, document, archivePassword);
    if (progress)
        progress(2, 2);
    return file;
}

OutputFile createBranchDataFile(data::Connection& db, const QString& folder, qlonglong organisationId,
                                const QString& archivePassword, const QDateTime& now)
{
    requireArchivePassword(archivePassword);
    return writeArchive(folder, BranchFileName, branchDocument(db, organisationId, now), archivePassword);
}

} // namespace zorv::output
