#pragma once

#include "data/Connection.h"
#include "data/ValueColumns.h"
#include "data/ValueRowRules.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The rows of values of the form, T_DATA. A row is keyed by ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val: its
// organisation, the form, and its place in the form (section, row and, in the buildings section, the building
// kind). The statements that read rows whole or write them are built here from one column list, each text once,
// so that the connection keeps it compiled; shaped readers (the output document, the control's data set) take
// the key and its order from here.
namespace zorv::data {

// The key's columns in order, each as the pattern gives it, joined by the separator (as valueColumnList does:
// "D.%1").
QString valueRowKey(QStringView pattern = u"%1", QStringView separator = u", ");
// The row's place in the form, the key's last three columns: in this order an organisation's rows are read.
QString valueRowPlace(QStringView pattern = u"%1", QStringView separator = u", ");

using RowValues = std::array<double, ValueColumnCount>;

struct ValueRow
{
    int section = 0;
    int row = 0;
    qlonglong kind = 0; // Dic_Val: the building kind, 0 outside the buildings section
    RowValues values{};
};

// Why the row cannot be stored, in the clerk's words: its building kind's refusal, or the first value column's
// name and its value's refusal ("GR5: …"); nothing when every installation can carry it.
std::optional<QString> rowRefusal(const ValueRow& row, const BuildingKinds& kinds);

// The columns of the statements that read rows whole: the organisation, the row's place, the value columns.
namespace rowColumn {
inline constexpr int Organisation = 0;
inline constexpr int Section = 1;
inline constexpr int Row = 2;
inline constexpr int Kind = 3;
inline constexpr int FirstValue = 4;
} // namespace rowColumn

// An organisation's rows of the form in key order; of one section only when it is given.
Statement readOrganisationRows(Connection& db, qlonglong organisation, int formId, std::optional<int> section = {});
// The rows of a head organisation (its ID its own PARENT_ID) and of its branches (PARENT_ID the head), of one
// section only when it is given, in no particular order. The organisations are named by their head, never one
// parameter each: a college may have thousands.
Statement readFamilyRows(Connection& db, qlonglong headId, int formId, std::optional<int> section = {});
// The current row of such a statement.
ValueRow valueRowOf(const Statement& rows);

// Writes the value column n (GRn) of the organisation's row at the place; the number of rows changed, 0 when the
// row is gone.
int updateValue(Connection& db, qlonglong organisation, int formId, const ValueRow& place, int valueColumn,
                double value);

// Writes whole rows of one organisation's form, each checked by rowRefusal first.
class ValueRowWriter
{
public:
    // Insert refuses a row whose key is stored already (the engine's constraint); Replace writes over it.
    enum class Mode { Insert, Replace };

    ValueRowWriter(Connection& db, qlonglong organisation, int formId, Mode mode, BuildingKinds kinds);
    // Throws platform::Error naming the row's place and its refusal when it cannot be stored; writes nothing then.
    void write(const ValueRow& row);

private:
    Statement m_statement;
    qlonglong m_organisation;
    int m_formId;
    BuildingKinds m_kinds;
};

// Adds a building of the kind, its values 0, to the organisation's buildings row; the kind's refusal, with
// nothing added, when the dictionary has no such kind.
std::optional<QString> addBuilding(Connection& db, qlonglong organisation, int formId, int row, qlonglong kind,
                                   const BuildingKinds& kinds);
void deleteBuilding(Connection& db, qlonglong organisation, int formId, int row, qlonglong kind);

} // namespace zorv::data
