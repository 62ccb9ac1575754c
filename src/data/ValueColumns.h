#pragma once

#include "data/FormShapeNumbers.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace zorv::data {

// The value columns of T_DATA, GR3 … GR13 (FirstValueColumn … LastValueColumn), and the buildings section
// (BuildingsSection), whose rows are told apart by the building kind in Dic_Val. Every statement, file
// reader and grid names the value columns through these.
inline constexpr int ValueColumnCount = LastValueColumn - FirstValueColumn + 1;

// "GRn" for the column number n.
QString valueColumnName(int n);

// The number n of a value column's name "GRn": the letters in either case and n in plain decimal digits
// (no sign, space or leading zero) within FirstValueColumn … LastValueColumn; nothing for any other text.
std::optional<int> valueColumnNumber(QStringView name);

// The pattern once for every value column in order, with %1 replaced by the column's name, joined by the
// separator: by default "GR3, GR4, …, GR13"; ("D.%1", " + ") gives "D.GR3 + D.GR4 + … + D.GR13".
QString valueColumnList(QStringView pattern = u"%1", QStringView separator = u", ");

} // namespace zorv::data
