#pragma once

#include <QString>

#include <stdexcept>

namespace zorv::platform {

// The one exception type of the program's core; windows catch it at their boundary and show message().
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zorv::platform
