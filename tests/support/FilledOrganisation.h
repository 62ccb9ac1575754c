#pragma once

#include "data/Connection.h"

#include <QString>

#include <vector>

namespace zorv::test {

// Requisite codes that pass the code checks, and regions on either side of the requisite-check limit.
namespace validCodes {
inline const QString INN = QStringLiteral("4391500084");
inline const QString KPP = QStringLiteral("439101001");
inline const QString OKPO = QStringLiteral("12345678");
inline const QString OGRN = QStringLiteral("4803278022653");
} // namespace validCodes
inline const QString RegionCheckedTer = QStringLiteral("01000");   // SortingAZ 1
inline const QString RegionUncheckedTer = QStringLiteral("00417"); // SortingAZ 100

// One T_DATA row of form 447: values of GR3 onwards, the rest 0. dicVal is the building kind in section 1.2.
struct FormRow
{
    int section = 0;
    int row = 0;
    std::vector<double> values;
    int dicVal = 0;
};

// An organisation with valid requisite codes in a region whose codes are checked. parentId = id makes it a
// head organisation.
void insertOrganisation(data::Connection& connection, qlonglong id, qlonglong parentId,
                        const QString& ter = RegionCheckedTer);

// Form 447 filled completely and consistently: every row of sections 1 to 17 present, every control rule
// passes, every cell that a zero-pairing rule looks at above zero. `buildings` buildings in section 1.2,
// teaching buildings and dormitories taking turns, building i of kind i/2 + 1.
std::vector<FormRow> consistentForm(int buildings = 2);

// Writes the rows of an organisation, replacing rows with the same key.
void writeRows(data::Connection& connection, qlonglong id, const std::vector<FormRow>& rows);

// insertOrganisation + writeRows(consistentForm(buildings)), adding building kinds the dictionary lacks.
void insertFilledOrganisation(data::Connection& connection, qlonglong id, qlonglong parentId, int buildings = 2);

// Changes one value of an existing row (Dic_Val 0, that is outside section 1.2).
void setValue(data::Connection& connection, qlonglong id, int section, int row, int column, double value);

} // namespace zorv::test
