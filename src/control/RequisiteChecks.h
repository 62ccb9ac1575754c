#pragma once

#include "control/ProtocolTable.h"

#include <vector>

namespace zorv::data {
class Connection;
}

namespace zorv::control {

class ControlDataSet;

// The requisite code checks of one organisation: ИНН, КПП, ОКПО and ОГРН in this order, a protocol row with
// section 0 for each empty or invalid code. Only an organisation with data whose region sorts below 100 is
// checked (the requisite query); any other gets no rows.
std::vector<ProtocolRow> requisiteFindings(data::Connection& connection, qlonglong organisationId, int formId);
// The same for an organisation whose data set is read already. Whether it has data (the requisite query's summed
// values above 0) is told by the set when the set holds every row of the organisation and no value below zero:
// then the sum is above 0 exactly when one value is. Otherwise the engine sums as the requisite query does. This
// twin of the query's HAVING saves reading the rows a second time; a test holds the two together.
std::vector<ProtocolRow> requisiteFindings(data::Connection& connection, qlonglong organisationId, int formId,
                                           const ControlDataSet& data);

// The requisites column (INN, KPP, OKPO, OGRN) a finding of the requisite checks is about; empty for any other.
QString requisiteColumnOfCheck(const ProtocolRow& finding);

// The requisite query, its lines joined by line breaks; parameter :ID bound by position.
QString requisiteQuerySql();

} // namespace zorv::control
