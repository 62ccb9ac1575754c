#pragma once

#include <QString>

namespace zorv::platform {

enum class MessageIcon { Information, Warning, Error, Question };

struct Message
{
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;

    bool operator==(const Message&) const = default;
};

// The button Enter presses in a question; destructive questions default to No.
enum class DefaultAnswer { Yes, No };

namespace captions {
inline const QString Error = QStringLiteral("Ошибка");
inline const QString Notice = QStringLiteral("Сообщение");
} // namespace captions

// Every message box, question, file dialog and desktop hand-over of the program goes through this
// service, so that the program shows real dialogs and tests record and answer them.
class MessageService
{
public:
    virtual ~MessageService() = default;

    virtual void showMessage(const Message& message) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const Message& question, DefaultAnswer defaultAnswer = DefaultAnswer::Yes) = 0;
    // An empty result means the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // `path` is the suggested folder or file; the user confirms replacing an existing file.
    virtual QString saveFileName(const QString& caption, const QString& path, const QString& filter) = 0;
    // Opens a folder or file with the desktop's default application (the file browser for a folder).
    virtual void openPath(const QString& path) = 0;
    // Opens a web or mail address ("http://…", "mailto:…") with the desktop's default application.
    virtual void openUrl(const QString& url) = 0;
};

// The service in use; the program installs the dialog service at start, tests a recorder.
MessageService& messageService();
void setMessageService(MessageService* service);

// Shorthand for the common case of one message box.
void showMessage(const QString& caption, const QString& text, MessageIcon icon);

} // namespace zorv::platform
