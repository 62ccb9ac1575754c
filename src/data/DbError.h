#pragma once

#include "platform/Error.h"

namespace zorv::data {

// Any failure of the database layer. The text is the engine's own message, which the windows show
// after "Ошибка подключения к БД - " or through the general error handler.
class DbError : public Error
{
public:
    using Error::Error;
};

} // namespace zorv::data
