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

#include <optional>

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

// The fields of the value columns GR3 ... GR13, by index into DataRow::values.
const QStringList ColumnFields = [] {
    QStringList fields;
    for (int number = 3; number <= 13; ++number)
        fields << QStringLiteral("GR%1").arg(number);
    return fields;
}();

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
    QVariantList values; // the value columns, from the first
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

QList<DataRow> readRows(data::Connection& db, qlonglong organisationId)
{
    data::Statement rows = db.prepare(QStringLiteral("SELECT ID_SECTION, ID_ROW, Dic_Val, ") + data::valueColumnList() +
                                      QStringLiteral(" FROM T_DATA WHERE ID = ? AND ID_FORM = ? "
                                                     "ORDER BY ID_SECTION, ID_ROW, Dic_Val"));
    rows.bindAll({organisationId, FormId});
    QList<DataRow> result;
    while (rows.next()) {
        DataRow row{rows.value(0).toInt(), rows.value(1), rows.value(2), {}};
        for (int column = 3; column < rows.columnCount(); ++column) {
            // Value columns are floating-point numbers; the engine may hand a whole one back as an integer.
            const QVariant value = rows.value(column);
            row.values << (value.isNull() ? value : QVariant(value.toDouble()));
        }
        result << row;
    }
    return result;
}

class DocumentBuilder
{
public:
    explicit DocumentBuilder(data::Connection& db)
        : m_db(db)
        , m_columns(data::TableColumns::read(db, QStringLiteral("T_INSTITUTION")))
    {
    }

    QByteArray build(const QString& name, const std::optional<QString>& serviceHash,
                     const QList<Institution>& institutions, const QList<qlonglong>& withData, const QDateTime& now)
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
        for (const qlonglong id : withData)
            writeSections(layout, id);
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

    void writeSections(const FormLayout& layout, qlonglong organisationId)
    {
        const QList<DataRow> rows = readRows(m_db, organisationId);
        auto next = rows.cbegin();
        m_xml.begin(QStringLiteral("Sections"));
        m_xml.attribute(QStringLiteral("INSTITUTION_ID"), organisationId);
        for (const int section : layout.sections) {
            // Rows of sections that the template does not have are not part of the report.
            while (next != rows.cend() && next->section < section)
                ++next;
            m_xml.begin(QStringLiteral("Section"));
            m_xml.attribute(QStringLiteral("ID"), section);
            for (; next != rows.cend() && next->section == section; ++next) {
                m_xml.begin(QStringLiteral("Row"));
                m_xml.attribute(QStringLiteral("ID"), next->row);
                m_xml.attribute(QStringLiteral("DIC_VAL"), next->kind);
                for (const int column : layout.valueColumns.value(section)) {
                    m_xml.begin(QStringLiteral("Column"));
                    m_xml.attribute(QStringLiteral("Field"), ColumnFields[column]);
                    m_xml.text(next->values[column]);
                    m_xml.end();
                }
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
                          const QDateTime& now)
{
    const QList<qlonglong> withData = data::organisationsWithData(db);
    QList<Institution> institutions;
    if (headWithoutData && !withData.contains(headId))
        institutions << Institution{headId, QString()};
    for (const qlonglong id : withData)
        institutions << Institution{id, data::dataHash(db, id, false)};
    return DocumentBuilder(db).build(name, data::dataHash(db, headId, true), institutions, withData, now);
}

QByteArray branchDocument(data::Connection& db, qlonglong organisationId, const QDateTime& now)
{
    QList<qlonglong> withData;
    if (control::hasControlData(db, organisationId))
        withData << organisationId;
    QList<Institution> institutions;
    for (const qlonglong id : withData)
        institutions << Institution{id, std::nullopt};
    return DocumentBuilder(db).build(BranchFileName, std::nullopt, institutions, withData, now);
}

OutputFile createOutputFile(data::Connection& db, const QString& folder, qlonglong headId, bool headWithoutData,
                            const QString& archivePassword, const QDateTime& now)
{
    requireArchivePassword(archivePassword);
    const QString name = outputFileName(db, headId, now.date());
    return writeArchive(folder, name, outputDocument(db, name, headId, headWithoutData, now), archivePassword);
}

OutputFile createBranchDataFile(data::Connection& db, const QString& folder, qlonglong organisationId,
                                const QString& archivePassword, const QDateTime& now)
{
    requireArchivePassword(archivePassword);
    return writeArchive(folder, BranchFileName, branchDocument(db, organisationId, now), archivePassword);
}

} // namespace zorv::output
