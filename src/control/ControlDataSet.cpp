#include "control/ControlDataSet.h"

#include "data/Connection.h"
#include "platform/Error.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace zorv::control {

namespace {

constexpr int FirstColumn = 3;
constexpr int LastColumn = 13;
constexpr int BuildingsSection = 2;

int rowKey(int section, int row)
{
    return section * 256 + row;
}

} // namespace

double ControlRecord::value(int column) const
{
    if (column < FirstColumn || column > LastColumn)
        throw Error(QStringLiteral("В правиле контроля нет графы %1").arg(column));
    return values[static_cast<std::size_t>(column - FirstColumn)];
}

QString ControlDataSet::sql()
{
    return QStringList{
        QStringLiteral("SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, TT.GR3, TT.GR4, TT.GR5, TT.GR6, TT.GR7, TT.GR8, "
                       "TT.GR9, TT.GR10, TT.GR11, TT.GR12, TT.GR13"),
        QStringLiteral("FROM (SELECT ID, ID_FORM, 0 AS Empty,ID_SECTION,ID_ROW,GR3,GR4,GR5,GR6,GR7,GR8,GR9,GR10,GR11,"
                       "GR12,GR13 FROM T_DATA WHERE ID_SECTION<>2"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, T_DIC_Building.Name AS Empty, "
                       "T_DATA.ID_SECTION AS ID_SECTION, T_DATA.ID_ROW AS ID_ROW, T_DATA.GR3, T_DATA.GR4, "
                       "T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, "),
        QStringLiteral("T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13"),
        QStringLiteral("FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE "
                       "ID_SECTION=2) AS TT"),
        QStringLiteral("WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM"),
        QStringLiteral("ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;"),
    }
        .join(QLatin1Char('\n'));
}

ControlDataSet ControlDataSet::read(data::Connection& connection, qlonglong organisationId, int formId)
{
    ControlDataSet set;
    data::Statement query = connection.prepare(sql());
    query.bindAll({organisationId, formId});
    while (query.next()) {
        ControlRecord record;
        record.section = query.value(1).toInt();
        record.row = query.value(2).toInt();
        if (record.section == BuildingsSection)
            record.kind = query.value(0).toString();
        for (int column = FirstColumn; column <= LastColumn; ++column)
            record.values[static_cast<std::size_t>(column - FirstColumn)] = query.value(column).toDouble();
        set.add(std::move(record));
    }
    return set;
}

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
    const int key = rowKey(record.section, record.row);
    if (!m_firstOfRow.contains(key))
        m_firstOfRow.insert(key, static_cast<int>(m_records.size()));
    m_records.push_back(std::move(record));
}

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
