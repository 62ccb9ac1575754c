#pragma once

#include <QDateTime>

#include <functional>

struct sqlite3;

namespace zorv::data {

// Registers the functions the program's SQL texts use beyond the engine's own: Now() (the local date
// and time, as text "yyyy-MM-dd HH:mm:ss") and Format(value, picture) for dates ("YYYYMMDD", "DD.MM.YYYY",
// with YYYY, YY, MM, DD, HH, NN, SS).
void registerSqlFunctions(sqlite3* db);

// The clock behind Now(); tests set a fixed one. An empty function restores the system clock.
void setSqlClock(std::function<QDateTime()> clock);

// Formats a date value with a picture as Format() does; exposed for its tests.
QString formatDateValue(const QString& value, const QString& picture);

} // namespace zorv::data
