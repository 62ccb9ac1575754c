/*
 * Reads the whole XML list and the table's columns first, then turns each organisation into one
 * INSERT built from two parallel lists, the columns and their values. The commit comes after the
 * last organisation, so every check that throws does so before it.
 */
#include "app/OrganisationList.h"

#include "data/DbError.h"
#include "data/TableColumns.h"
#include "data/Transaction.h"
#include "platform/XmlTree.h"

#include <algorithm>

namespace zorv::app {

using data::DbError;
using data::TableColumns;

int loadOrganisationList(data::Connection& connection, const QString& xmlPath)
{
    const XmlElement list = readXmlFile(xmlPath);
    const XmlElement* first = list.child(QStringLiteral("Institution"));
    // With 5 fields in the first Institution, an organisation with 7 has its last two ignored and
    // one with 3 is read to its end. Without an Institution the count is 0, and the first
    // organisation is refused for having no filled field.
    const qsizetype fieldCount = first ? first->children.size() : 0;
    const TableColumns columns = TableColumns::read(connection, QStringLiteral("T_INSTITUTION"));

    data::Transaction transaction(connection);
    for (qsizetype number = 1; number <= list.children.size(); ++number) {
        const XmlElement& organisation = list.children[number - 1];
        QList<TableColumns::Column> set;
        QVariantList values;
        for (qsizetype i = 0; i < fieldCount && i < organisation.children.size(); ++i) {
            const XmlElement& field = organisation.children[i];
            if (!field.children.isEmpty())
                throw DbError(QStringLiteral("элемент %1 содержит вложенные элементы").arg(field.name));
            const std::optional<TableColumns::Column> column = columns.find(field.name);
            if (!column)
                throw DbError(QStringLiteral("в таблице T_INSTITUTION нет поля %1").arg(field.name));
            const QVariant value = TableColumns::fromText(*column, field.text);
            // A null value leaves its column out of the INSERT, and a null repeat of a field does
            // not replace the earlier value.
            if (value.isNull())
                continue;
            // A field named twice takes its last value.
            const qsizetype known =
                std::find_if(set.cbegin(), set.cend(),
                             [&](const TableColumns::Column& c) { return c.name == column->name; }) -
                set.cbegin();
            // With ID and NAME collected, a second NAME gives 1 and overwrites values[1]; a new
            // column gives 2, the size, and is appended. Both lists must grow together, because
            // the values are bound by position.
            if (known < set.size()) {
                values[known] = value;
            } else {
                set.append(*column);
                values.append(value);
            }
        }
        if (set.isEmpty())
            throw DbError(QStringLiteral("у организации %1 не заполнено ни одно поле").arg(organisation.name));
        // Without its own ID the database would number the organisation itself, and the branches that
        // name it as PARENT_ID would lose their head.
        const auto isId = [](const TableColumns::Column& c) {
            return c.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
        };
        if (std::none_of(set.cbegin(), set.cend(), isId))
            throw DbError(
                QStringLiteral("у организации %1 (№ %2 в списке) не указан ID").arg(organisation.name).arg(number));
        connection.exec(columns.insertSql(set), values);
    }
    transaction.commit();
    return static_cast<int>(list.children.size());
}

} // namespace zorv::app
