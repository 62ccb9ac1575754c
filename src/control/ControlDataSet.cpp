/*
 * Loads the value records of one organisation and form into memory, from the database or from
 * records handed in, and keeps them ordered by section, row and building kind. Both ways end in
 * add(), which appends a record and in the same step updates the index of first records, the
 * filled sections and the two sign flags. Records must reach add() already in order, because
 * find() answers with the first one added for a row. Once built, the set is only read: find() goes
 * through the hash, recordsOf() through a pass over the records.
 */
#include "control/ControlDataSet.h"

#include "data/Connection.h"
#include "data/FilledRows.h"
#include "data/ValueColumns.h"
#include "data/ValueRows.h"
#include "platform/Error.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace zorv::control {

namespace {

using data::BuildingsSection;
using data::FirstValueColumn;
using data::LastValueColumn;

// Keys are distinct as long as rows stay within 0 to 255: section 2, row 5 gives 2 * 256 + 5 =
// 517, and section 3 starts at 768.
int rowKey(int section, int row)
{
    return section * 256 + row;
}

} // namespace

double ControlRecord::value(int column) const
{
    // The range is checked before the subtraction below, as a column under the first one would
    // turn into a huge unsigned index.
    if (column < FirstValueColumn || column > LastValueColumn)
        throw platform::Error(QStringLiteral("В правиле контроля нет графы %1").arg(column));
    return values[static_cast<std::size_t>(column - FirstValueColumn)];
}

// The two halves of the union split T_DATA by section, so no record falls into both. Outside the
// buildings Empty is the constant 0, so it affects the order only among building records of one
// row.
QString ControlDataSet::sql()
{
    const QString buildings = QString::number(BuildingsSection);
    return QStringList{
        QStringLiteral("SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, ") + data::valueColumnList(u"TT.%1"),
        QStringLiteral("FROM (SELECT ID, ID_FORM, 0 AS Empty,ID_SECTION,ID_ROW,") + data::valueColumnList(u"%1", u",") +
            QStringLiteral(" FROM T_DATA WHERE ID_SECTION<>") + buildings,
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, T_DIC_Building.Name AS Empty, "
                       "T_DATA.ID_SECTION AS ID_SECTION, T_DATA.ID_ROW AS ID_ROW, ") +
            data::valueColumnList(u"T_DATA.%1"),
        QStringLiteral("FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE "
                       "ID_SECTION=") +
            buildings + QStringLiteral(") AS TT"),
        QStringLiteral("WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM"),
        QStringLiteral("ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;"),
    }
        .join(QLatin1Char('\n'));
}

