#pragma once

#include "control/ProtocolTable.h"

#include <vector>

namespace zorv::control {

class ControlDataSet;

// The control formulas of one section of form 447 (ERR_Section, the ID_SECTION 1 to 17; any other number
// gives nothing) over the organisation's control data set: one protocol row for every rule instance that
// fails, in the order the rules run. err_ID and Form are written into the rows; headOrganisation selects the
// rules of section 3.5 that differ for a head organisation and a branch.
std::vector<ProtocolRow> Proverka(const ControlDataSet& data, qlonglong err_ID, int Form, int ERR_Section,
                                  bool headOrganisation);

} // namespace zorv::control
