#pragma once

#include "platform/MessageService.h"

class QWidget;

namespace zorv::platform {

// The message service of the running program: real message boxes and file dialogs,
// parented to the active window so that they stay modal over it.
class DialogMessageService : public MessageService
{
public:
    void showMessage(const Message& message) override;
    bool askYesNo(const Message& question, DefaultAnswer defaultAnswer = DefaultAnswer::Yes) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override;
    void openPath(const QString& path) override;
    void openUrl(const QString& url) override;
};

} // namespace zorv::platform
