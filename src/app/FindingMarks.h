#pragma once

#include "control/ProtocolTable.h"
#include "entry/CellMarks.h"

#include <optional>
#include <vector>

namespace zorv::app {

// The marks a section's cells carry for control findings: one per compared cell of that section, with the
// finding's text (its Name, as the protocol shows it).
QList<entry::CellMark> marksOfSection(const std::vector<control::ProtocolRow>& findings, int section);

// Where a finding leads the clerk: the first cell its rule compared, in its section.
struct FindingPlace
{
    int section = 0;
    entry::CellMark cell;
};
std::optional<FindingPlace> firstCellOf(const control::ProtocolRow& finding);

} // namespace zorv::app
