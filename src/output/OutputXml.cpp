#include "output/OutputXml.h"

#include "control/ControlRun.h"
#include "data/DataHash.h"
#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/TableColumns.h"
#include "data/ValueColumns.h"
#include "data/ValueRows.h"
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

struct DataRow
{
    int section;
    QVariant row;
    QVariant kind;
    std::array<std::optional<double>, data::ValueColumnCount> values; // the value columns, from the first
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
            throw platform::Error(QStringLiteral("В шаблоне формы у раздела %1 графа данных с неизвестным полем «%2»")
                                      .arg(columns.value(0).toInt())
                                      .arg(columns.value(1).toString()));
        layout.valueColumns[columns.value(0).toInt()] << *number - data::FirstValueColumn;
    }
    return layout;
}

// The Data element's children, the Sections of each organisation written as its rows are read (in key order), so
// that no organisation's rows are kept until the institutions, which come first in the document, are written.
// Every section of the template is written, with no rows where the organisation has none; rows of sections that
// the template does not have are not part of the report.
class SectionsWriter
{
public:
    // `organisations`: how many will be written at most. The document before the Data's children is put in
    // front of them when it fits in the room kept for it (the requisites of an institution take about 1.4 KB).
    SectionsWriter(FormLayout layout, int organisations)
        : m_layout(std::move(layout))
        , m_xml(OutputXmlWriter::childrenAt(1, 2048 * (qsizetype(organisations) + 1)))
        , m_toCome(organisations)
    {
    }

    void beginOrganisation(qlonglong id)
    {
        // Organisations mostly have the same rows: room for those to come at the size of the last one, made at
        // once, as the buffer's growing piecemeal would copy it again and again.
        m_xml.reserveAhead(m_lastSize * std::max<qsizetype>(1, m_toCome--));
        m_start = m_xml.size();
        m_next = 0;
        m_sectionOpen = false;
        m_xml.begin(QStringLiteral("Sections"));
        m_xml.attribute(QStringLiteral("INSTITUTION_ID"), id);
    }

    // The row, its value columns' texts as made for its hash.
    void row(const DataRow& row, const data::HashRowTexts& texts)
    {
        if (m_sectionOpen && m_layout.sections[m_next - 1] != row.section) {
            m_xml.end();
            m_sectionOpen = false;
        }
        if (!m_sectionOpen) {
            while (m_next < m_layout.sections.size() && m_layout.sections[m_next] < row.section)
                emptySection(m_layout.sections[m_next++]);
            if (m_next == m_layout.sections.size() || m_layout.sections[m_next] != row.section)
                return;
            m_xml.begin(QStringLiteral("Section"));
            m_xml.attribute(QStringLiteral("ID"), row.section);
            m_columns = m_layout.valueColumns.value(row.section);
            m_sectionOpen = true;
            ++m_next;
        }
        const std::vector<QByteArray>& startTags = columnStartTags();
        m_xml.begin(QStringLiteral("Row"));
        m_xml.attribute(QStringLiteral("ID"), row.row);
        m_xml.attribute(QStringLiteral("DIC_VAL"), row.kind);
        for (const int column : std::as_const(m_columns)) {
            if (row.values[column])
                m_xml.numberTextElement(startTags[column], ColumnEndTag, texts.column(column));
            else
                m_xml.numberElement(startTags[column], ColumnEndTag, std::nullopt);
        }
        m_xml.end();
    }

    // Ends the organisation's Sections; what was written for it is dropped unless it is kept.
    void endOrganisation(bool keep)
    {
        if (m_sectionOpen)
            m_xml.end();
        if (!keep) {
            m_xml.end();
            m_xml.truncate(m_start);
            return;
        }
        while (m_next < m_layout.sections.size())
            emptySection(m_layout.sections[m_next++]);
        m_xml.end();
        m_lastSize = m_xml.size() - m_start;
    }

    OutputXmlWriter& written() { return m_xml; }

private:
    void emptySection(int section)
    {
        m_xml.begin(QStringLiteral("Section"));
        m_xml.attribute(QStringLiteral("ID"), section);
        m_xml.end();
    }

    const FormLayout m_layout;
    OutputXmlWriter m_xml;      // the children of Data, a child of Report
    qsizetype m_toCome;         // organisations not yet begun, at most
    qsizetype m_start = 0;      // where the organisation's Sections start
    qsizetype m_lastSize = 0;   // the bytes of the last organisation kept
    qsizetype m_next = 0;       // the template's next section not yet begun
    bool m_sectionOpen = false; // the section before m_next is begun and not ended
    QList<int> m_columns;       // the value columns of the open section
};

// An organisation whose rows were read.
struct OrganisationRead
{
    qlonglong id;
    bool hasData; // it has a filled row
    QString hash; // its data hash, from its filled rows
};

