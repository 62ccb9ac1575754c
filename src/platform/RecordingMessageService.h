#pragma once

#include "platform/MessageService.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace zorv::platform {

// Records every message and answers questions and dialogs from queues set in advance.
// A question without a queued answer is answered No; a dialog without a queued name is cancelled.
class RecordingMessageService : public MessageService
{
public:
    void showMessage(const Message& message) override;
    bool askYesNo(const Message& question, DefaultAnswer defaultAnswer = DefaultAnswer::Yes) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    // Answered from the same queue as openFileName.
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override;
    void openPath(const QString& path) override { m_opened.append(path); }
    void openUrl(const QString& url) override { m_opened.append(url); }

    void setNextAnswer(bool yes) { m_answers.enqueue(yes); }
    void setNextFileName(const QString& path) { m_files.enqueue(path); }

    const QList<Message>& messages() const { return m_messages; }
    const QList<Message>& questions() const { return m_questions; }
    // The default answer of each question, in the order of questions().
    const QList<DefaultAnswer>& defaultAnswers() const { return m_defaultAnswers; }
    const QStringList& fileFilters() const { return m_filters; }
    // Where each file dialog opened: the folder or file name it was given.
    const QStringList& fileDialogStarts() const { return m_starts; }
    const QStringList& openedPaths() const { return m_opened; }
    void clear();

private:
    QList<Message> m_messages;
    QList<Message> m_questions;
    QList<DefaultAnswer> m_defaultAnswers;
    QStringList m_filters;
    QStringList m_starts;
    QStringList m_opened;
    QQueue<bool> m_answers;
    QQueue<QString> m_files;
};

// Installs a recorder for the lifetime of a scope (tests).
class ScopedRecordingMessages : public RecordingMessageService
{
public:
    ScopedRecordingMessages() { setMessageService(this); }
    ~ScopedRecordingMessages() override { setMessageService(nullptr); }
};

} // namespace zorv::platform
