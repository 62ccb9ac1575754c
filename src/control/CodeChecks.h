#pragma once

#include <QString>

namespace zorv::control {

// Check-digit tests of the registration codes kept in the requisites. Each is true for a valid code;
// any other text, the empty one included, gives false.

// ИНН of an organisation: ten digits, the tenth a weighted check digit. A twelve-digit ИНН is refused.
bool isValidInn(const QString& code);
// КПП: exactly nine characters of any kind.
bool isValidKpp(const QString& code);
// ОКПО: eight digits, the eighth a check digit from one or two weightings.
bool isValidOkpo(const QString& code);
// ОГРН: thirteen digits, the thirteenth the first twelve taken as one number modulo 11 (10 giving 0).
bool isValidOgrn(const QString& code);

} // namespace zorv::control