// Reads the rows of organisations, each organisation's in the order of the data hash's rows (the key).
class RowReader
{
public:
    // The rows of every organisation of T_INSTITUTION by ascending ID, in one pass over the table (the
    // organisations in the outer loop keep the order without a sort); the filled rows of the head's family
    // (PARENT_ID the head, as the engine compares them) go to its consolidated hash.
    static RowReader everyOrganisation(data::Connection& db, qlonglong headId)
    {
        static const QString text =
            QStringLiteral("SELECT D.ID, ") + data::valueRowPlace(u"D.%1") + QStringLiteral(", I.PARENT_ID = ?, ") +
            data::valueColumnList(u"D.%1") +
            QStringLiteral(" FROM T_INSTITUTION AS I CROSS JOIN T_DATA AS D WHERE D.ID = I.ID AND D.ID_FORM = ? "
                           "ORDER BY I.ID, ") +
            data::valueRowPlace(u"D.%1");
        data::Statement rows = db.prepare(text);
        rows.bindAll({headId, FormId});
        return RowReader(std::move(rows));
    }

    // The rows of one organisation.
    static RowReader oneOrganisation(data::Connection& db, qlonglong organisationId)
    {
        static const QString text = QStringLiteral("SELECT ID, ") + data::valueRowPlace() + QStringLiteral(", NULL, ") +
                                    data::valueColumnList() +
                                    QStringLiteral(" FROM T_DATA WHERE ID = ? AND ID_FORM = ? ORDER BY ") +
                                    data::valueRowPlace();
        data::Statement rows = db.prepare(text);
        rows.bindAll({organisationId, FormId});
        return RowReader(std::move(rows));
    }

    // The next organisation that has rows, its rows written to `sections` as Sections left open for the caller
    // to end; nothing after the last.
    std::optional<OrganisationRead> next(SectionsWriter& sections)
    {
        if (!m_onRow)
            return std::nullopt;
        OrganisationRead result{m_rows.value(0).toLongLong(), false, {}};
        const bool ofFamily = m_rows.number(4).value_or(0) != 0;
        m_hashText.truncate(0);
        sections.beginOrganisation(result.id);
        do {
            const QVariant section = m_rows.value(1);
            m_row.section = section.toInt();
            m_row.row = m_rows.value(2);
            m_row.kind = m_rows.value(3);
            // Value columns are floating-point numbers; the engine may hand a whole one back as an integer.
            for (int column = 0; column < data::ValueColumnCount; ++column)
                m_row.values[column] = m_rows.number(5 + column);
            const data::HashRowTexts texts(m_row.values);
            // Decided here as the engine would: its condition in the query costs it a pass over every value.
            if (data::isFilledRow(m_row.values)) {
                result.hasData = true;
                m_hashText.append(texts.row());
                if (ofFamily)
                    m_consolidated.add(result.id, section, m_row.row, m_row.kind, m_row.values);
            }
            sections.row(m_row, texts);
            m_onRow = m_rows.next();
        } while (m_onRow && m_rows.value(0).toLongLong() == result.id);
        result.hash = data::hashOfText(m_hashText);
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
    DataRow m_row{};       // the row read last
    QByteArray m_hashText; // of the organisation being read
    data::ConsolidatedHash m_consolidated;
};

// Writes Institution elements: an organisation's requisites and its hash. Written as each organisation's rows
// have been read, its row of T_INSTITUTION is still among the engine's pages at hand.
class InstitutionWriter
{
public:
    explicit InstitutionWriter(data::Connection& db)
        : m_columns(data::TableColumns::read(db, QStringLiteral("T_INSTITUTION")))
        , m_row(db.prepare(QStringLiteral("SELECT [") + Requisites.join(QStringLiteral("], [")) +
                           QStringLiteral("] FROM T_INSTITUTION WHERE ID = ?")))
    {
    }

