/*
 * Plays the user's part: questions and file dialogs are logged, then take the oldest queued reply,
 * so replies must be queued beforehand, in the order of the calls.
 */
#include "platform/RecordingMessageService.h"

namespace zorv::platform {

void RecordingMessageService::showMessage(const Message& message)
{
    m_messages.append(message);
}

// The default answer is only logged: with an empty queue the result is false even for Yes.
bool RecordingMessageService::askYesNo(const Message& question, DefaultAnswer defaultAnswer)
{
    m_questions.append(question);
    m_defaultAnswers.append(defaultAnswer);
    return m_answers.isEmpty() ? false : m_answers.dequeue();
}

QString RecordingMessageService::openFileName(const QString&, const QString& start, const QString& filter)
{
    m_filters.append(filter);
    m_starts.append(start);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString RecordingMessageService::saveFileName(const QString& caption, const QString& path, const QString& filter)
{
    return openFileName(caption, path, filter);
}

// Unused replies go too, so a leftover one cannot answer a later question.
void RecordingMessageService::clear()
{
    m_messages.clear();
    m_questions.clear();
    m_defaultAnswers.clear();
    m_filters.clear();
    m_starts.clear();
    m_opened.clear();
    m_answers.clear();
    m_files.clear();
}

} // namespace zorv::platform
