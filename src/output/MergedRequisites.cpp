/*
 * Combines an organisation's requisites from the database with those from a file and lists the
 * differences to show the user. Both sides are first brought into lists whose index i stands for
 * entry i of organisationFields(), one read from T_INSTITUTION and one converted to its column
 * types. The merge then walks the two in step, so that shared order must hold throughout.
 */
#include "output/MergedRequisites.h"

#include "data/TableColumns.h"
#include "requisites/RequisiteFields.h"

#include <QDate>
#include <QHash>

namespace zorv::output {

namespace {

using data::TableColumns;

// Only text can be blank: a string of spaces is empty, but the number 0 is a value and replaces
// the stored one.
bool isEmpty(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The database keeps dates as yyyy-MM-dd; the clerk reads them as the requisites dialog shows them.
QString requisiteText(const OrganisationField& field, const QVariant& value)
{
    if (isEmpty(value))
        return {};
    if (field.type == OrganisationField::Type::Date) {
        // Cutting to ten characters drops a time part, so "2024-03-05 00:00:00" becomes
        // 05.03.2024. Text that does not parse as a date is shown unchanged.
        const QDate date = QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            return date.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return value.toString();
}

bool isKey(const QString& field)
{
    return field == QLatin1String("ID") || field == QLatin1String("PARENT_ID");
}

TableColumns::Column columnOf(const TableColumns& table, const QString& field)
{
    const std::optional<TableColumns::Column> column = table.find(field);
    if (!column)
        throw platform::Error(QStringLiteral("В таблице T_INSTITUTION нет поля ") + field);
    return *column;
}

} // namespace

MergedRequisites mergeRequisites(const QVariantList& stored, const QVariantList& incoming)
{
    const QList<OrganisationField>& fields = organisationFields();
    MergedRequisites merged;
    merged.values.resize(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        // The keys stay null in the result but keep their places, so the later indexes still match
        // the fields.
        if (isKey(fields[i].name))
            continue;
        const QVariant now = stored.value(i);
        const QVariant file = incoming.value(i);
        if (isEmpty(file)) {
            // A blank stored text is normalised to null here, and no change is recorded.
            merged.values[i] = isEmpty(now) ? QVariant() : now;
            continue;
        }
        merged.values[i] = file;
        const QString nowText = requisiteText(fields[i], now);
        const QString fileText = requisiteText(fields[i], file);
        // Values are compared as displayed, so the number 5 and the text "5" do not count as a
        // change, while a trailing space does. An empty stored value gives a change with an empty
        // old text.
        if (nowText != fileText)
            merged.changes.append({fields[i].name, requisiteCaption(fields[i].name), nowText, fileText});
    }
    return merged;
}

QVariantList storedRequisites(data::Connection& db, qlonglong organisationId)
{
    const TableColumns table = TableColumns::read(db, QStringLiteral("T_INSTITUTION"));
    const QList<OrganisationField>& fields = organisationFields();
    QStringList names;
    // The columns are selected in field order, which lets the loop below use i for both the query
    // and the result.
    for (const OrganisationField& field : fields)
        names << QLatin1Char('[') + columnOf(table, field.name).name + QLatin1Char(']');
    data::Statement query = db.prepare(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM T_INSTITUTION WHERE ID = ?"));
    query.bindAll({organisationId});
    QVariantList values(fields.size());
    if (!query.next())
        return values;
    for (int i = 0; i < fields.size(); ++i) {
        if (!query.isNull(i))
            values[i] = query.value(i);
    }
    return values;
}

QVariantList fileRequisites(data::Connection& db, const FileOrganisation& organisation)
{
    const TableColumns table = TableColumns::read(db, QStringLiteral("T_INSTITUTION"));
    const QList<OrganisationField>& fields = organisationFields();
    QVariantList values(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        // Looked up before the null test, so a field the table lacks throws even when the file
        // gives no value for it.
        const TableColumns::Column column = columnOf(table, fields[i].name);
        const QVariant value = organisation.values.value(i);
        if (value.isNull())
            continue;
        // Texts stay exactly as the file gives them; a code kept as text in the file but as a number in the
        // database must be a whole number.
        if (column.type == TableColumns::Type::Text) {
            TableColumns::checkText(column, value.toString());
            values[i] = value;
        } else {
            // A date is spelled out as dd.MM.yyyy for fromText(), since QVariant's own conversion
            // would give yyyy-MM-dd.
            const QString text = value.typeId() == QMetaType::QDate
                                     ? value.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                     : value.toString();
            values[i] = TableColumns::fromText(column, text);
        }
    }
    return values;
}

QString requisiteCaption(const QString& field)
{
    if (const requisites::RequisiteField* edited = requisites::findRequisiteField(field))
        return edited->caption;
    // The requisites the dialog does not edit.
    static const QHash<QString, QString> others{
        {QStringLiteral("TER"), QStringLiteral("Код территории")},
        {QStringLiteral("Bookkeeper_Fio"), QStringLiteral("Главный бухгалтер")},
        {QStringLiteral("STATUS_OU"), QStringLiteral("Статус организации")},
        {QStringLiteral("OKIN"), QStringLiteral("Код по ОКИН")},
        {QStringLiteral("ORG_TYPE"), QStringLiteral("Тип организации")},
    };
    // A field with no caption in either place is shown under its own name.
    return others.value(field, field);
}

} // namespace zorv::output
