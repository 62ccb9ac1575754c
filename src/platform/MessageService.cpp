#include "platform/MessageService.h"

#include "platform/RecordingMessageService.h"

namespace zorv::platform {

namespace {
MessageService* g_service = nullptr;
}

MessageService& messageService()
{
    // Without an installed service (a command-line run) messages are kept, never lost in a null pointer.
    static RecordingMessageService fallback;
    return g_service ? *g_service : fallback;
}

void setMessageService(MessageService* service)
{
    g_service = service;
}

void showMessage(const QString& caption, const QString& text, MessageIcon icon)
{
    messageService().showMessage({caption, text, icon});
}

} // namespace zorv::platform
