#pragma once

#include "control/ProtocolTable.h"

#include <vector>

namespace zorv::control {

class ControlDataSet;

// Runs the control formulas of one section of form 447 (ID_SECTION 1 to 17; any other number gives nothing)
// over the organisation's control data set: one protocol row for every rule instance that fails, in the order
// the rules run. organisationId and formId are written into the rows; headOrganisation selects the rules of
// section 3.5 that differ for a head organisation and a branch.
std::vector<ProtocolRow> checkSection(const ControlDataSet& data, qlonglong organisationId, int formId, int section,
                                      bool headOrganisation);

} // namespace zorv::control
