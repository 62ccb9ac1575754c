#pragma once

#include "data/ValueColumns.h"

#include <QList>

#include <array>
#include <optional>

namespace zorv::data {
class Connection;
}

namespace zorv::college {

// A row of the college's summed figures as a list gives it: its key and a number per value column, each sum
// rounded to the decimals its grid shows, none for a code cell (codes are not added up).
struct SummedLine
{
    int section = 0;
    int row = 0;
    qlonglong dicVal = 0;
    std::array<std::optional<double>, data::ValueColumnCount> values{};
};

// Every summed row of head organisation headId and its branches by section, row and Dic_Val; the buildings
// section lists every organisation's buildings as they stand (Dic_Val their kind), in its place among the
// sections.
QList<SummedLine> summedLines(data::Connection& db, qlonglong headId, int formId);

} // namespace zorv::college
