#pragma once

#include "data/Connection.h"

namespace zorv::entry {

// Writes the value column n (GRn) of the organisation's T_DATA row (section, ID_ROW, Dic_Val); the number of rows
// changed, 0 when the row is gone.
int updateStoredValue(data::Connection& db, qlonglong organisation, int formId, int section, int rowNumber,
                      qlonglong dicVal, int valueColumn, double value);

} // namespace zorv::entry