// The section test stands in the join condition, not in WHERE, so rows of other sections stay in
// the result with a null name. A building whose kind has no dictionary entry also gets a null name
// and is dropped in the loop.
ControlDataSet ControlDataSet::read(data::Connection& connection, qlonglong organisationId, int formId)
{
    // The rows of sql() read in the order of the table's key, which needs no sorting by the engine: outside the
    // buildings that is the set's order already (the kind column is 0 there), and the buildings, put in the
    // order of their kind's name here, are few. Names compare as the engine compares texts, byte for byte.
    static const QString text = QStringLiteral("SELECT D.ID_SECTION, D.ID_ROW, B.Name, ") +
                                data::valueColumnList(u"D.%1") +
                                QStringLiteral(" FROM T_DATA AS D LEFT JOIN T_DIC_Building AS B ON D.ID_SECTION = ") +
                                QString::number(BuildingsSection) +
                                QStringLiteral(" AND B.ID_DIC = D.Dic_Val WHERE D.ID = ? AND D.ID_FORM = ? ORDER BY ") +
                                data::valueRowPlace(u"D.%1");
    data::Statement query = connection.prepare(text);
    query.bindAll({organisationId, formId});
    std::vector<ControlRecord> records;
    std::vector<std::pair<QByteArray, ControlRecord>> buildings;
    while (query.next()) {
        // A value cell that yields no number is stored as 0, so the set does not tell an empty
        // cell from a zero.
        ControlRecord record;
        record.section = query.value(0).toInt();
        record.row = query.value(1).toInt();
        // The value columns follow the three columns ID_SECTION, ID_ROW and the kind's name.
        for (int i = 0; i < data::ValueColumnCount; ++i)
            record.values[static_cast<std::size_t>(i)] = query.number(3 + i).value_or(0);
        if (record.section != BuildingsSection) {
            records.push_back(std::move(record));
        } else if (!query.isNull(2)) { // a building of a kind the dictionary lacks is left out
            record.kind = query.value(2).toString();
            // toUtf8() runs before the call and the record is moved only inside it, so the key is
            // made from a kind that is still whole.
            buildings.emplace_back(record.kind.toUtf8(), std::move(record));
        }
    }
    // Section is not compared, as all these records share it. Row 2 "А", row 1 "Б", row 1 "А"
    // become row 1 "А", row 1 "Б", row 2 "А".
    std::stable_sort(buildings.begin(), buildings.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second.row, a.first) < std::tie(b.second.row, b.first);
    });
    // The buildings are not in this list, so the first higher section marks the place where they
    // belong. This relies on the query returning sections in ascending order; with no higher
    // section the buildings go last.
    const auto afterBuildings =
        std::ranges::find_if(records, [](const ControlRecord& record) { return record.section > BuildingsSection; });
    ControlDataSet set;
    for (auto record = records.begin(); record != afterBuildings; ++record)
        set.add(std::move(*record));
    for (auto& building : buildings)
        set.add(std::move(building.second));
    for (auto record = afterBuildings; record != records.end(); ++record)
        set.add(std::move(*record));
    return set;
}

// Unlike read(), this keeps every record it is given, including buildings without a kind name.
ControlDataSet ControlDataSet::fromRecords(std::vector<ControlRecord> records)
{
    std::stable_sort(records.begin(), records.end(), [](const ControlRecord& a, const ControlRecord& b) {
        return std::tie(a.section, a.row, a.kind) < std::tie(b.section, b.row, b.kind);
    });
    ControlDataSet set;
    for (ControlRecord& record : records)
        set.add(std::move(record));
    return set;
}

void ControlDataSet::add(ControlRecord record)
{
    // isFilledRow() is called with optional values, hence the copy of the plain doubles.
    std::array<std::optional<double>, data::ValueColumnCount> values;
    std::copy(record.values.begin(), record.values.end(), values.begin());
    for (const double value : record.values) {
        m_hasPositive = m_hasPositive || value > 0;
        m_hasNegative = m_hasNegative || value < 0;
    }
    // std::bitset::set throws for a position out of range, so a section outside 0 to 255 is kept
    // as a record but not marked as filled.
    if (data::isFilledRow(values) && record.section >= 0 && record.section < int(m_filledSections.size()))
        m_filledSections.set(static_cast<std::size_t>(record.section));
    const int key = rowKey(record.section, record.row);
    // Only the first record of a row is indexed; later buildings of the same row are reached
    // through recordsOf(). The size before push_back is the index this record is about to get.
    if (!m_firstOfRow.contains(key))
        m_firstOfRow.insert(key, static_cast<int>(m_records.size()));
    m_records.push_back(std::move(record));
}

// The pointer leads into m_records, so the set must outlive it; the same holds for the pointers
// from recordsOf().
const ControlRecord* ControlDataSet::find(int section, int row) const
{
    const auto found = m_firstOfRow.constFind(rowKey(section, row));
    return found == m_firstOfRow.cend() ? nullptr : &m_records[static_cast<std::size_t>(*found)];
}

std::vector<const ControlRecord*> ControlDataSet::recordsOf(int section) const
{
    std::vector<const ControlRecord*> result;
    for (const ControlRecord& record : m_records) {
        if (record.section == section)
            result.push_back(&record);
    }
    return result;
}

} // namespace zorv::control
