#pragma once

#include "platform/Error.h"

namespace zorv::data {

// Any failure of the database layer. The text is the engine's own message, which the windows show
// after ConnectionFailedPrefix or through the general error handler.
class DbError : public platform::Error
{
public:
    using platform::Error::Error;
};

namespace messages {
// Before the engine's message when the report database cannot be opened.
inline const QString ConnectionFailedPrefix = QStringLiteral("Ошибка подключения к БД - ");
} // namespace messages

} // namespace zorv::data
