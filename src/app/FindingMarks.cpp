/*
 * Turns control findings into cell marks that carry the finding's name as their text, for one
 * section or for a single finding's first cell.
 */
#include "app/FindingMarks.h"

namespace zorv::app {

namespace {

entry::CellMark markOf(const control::FindingCell& cell, const QString& text)
{
    return {cell.row, cell.column, cell.building, text};
}

} // namespace

QList<entry::CellMark> marksOfSection(const std::vector<control::ProtocolRow>& findings, int section)
{
    QList<entry::CellMark> marks;
    // Marks keep the order of the findings and are not merged: two findings on one cell give two
    // marks.
    for (const control::ProtocolRow& finding : findings) {
        for (const control::FindingCell& cell : finding.cells) {
            if (cell.section == section)
                marks.append(markOf(cell, finding.name));
        }
    }
    return marks;
}

std::optional<FindingPlace> firstCellOf(const control::ProtocolRow& finding)
{
    if (finding.cells.empty())
        return std::nullopt;
    return FindingPlace{finding.cells.front().section, markOf(finding.cells.front(), finding.name)};
}

} // namespace zorv::app
