#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace zorv::data {

// The rules a stored value keeps, whichever way it enters (the windows, zorvctl, a branch data file, an
// organisation list), so that every value written can be read back by every reader of the program.

// Whole numbers of the integer fields: 32 bits, as the branch data file carries them.
inline constexpr qlonglong IntegerMin = std::numeric_limits<qint32>::min();
inline constexpr qlonglong IntegerMax = std::numeric_limits<qint32>::max();

// The length of a text as the database's length limits count it: characters, so that a character outside
// the basic plane (an emoji) counts once, not as two UTF-16 units.
qsizetype characterCount(const QString& text);

// Whether the text holds a control character (tab, line break and the like), which the files would give
// back as spaces.
bool hasControlCharacter(const QString& text);

// The first character of the text that XML cannot carry and the file writers would drop: U+FFFE, U+FFFF or
// half a surrogate pair; nothing when every character can be written.
std::optional<char32_t> characterXmlCannotCarry(const QString& text);

} // namespace zorv::data