    // No Hash element at all when there is no hash.
    void write(OutputXmlWriter& xml, qlonglong id, const std::optional<QString>& hash)
    {
        m_row.reset();
        m_row.bind(1, id);
        if (!m_row.next())
            throw platform::Error(QStringLiteral("Организация с кодом %1 не найдена в базе данных").arg(id));
        xml.begin(QStringLiteral("Institution"));
        for (int i = 0; i < Requisites.size(); ++i)
            xml.element(Requisites[i], requisiteValue(Requisites[i], m_row.value(i)));
        if (hash)
            xml.element(QStringLiteral("Hash"), *hash);
        xml.end();
    }

private:
    // Dates are kept as text "yyyy-MM-dd"; the file writes them as dates.
    QVariant requisiteValue(const QString& name, const QVariant& stored) const
    {
        const std::optional<data::TableColumns::Column> column = m_columns.find(name);
        if (stored.isNull() || !column || column->type != data::TableColumns::Type::Date)
            return stored;
        const QDate date = QDate::fromString(stored.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? QVariant(date) : stored;
    }

    data::TableColumns m_columns;
    data::Statement m_row;
};

// The document around its Institutions' and Data's children, written apart.
QByteArray buildDocument(data::Connection& db, const QString& name, const std::optional<QString>& serviceHash,
                         OutputXmlWriter&& institutions, OutputXmlWriter&& data, const QDateTime& now)
{
    OutputXmlWriter xml;
    xml.begin(QStringLiteral("Report"));

    xml.begin(QStringLiteral("Service"));
    xml.element(QStringLiteral("ReportName"), name);
    xml.element(QStringLiteral("CodeTemplate"), data::CurrentForm.codeTemplate.toString());
    xml.element(QStringLiteral("VersionTemplate"), TemplateVersion);
    xml.element(QStringLiteral("Type_DB"), data::ReportDatabase::installationKind(db));
    xml.element(QStringLiteral("Date"), now);
    if (serviceHash)
        xml.element(QStringLiteral("Hash"), *serviceHash);
    xml.end();

    xml.begin(QStringLiteral("Institutions"));
    xml.children(std::move(institutions));
    xml.end();

    xml.begin(QStringLiteral("Data"));
    xml.children(std::move(data));
    xml.end();

    xml.end();
    return xml.document();
}

// A name part comes from the database; none may turn the file name into a path or an invalid name.
void requireFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            throw platform::Error(
                QStringLiteral("Выходной файл не формируется: имя «%1» содержит символ, недопустимый в имени "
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
                          const QDateTime& now, const platform::StepProgress& progress)
{
    const int organisations =
        db.scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION AS I WHERE EXISTS "
                                 "(SELECT * FROM T_DATA AS D WHERE D.ID = I.ID AND D.ID_FORM = ?)"),
                  {FormId})
            .toInt();
    // Two steps an organisation: its rows read, hashed and written, then its institution written.
    const int steps = 2 * organisations;
    if (progress)
        progress(0, steps);
    int done = 0;
    const auto step = [&] {
        if (progress)
            progress(std::min(++done, steps), steps);
    };
    SectionsWriter sections(readLayout(db), organisations);
    InstitutionWriter institution(db);
    OutputXmlWriter institutions = OutputXmlWriter::childrenAt(1);
    bool headHasData = false;
    RowReader reader = RowReader::everyOrganisation(db, headId);
    while (std::optional<OrganisationRead> organisation = reader.next(sections)) {
        sections.endOrganisation(organisation->hasData);
        step();
        if (organisation->hasData) {
            institution.write(institutions, organisation->id, organisation->hash);
            headHasData = headHasData || organisation->id == headId;
        }
        step();
    }

    // A head without data of its own comes first, with an empty hash.
    if (headWithoutData && !headHasData) {
        OutputXmlWriter withHead = OutputXmlWriter::childrenAt(1);
        institution.write(withHead, headId, QString());
        withHead.children(std::move(institutions));
        institutions = std::move(withHead);
    }
    const std::optional<QString> consolidated = reader.consolidatedHash();
    return buildDocument(db, name, consolidated ? *consolidated : data::dataHash(db, headId, true),
                         std::move(institutions), std::move(sections.written()), now);
}

QByteArray branchDocument(data::Connection& db, qlonglong organisationId, const QDateTime& now)
{
    SectionsWriter sections(readLayout(db), 1);
    OutputXmlWriter institutions = OutputXmlWriter::childrenAt(1);
    if (control::hasControlData(db, organisationId)) {
        RowReader::oneOrganisation(db, organisationId).next(sections).value();
        sections.endOrganisation(true);
        InstitutionWriter(db).write(institutions, organisationId, std::nullopt);
    }
    return buildDocument(db, BranchFileName, std::nullopt, std::move(institutions), std::move(sections.written()), now);
}

OutputFile createOutputFile(data::Connection& db, const QString& folder, qlonglong headId, bool headWithoutData,
                            const QString& archivePassword, const QDateTime& now,
                            const platform::StepProgress& progress)
{
    const OutputDocument prepared =
        prepareOutputDocument(db, headId, headWithoutData, archivePassword, now, platform::stageOf(progress, 0, 2));
    OutputFile file = writeOutputArchive(folder, prepared.name, archiveOfOutput(folder, prepared, archivePassword));
    if (progress)
        progress(2, 2);
    return file;
}

OutputDocument prepareOutputDocument(data::Connection& db, qlonglong headId, bool headWithoutData,
                                     const QString& archivePassword, const QDateTime& now,
                                     const platform::StepProgress& progress)
{
    platform::requireArchivePassword(archivePassword);
    const QString name = outputFileName(db, headId, now.date());
    return {name, outputDocument(db, name, headId, headWithoutData, now, progress)};
}

QByteArray archiveOfOutput(const QString& folder, const OutputDocument& prepared, const QString& archivePassword)
{
    return zip::archiveOfEntry(QDir(folder).filePath(prepared.name + QStringLiteral(".zip")),
                               prepared.name + QStringLiteral(".xml"), prepared.document, archivePassword);
}

OutputFile writeOutputArchive(const QString& folder, const QString& name, const QByteArray& archive)
{
    const QString archivePath = QDir(folder).filePath(name + QStringLiteral(".zip"));
    zip::writeArchiveBytes(archivePath, archive);
    return {name, archivePath};
}

OutputFile createBranchDataFile(data::Connection& db, const QString& folder, qlonglong organisationId,
                                const QString& archivePassword, const QDateTime& now)
{
    platform::requireArchivePassword(archivePassword);
    return writeArchive(folder, BranchFileName, branchDocument(db, organisationId, now), archivePassword);
}

} // namespace zorv::output
