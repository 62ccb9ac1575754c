#pragma once

#include "platform/HttpClient.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace zorv::update_check {

// What the collection server answered: the status digit (the last character) and, for a new version, the
// download address (the text before the first "#", blanks and control characters trimmed).
struct VersionAnswer
{
    enum Status { UpToDate = 0, NewVersion = 1, ServerFailed = 2 };

    int status = 0;
    QString url;
};

// The longest answer read; the server's answer is a status digit after an address.
inline constexpr qint64 VersionAnswerLimit = 64 * 1024;

// Throws platform::Error when the answer is empty or does not end in a decimal digit.
VersionAnswer parseVersionAnswer(const QString& answer);

// The version check's address on the collection server whose base address is given.
QUrl versionCheckAddress(const QString& serverAddress);

// Asks the collection server (through `client`) and tells the user the result. When a new version exists and
// the user agrees, writes the update-info file and returns true: the caller then starts the updater and
// closes the main window. Every failure of the exchange is shown as a message; nothing throws. A check the
// user cancelled ends without a message.
bool checkForUpdate(const QString& programDir, platform::HttpClient& client);

// Starts the updater of the program folder without arguments; whether it started is not examined.
void startUpdater(const QString& programDir);

// "Обновление": the check; when the user agreed, the updater is started and the main window closed, which
// closes the report database before the updater needs it free. The watcher shows the request's progress.
void runUpdateCommand(const QString& programDir, const std::function<void()>& closeMainWindow,
                      platform::TransferWatcher* watcher = nullptr);

} // namespace zorv::update_check
