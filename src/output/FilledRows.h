#pragma once

#include "data/Connection.h"

#include <QList>
#include <QString>

namespace zorv::output {

// A T_DATA row counts as filled when the sum of its values is positive; the output file, its readiness
// checks and the data hash select rows by this condition. `alias` is the table's alias in the query.
QString filledRowCondition(const QString& alias = {});

// The organisations that have a T_INSTITUTION row and at least one filled row of the form, by ascending ID.
// (Whether one organisation has data: control::hasControlData.)
QList<qlonglong> organisationsWithData(data::Connection& db);

} // namespace zorv::output
