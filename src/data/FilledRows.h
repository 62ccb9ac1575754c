#pragma once

#include "data/Connection.h"
#include "data/ValueColumns.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace zorv::data {

// A T_DATA row counts as filled when the sum of its value columns is positive. The control's data-presence
// test, the output file, its readiness checks, the data hash, the branch merge and the printed form all select
// rows by this condition. `alias` is the table's alias in the query.
QString filledRowCondition(const QString& alias = {});

// The same condition on a row's values as read (nothing for NULL), for a reader that has them at hand: the
// values added in column order in double arithmetic, as the engine adds the value columns of that type, a NULL
// making the sum NULL and so the row not filled.
bool isFilledRow(std::span<const std::optional<double>, ValueColumnCount> values);

// The same condition over a group of rows, for a HAVING clause: the sum of their value columns is positive.
QString filledGroupCondition(const QString& alias = {});

// The organisations that have a T_INSTITUTION row and at least one filled row of the form, by ascending ID.
QList<qlonglong> organisationsWithData(data::Connection& db);

// The sections in which the organisation has a filled row of the form, ascending.
QList<int> filledSections(Connection& db, qlonglong organisation, int formId);
// The organisation's values of the form other than 0.
qlonglong nonZeroValueCount(Connection& db, qlonglong organisation, int formId);

// Of every form: whether the organisation has a filled row; how many rows it has; whether its values, all rows
// summed, are positive (filledGroupCondition).
bool hasFilledRow(Connection& db, qlonglong organisation);
qlonglong storedRowCount(Connection& db, qlonglong organisation);
bool hasPositiveSum(Connection& db, qlonglong organisation);

} // namespace zorv::data
