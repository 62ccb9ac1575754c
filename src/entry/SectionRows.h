#pragma once

#include <QtGlobal>

namespace zorv::data {
class Connection;
}

namespace zorv::entry {

// Makes sure the organisation has its rows of values of the section: when Q_Count_Primary_Add finds rows
// missing, Q_Primary_Add appends them with every value 0. Both take their parameters as decimal texts.
void addSectionRows(data::Connection& db, qlonglong organisation, int formId, int section);

} // namespace zorv::entry
