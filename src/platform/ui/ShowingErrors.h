#pragma once

#include "platform/Error.h"
#include "platform/MessageService.h"

#include <functional>

namespace zorv::platform {

// Runs a window's command: an error it throws ends the command and its text is shown, never thrown into the event
// loop.
inline void runShowingErrors(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Error& error) {
        showMessage(captions::Error, error.message(), MessageIcon::Error);
    }
}

} // namespace zorv::platform
