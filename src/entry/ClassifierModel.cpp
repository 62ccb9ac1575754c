/*
 * Feeds a table with the building kinds a saved query returns, orders them by Russian collation
 * and searches them by name. load replaces the list, sort changes the stored column and direction,
 * and both reorder the list through sortKinds. A model row is thus only a place in the current
 * order; a kind is recognised across a sort by its id.
 */
#include "entry/ClassifierModel.h"

#include "data/Connection.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace zorv::entry {

QString classifierCaption(int buildingRow)
{
    return buildingRow == 2 ? QStringLiteral("Общежития") : QStringLiteral("Учебно-лабораторные здания (корпуса)");
}

ClassifierModel::ClassifierModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ClassifierModel::load(data::Connection& db, qlonglong organisation, int formId, int buildingRow)
{
    // The kinds are read in full before the reset begins, so a query that throws leaves the
    // earlier list shown.
    QList<Kind> kinds;
    data::Statement query =
        db.openSavedQuery(QStringLiteral("Q_DIC_Building_UP"), {organisation, formId, 2, buildingRow});
    const int id = query.columnIndex(QStringLiteral("ID_DIC"));
    const int code = query.columnIndex(QStringLiteral("KOD"));
    const int name = query.columnIndex(QStringLiteral("NAME"));
    while (query.next())
        kinds.append({query.value(id).toInt(), query.value(code), query.value(name).toString()});

    beginResetModel();
    m_buildingRow = buildingRow;
    m_kinds = kinds;
    sortKinds();
    endResetModel();
    // The Name column's title depends on the buildings row, so the header is announced as changed
    // too.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int ClassifierModel::findName(const QString& text, int from) const
{
    const int n = static_cast<int>(m_kinds.size());
    if (text.isEmpty() || n == 0)
        return -1;
    for (int i = 0; i < n; ++i) {
        // The remainder makes the search wrap: with 5 rows and `from` 3 the order is 3, 4, 0, 1,
        // 2. A `from` of 5, one past the last row, starts at 0 again, and a negative one counts as
        // 0.
        const int row = (std::max(from, 0) + i) % n;
        if (m_kinds[row].name.contains(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

int ClassifierModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_kinds.size());
}

int ClassifierModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ClassifierModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return {};
    const Kind& kind = m_kinds[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == Kod ? kind.code : QVariant(kind.name);
    return {};
}

QVariant ClassifierModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return section == Kod ? QStringLiteral("Код") : classifierCaption(m_buildingRow);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section == Name)
        return QVariant::fromValue(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ClassifierModel::sort(int column, Qt::SortOrder order)
{
    if (column != Kod && column != Name)
        return;
    // This signal has to come before the persistent indexes are read, because views and proxies
    // may create such indexes in response to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> idsBefore;
    // The ids are noted before sorting, since afterwards the old row numbers point to other kinds.
    for (const QModelIndex& index : before)
        idsBefore.append(m_kinds[index.row()].id);
    m_sortColumn = column;
    m_sortOrder = order;
    sortKinds();
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
        // Sorting only reorders the list, so each noted id is still present and the search finds a
        // row.
        const auto found =
            std::find_if(m_kinds.cbegin(), m_kinds.cend(), [&](const Kind& kind) { return kind.id == idsBefore[i]; });
        after.append(index(static_cast<int>(found - m_kinds.cbegin()), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ClassifierModel::sortKinds()
{
    // Until a column has been chosen the kinds stay in the order the query gave.
    if (m_sortColumn < 0)
        return;
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    // Numeric mode compares runs of digits as numbers, so "2" comes before "10".
    collator.setNumericMode(true);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_kinds.begin(), m_kinds.end(), [&](const Kind& a, const Kind& b) {
        const int order = m_sortColumn == Kod ? collator.compare(a.code.toString(), b.code.toString())
                                              : collator.compare(a.name, b.name);
        // Descending order swaps the comparison instead of reversing the list, so kinds that
        // compare equal keep their relative order in both directions.
        return descending ? order > 0 : order < 0;
    });
}

} // namespace zorv::entry
