/*
 * Flattens the consolidation into a single list of lines, rounding each sum to the picture of its
 * cell. Summed rows and buildings are held apart in the consolidation, so the buildings are woven
 * in when the first row of a later section turns up.
 */
#include "college/SummedLines.h"

#include "college/ConsolidatedPages.h"
#include "college/Consolidation.h"
#include "entry/NumberPicture.h"

#include <algorithm>

namespace zorv::college {

QList<SummedLine> summedLines(data::Connection& db, qlonglong headId, int formId)
{
    const Consolidation consolidation = Consolidation::read(db, headId, formId);
    const SummedPictures pictures = SummedPictures::read(db, formId);
    QList<SummedLine> lines;
    bool buildingsListed = false;
    const auto listBuildings = [&] {
        for (const ConsolidatedBuilding& building : consolidation.buildings()) {
            SummedLine line{data::BuildingsSection, building.row, building.kind, {}};
            std::ranges::copy(building.values, line.values.begin());
            lines.append(line);
        }
        buildingsListed = true;
    };
    for (const ConsolidatedRow& row : consolidation.rows()) {
        // Summed rows never carry the buildings section itself, so the first greater section
        // number marks the place.
        if (!buildingsListed && row.section > data::BuildingsSection)
            listBuildings();
        SummedLine line{row.section, row.row, row.dicVal, {}};
        for (int i = 0; i < data::ValueColumnCount; ++i) {
            const ConsolidatedCell& cell = row.cells[i];
            if (!cell.codes) {
                const QString picture = pictures.of(row.section, row.row, data::FirstValueColumn + i);
                line.values[i] = entry::roundedToPicture(cell.sum, picture);
            }
        }
        lines.append(line);
    }
    // Covers a form without rows after the buildings section, or with no summed rows at all.
    if (!buildingsListed)
        listBuildings();
    return lines;
}

} // namespace zorv::college
