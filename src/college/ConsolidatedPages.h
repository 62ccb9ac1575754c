#pragma once

#include "college/ConsolidatedBuildingsModel.h"
#include "college/ConsolidatedSectionModel.h"
#include "college/ConsolidatedSheets.h"

#include <memory>
#include <optional>
#include <vector>

namespace zorv::college {

// One section of the college's summed figures, ready to show or print: the template's layout with the
// summed grids, or for the buildings section the list of every organisation's buildings.
struct ConsolidatedPage
{
    entry::SectionTemplate layout; // for the buildings: short name, caption and unit only
    std::unique_ptr<ConsolidatedSectionModel> main;
    std::unique_ptr<ConsolidatedSectionModel> appendix;
    std::unique_ptr<ConsolidatedBuildingsModel> buildings;

    int section() const { return layout.section; }
    // "1.3. Caption", as the section page's title.
    QString title() const;
    Sheet sheet() const;
};

// The pictures the summed grids show each value column through, by section and row: a section's second grid
// has pictures of its own.
class SummedPictures
{
public:
    static SummedPictures read(data::Connection& db, int formId);
    // The picture of value column GRn of a row; empty where no grid shows it.
    QString of(int section, int row, int valueColumn) const;

private:
    struct Grid
    {
        int section = 0;
        entry::RowRange rows;
        QHash<int, QString> pictures; // by n of GRn
    };
    QList<Grid> m_grids;
};

// The sections of the form in order (or only `section`), summed over head organisation headId and its
// branches, read with one reading of the values.
std::vector<ConsolidatedPage> readConsolidatedPages(data::Connection& db, qlonglong headId, int formId,
                                                    std::optional<int> section = {});

} // namespace zorv::college
