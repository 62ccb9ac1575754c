/*
 * Asks the update server whether a newer program version exists and, if the user agrees, hands
 * over to the updater. runUpdateCommand() drives it: checkForUpdate() posts the program version
 * and the form's ID, parseVersionAnswer() splits the reply into a status digit and an address, and
 * the status decides which message or question appears. Only a true result, given after the update
 * information has been written, leads to startUpdater() and then to closing the main window. A
 * platform::Error during the check ends in a message and false.
 */
#include "update_check/VersionCheck.h"

#include "data/FormEdition.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/ProgramVersion.h"
#include "platform/Settings.h"
#include "platform/UpdateInfoFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>

#include <algorithm>

namespace zorv::update_check {

namespace {

const QString UpdaterName = QStringLiteral("update");

QString shortTitle()
{
    return data::CurrentForm.shortTitle.toString();
}

// Cuts code units up to 0x20, that is spaces and control characters, from both ends, so " ab"
// followed by a line break gives "ab". A text of nothing else comes out empty, because begin stops
// at end.
QString trimmedOfControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

void writeUpdateInfo(const QString& programDir, const QString& url)
{
    const platform::Settings settings(programDir);
    platform::requireArchivePassword(settings.archivePassword());
    // Filled by position, so the values must keep the order UpdateInfo expects.
    const platform::UpdateInfo info{QString::number(data::CurrentForm.id),
                                    data::CurrentForm.windowTitle.toString(),
                                    data::ReportDatabase::FileName,
                                    data::CurrentForm.codeTemplate.toString(),
                                    url,
                                    platform::executableVersion(),
                                    platform::updateInfoDate(QDateTime::currentDateTime())};
    platform::writeUpdateInfoFile(programDir, info, settings.archivePassword());
}

} // namespace

// The reply ends in the status digit, and for a new version the address stands before the first
// '#'. The digit must be the very last character: even a line break after it makes the reply an
// error.
VersionAnswer parseVersionAnswer(const QString& answer)
{
    if (answer.isEmpty())
        throw platform::Error(QStringLiteral("Пустой ответ сервера не является целым числом"));
    const QChar last = answer.back();
    if (last < QLatin1Char('0') || last > QLatin1Char('9'))
        throw platform::Error(QStringLiteral("«%1» не является целым числом").arg(last));
    VersionAnswer parsed;
    // The check above keeps this within 0 to 9: '7' gives 7. A digit that matches no known status
    // is passed on, and checkForUpdate() returns false for it without a message.
    parsed.status = last.unicode() - '0';
    // Without a '#' indexOf() gives -1, which is raised to 0 and yields an empty address; left(-1)
    // would return the whole reply, digit included.
    if (parsed.status == VersionAnswer::NewVersion)
        parsed.url = trimmedOfControls(answer.left(std::max<qsizetype>(answer.indexOf(QLatin1Char('#')), 0)));
    return parsed;
}

QUrl versionCheckAddress(const QString& serverAddress)
{
    if (serverAddress.trimmed().isEmpty())
        throw platform::Error(QStringLiteral("не задан адрес сервера: параметр %1 в файле настроек %2")
                                  .arg(platform::Settings::UpdateServerKey, platform::Settings::FileName));
    // "host//" and "host" both lead to "host/update/CheckVersion.php", without a doubled slash.
    QString base = serverAddress.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/update/CheckVersion.php"));
}

bool checkForUpdate(const QString& programDir, platform::HttpClient& client)
{
    const QString title = shortTitle();
    try {
        const platform::Settings settings(programDir);
        client.setProxy(platform::proxyFromEnvironment(programDir));
        client.setStallTimeout(settings.stallTimeout());
        client.setAnswerTimeout(settings.answerTimeout());
        const QByteArray body = client.postForm(versionCheckAddress(settings.updateServerAddress()),
                                                {{QStringLiteral("VersionProgram"), platform::executableVersion()},
                                                 {QStringLiteral("id_form"), QString::number(data::CurrentForm.id)}},
                                                VersionAnswerLimit);
        const VersionAnswer answer = parseVersionAnswer(QString::fromUtf8(body));
        switch (answer.status) {
        case VersionAnswer::UpToDate:
            platform::showMessage(platform::captions::Notice,
                                  QStringLiteral("У вас установлена последняя версия программы %1.").arg(title),
                                  platform::MessageIcon::Information);
            return false;
        case VersionAnswer::NewVersion:
            if (!platform::messageService().askYesNo(
                    {platform::captions::Notice,
                     QStringLiteral("Доступна новая версия программы %1.\n\rОбновить программу ?").arg(title),
                     platform::MessageIcon::Information}))
                return false;
            // Written before true is returned, because the caller then starts the updater. If
            // writing throws a platform::Error, the handler below returns false and the program
            // stays open.
            writeUpdateInfo(programDir, answer.url);
            return true;
        case VersionAnswer::ServerFailed:
            platform::showMessage(platform::captions::Notice,
                                  QStringLiteral("Ошибка проверки наличия обновлений программы %1.").arg(title),
                                  platform::MessageIcon::Warning);
            return false;
        default:
            return false;
        }
    } catch (const platform::TransferCancelled&) {
        // A cancelled transfer ends quietly, unlike the errors below.
        return false;
    } catch (const platform::Error& error) {
        platform::showMessage(
            platform::captions::Error,
            QStringLiteral("Ошибка проверки наличия обновлений программы %1 - %2").arg(title, error.message()),
            platform::MessageIcon::Error);
        return false;
    }
}

// Detached, so the updater goes on running after this program has closed.
void startUpdater(const QString& programDir)
{
    QProcess::startDetached(QDir(programDir).filePath(UpdaterName), {}, programDir);
}

void runUpdateCommand(const QString& programDir, const std::function<void()>& closeMainWindow,
                      platform::TransferWatcher* watcher)
{
    platform::HttpClient client;
    client.setWatcher(watcher);
    if (!checkForUpdate(programDir, client))
        return;
    startUpdater(programDir);
    closeMainWindow();
}

} // namespace zorv::update_check
