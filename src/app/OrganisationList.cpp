/*
 * Fills T_INSTITUTION from an XML list inside one transaction. Each child of the root becomes one
 * INSERT of its non-null fields, while its ID and PARENT_ID are kept aside. Once all rows are in,
 * the links between branches and heads are checked on those kept values, and only then is the
 * transaction committed. Errors gain context on the way out: first the organisation, then the path
 * of the list.
 */
#include "app/OrganisationList.h"

#include "data/DbError.h"
#include "data/TableColumns.h"
#include "data/Transaction.h"
#include "platform/XmlTree.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace zorv::app {

using data::DbError;
using data::TableColumns;
using platform::XmlElement;

namespace {

// An organisation as the clerk finds it in the list: its place, its name and its ID, as far as it has them.
QString describe(const XmlElement& organisation, qsizetype number)
{
    // The second entry with NAME Колледж and ID 7 reads "организация № 2 в списке «Колледж» (ID
    // 7)"; a missing or blank part is left out.
    QString text = QStringLiteral("организация № %1 в списке").arg(number);
    const XmlElement* name = organisation.child(QStringLiteral("NAME"));
    if (name && !name->text.trimmed().isEmpty())
        text += QStringLiteral(" «%1»").arg(name->text.trimmed());
    const XmlElement* id = organisation.child(QStringLiteral("ID"));
    if (id && !id->text.trimmed().isEmpty())
        text += QStringLiteral(" (ID %1)").arg(id->text.trimmed());
    return text;
}

// What the link check needs of a row already inserted; parentId is null when the entry gave no
// PARENT_ID value.
struct Listed
{
    QString description;
    QVariant id;
    QVariant parentId;
};

// Every organisation is a head organisation of a non-negative ID or a branch of a head organisation the list
// holds: the window, the control and the output file take the organisations by these links.
void requireHeadsOfBranches(const QList<Listed>& listed)
{
    // Heads are collected in a pass of their own because a branch may stand before its head: with
    // 5 under 7 listed first and 7 under 7 second, 7 is already known when 5 is checked.
    QSet<qlonglong> heads;
    for (const Listed& organisation : listed) {
        // The null test matters for ID 0: a null PARENT_ID also converts to 0 and would make that
        // entry a head.
        if (!organisation.parentId.isNull() && organisation.id.toLongLong() == organisation.parentId.toLongLong()) {
            if (organisation.id.toLongLong() < 0)
                throw DbError(
                    QStringLiteral("%1: у головной организации отрицательный ID").arg(organisation.description));
            heads.insert(organisation.id.toLongLong());
        }
    }
    for (const Listed& organisation : listed) {
        if (organisation.parentId.isNull())
            throw DbError(QStringLiteral("%1: не указан PARENT_ID").arg(organisation.description));
        // A head finds itself here. A branch placed under another branch is refused, as only heads
        // are in the set.
        if (!heads.contains(organisation.parentId.toLongLong()))
            throw DbError(QStringLiteral("%1: головной организации с ID %2 в списке нет")
                              .arg(organisation.description)
                              .arg(organisation.parentId.toLongLong()));
    }
}

int loadList(data::Connection& connection, const QString& xmlPath)
{
    const XmlElement list = platform::readXmlFile(xmlPath);
    const XmlElement* first = list.child(QStringLiteral("Institution"));
    // The first Institution element sets how many fields are read from every entry: if it has 5,
    // the sixth field of a later entry is ignored.
    const qsizetype fieldCount = first ? first->children.size() : 0;
    const TableColumns columns = TableColumns::read(connection, QStringLiteral("T_INSTITUTION"));
    const auto named = [](const char* name) {
        return [name](const TableColumns::Column& c) {
            return c.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
    };

    data::Transaction transaction(connection);
    QList<Listed> listed;
    for (qsizetype number = 1; number <= list.children.size(); ++number) {
        const XmlElement& organisation = list.children[number - 1];
        const QString description = describe(organisation, number);
        QList<TableColumns::Column> set;
        QVariantList values;
        try {
            for (qsizetype i = 0; i < fieldCount && i < organisation.children.size(); ++i) {
                const XmlElement& field = organisation.children[i];
                if (!field.children.isEmpty())
                    throw DbError(QStringLiteral("элемент %1 содержит вложенные элементы").arg(field.name));
                const std::optional<TableColumns::Column> column = columns.find(field.name);
                if (!column)
                    throw DbError(QStringLiteral("в таблице T_INSTITUTION нет поля %1").arg(field.name));
                const QVariant value = TableColumns::fromText(*column, field.text);
                // A null value keeps the column out of the INSERT, and a repeated field that is
                // null leaves the earlier value standing.
                if (value.isNull())
                    continue;
                // A field named twice takes its last value.
                const qsizetype known =
                    std::find_if(set.cbegin(), set.cend(),
                                 [&](const TableColumns::Column& c) { return c.name == column->name; }) -
                    set.cbegin();
                // An index equal to the size means not found. set and values grow together, so one
                // index serves both.
                if (known < set.size()) {
                    values[known] = value;
                } else {
                    set.append(*column);
                    values.append(value);
                }
            }
            if (set.isEmpty())
                throw DbError(QStringLiteral("не заполнено ни одно поле"));
            // Without its own ID the database would number the organisation itself, and the branches that
            // name it as PARENT_ID would lose their head.
            const qsizetype id = std::find_if(set.cbegin(), set.cend(), named("ID")) - set.cbegin();
            if (id == set.size())
                throw DbError(QStringLiteral("не указан ID"));
            // A missing PARENT_ID is only recorded as null here; the link check refuses it after
            // the loop.
            const qsizetype parent = std::find_if(set.cbegin(), set.cend(), named("PARENT_ID")) - set.cbegin();
            listed.append({description, values[id], parent < set.size() ? values[parent] : QVariant()});
            connection.exec(columns.insertSql(set), values);
        } catch (const platform::Error& error) {
            throw DbError(description + QStringLiteral(": ") + error.message());
        }
    }
    // Stands outside the loop's try because its messages already carry the description of the
    // entry.
    requireHeadsOfBranches(listed);
    transaction.commit();
    return static_cast<int>(list.children.size());
}

} // namespace

int loadOrganisationList(data::Connection& connection, const QString& xmlPath)
{
    try {
        return loadList(connection, xmlPath);
    } catch (const platform::Error& error) {
        throw DbError(QStringLiteral("список организаций %1: %2")
                          .arg(QDir::toNativeSeparators(QFileInfo(xmlPath).absoluteFilePath()), error.message()));
    }
}

} // namespace zorv::app
