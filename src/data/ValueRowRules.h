#pragma once

#include "data/Connection.h"

#include <QHash>
#include <QString>

#include <optional>

// The rules a row of values of the form keeps, whichever way it enters (zorvctl put, the branch merge, the
// windows) and what the readiness checks and the check of a data file hold a row to: every row stored can
// then be written to a file and read back by every installation.
namespace zorv::data {

namespace messages {
// The window's words for a typed value it refuses.
inline const QString ValueOutOfRange = QStringLiteral("Неверный формат или значение вне допустимого диапазона");
inline const QString ValueTooLarge = QStringLiteral("Значение превышает предельно допустимое.");
} // namespace messages

// The building kinds of the dictionary T_DIC_Building, code to name.
using BuildingKinds = QHash<qlonglong, QString>;
BuildingKinds readBuildingKinds(Connection& db);

// The form's label of a section: 1 to 5 are "1.1" to "1.5", 6 to 12 "2.1" to "2.7", 13 to 17 "3.1" to "3.5".
QString sectionLabel(int section);
// "раздел 1.1, строка 03"; the section alone for row 0.
QString rowPlace(int section, int row);

// Why a row of the section cannot carry this building kind (Dic_Val), in the clerk's words; nothing when it
// can. Only a row of the buildings section names a kind, and one of the dictionary's; every other row
// carries 0.
std::optional<QString> kindRefusal(int section, qlonglong kind, const BuildingKinds& kinds);

// The digits before the decimal comma of the largest value typing gives: a typed text has at most ten
// characters.
inline constexpr int MaxWholeDigits = 10;

// Why a value cannot be stored, in the window's words; nothing when typing could have given it: not
// negative, and no more than MaxWholeDigits digits before the decimal comma. The decimals are not limited:
// the windows round them to the column's picture.
std::optional<QString> valueRefusal(double value);

} // namespace zorv::data
