#pragma once

#include <QString>

namespace zorv::data {

// The saved queries are stored in the dialect they were first written in; this translates a text into the
// engine's own dialect, keeping its meaning:
//   DELETE * FROM T          -> DELETE FROM T
//   True / False             -> 1 / 0
//   "text"                   -> 'text'  (a double-quoted literal would silently become a column of that name)
//   a & b                    -> a || b  (the engine would take & as a bitwise AND)
//   IIf(c, a, b)             -> (CASE WHEN c THEN a ELSE b END)
// Now() and Format() are provided as functions of the connection. Text inside string literals and
// [bracketed names] is never changed.
QString translateDesktopSql(const QString& sql);

} // namespace zorv::data
