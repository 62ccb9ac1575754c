/*
 * Carries out the commands that write or restore files for the main window. For the two report
 * files the path is check, choose a folder, write: offerFolder stops at a failed check, and
 * otherwise hands the folder chooser a callback to the writing method together with the passed
 * check. The writing methods ask the window for the organisation and the connection again and can
 * still refuse. Backup and restore work on the database file itself, so they close the window's
 * connection first and must bring it back on every way out, exceptions included.
 */
#include "app/ui/FileCommands.h"

#include "app/FileCommandTexts.h"
#include "app/WorkingState.h"
#include "app/ui/FolderChooser.h"
#include "app/ui/MainWindow.h"
#include "backup/Backup.h"
#include "control/ui/ProtocolPanel.h"
#include "output/CheckedOutput.h"
#include "output/ReadinessChecks.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "platform/ui/WorkProgressDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

namespace zorv::app {

void FileCommands::makeBranchDataFile()
{
    const Organisation* organisation = m_window.currentOrganisation();
    data::Connection* db = m_window.connection();
    // The command is not offered for a head organisation, whatever asked for it.
    if (!db || !organisation || !fileCommandAllowed(FileCommand::BranchDataFile, organisation->isHead()))
        return;
    // The check is an argument, so it has finished before any folder is asked for.
    offerFolder(FolderChooser::BranchDataFile, organisation->id,
                output::checkBranchDataFileReadiness(*db, organisation->id), &FileCommands::writeBranchDataFile);
}

void FileCommands::makeOutputFile()
{
    const Organisation* organisation = m_window.currentOrganisation();
    data::Connection* db = m_window.connection();
    // The command is not offered for a branch, whatever asked for it.
    if (!db || !organisation || !fileCommandAllowed(FileCommand::OutputFile, organisation->isHead()))
        return;
    // Declared outside the block so that the progress dialog is gone before the refusal or the
    // folder chooser appears.
    output::Readiness readiness;
    {
        // The control of a head and all its branches takes a while at a big college.
        platform::WorkProgressDialog progress(messages::CheckingOrganisations, &m_window);
        readiness = output::checkOutputFileReadiness(*db, organisation->id, progress.steps());
    }
    offerFolder(FolderChooser::OutputFile, organisation->id, readiness, &FileCommands::writeOutputFile);
}

// The common middle part of both report files; `write` is the member that does the writing once a
// folder is chosen. The callers have already made sure that there is a connection, which is used
// here without a test.
void FileCommands::offerFolder(FolderChooser::Operation operation, qlonglong organisationId,
                               const output::Readiness& readiness, WriteChecked write)
{
    if (!readiness.passed) {
        showRefusal(readiness, organisationId);
        return;
    }
    // Binds the result to the organisation and to the state of the data at this moment, so the
    // writing step can tell whether the check still holds.
    const output::PassedCheck passed{organisationId, readiness, m_window.connection()->dataState()};
    // The callback carries its own copy of `passed`. It returns the success text, or nullopt when
    // no file was written.
    FolderChooser chooser(
        m_window.programDir(), operation,
        [this, passed, write](const QString& folder) { return (this->*write)(folder, passed); }, &m_window);
    chooser.exec();
}

void FileCommands::makeBackup()
{
    // No organisation and no readiness check are needed: the backup takes the database as it is.
    FolderChooser chooser(
        m_window.programDir(), FolderChooser::Backup, [this](const QString& folder) { return writeBackup(folder); },
        &m_window);
    chooser.exec();
}

void FileCommands::restoreBackup()
{
    const QString programDir = m_window.programDir();
    // The file dialog is pointed at the backup archive in the program folder's copy folder.
    const QString archive = platform::messageService().openFileName(
        QString(), QDir(QDir(programDir).filePath(backup::CopyFolderName)).filePath(backup::BackupArchiveName),
        messages::BackupArchiveFilter);
    // An empty path means that nothing was chosen; the database has not been touched yet.
    if (archive.isEmpty())
        return;
    // No is the default answer, so a hasty Enter does not replace the clerk's data.
    if (!platform::messageService().askYesNo(
            {platform::captions::Notice, backup::messages::ConfirmRestore, platform::MessageIcon::Question},
            platform::DefaultAnswer::No))
        return;
    // From here the window has no connection, so each path below must reach reconnectAndReload.
    m_window.disconnectDb();
    m_window.dataReplaced();
    backup::Outcome outcome;
    try {
        outcome = backup::restoreDatabase(programDir, archive);
    } catch (...) {
        // A failed restore must not leave the window without its database; the error then goes on
        // to the caller.
        m_window.reconnectAndReload();
        throw;
    }
    // The restored database is open before the clerk reads that it is back.
    m_window.reconnectAndReload();
    for (const platform::Message& message : outcome.messages)
        platform::messageService().showMessage(message);
}

// Shows why a file cannot be written: first the message, if there is one, then the control
// protocol the readiness names, for one organisation or for all. Any other protocol value leaves
// the panel as it is.
void FileCommands::showRefusal(const output::Readiness& readiness, qlonglong organisationId)
{
    if (readiness.refusal)
        platform::messageService().showMessage(*readiness.refusal);
    data::Connection* db = m_window.connection();
    if (!db)
        return;
    if (readiness.protocol == output::ProtocolView::AllOrganisations)
        m_window.protocolPanel()->showProtocolAll(*db, m_window.programDir());
    else if (readiness.protocol == output::ProtocolView::Organisation)
        m_window.protocolPanel()->showProtocol(*db, organisationId, m_window.programDir());
}

// Runs from inside the folder chooser, later than the check, so organisation and connection are
// fetched anew.
std::optional<QString> FileCommands::writeBranchDataFile(const QString& folder, const output::PassedCheck& passed)
{
    const Organisation* organisation = m_window.currentOrganisation();
    data::Connection* db = m_window.connection();
    if (!db || !organisation)
        return std::nullopt;
    const output::CheckedFile checked = output::writeCheckedBranchDataFile(
        *db, folder, organisation->id, platform::Settings(m_window.programDir()).archivePassword(),
        QDateTime::currentDateTime(), passed);
    // No file means that the check made at writing time refused; its readiness is shown, not the
    // earlier one from `passed`.
    if (!checked.file) {
        showRefusal(checked.readiness, organisation->id);
        return std::nullopt;
    }
    // The file's name comes without its extension, which is added for the message.
    return messages::fileWritten(messages::BranchDataFileWritten, checked.file->name + QStringLiteral(".zip"), folder);
}

std::optional<QString> FileCommands::writeOutputFile(const QString& folder, const output::PassedCheck& passed)
{
    const Organisation* organisation = m_window.currentOrganisation();
    data::Connection* db = m_window.connection();
    if (!db || !organisation)
        return std::nullopt;
    // The control runs again when the data changed, then the document of every organisation is written: a while
    // at a big college. The progress stands over the folder chooser that asked for the file.
    QWidget* chooser = QApplication::activeModalWidget();
    // The active modal widget was taken before this dialog exists, since the dialog could
    // otherwise become its own parent candidate. Without a modal widget the main window serves as
    // parent.
    platform::WorkProgressDialog progress(messages::WritingOutputFile, chooser ? chooser : &m_window);
    const output::CheckedFile checked = output::writeCheckedOutputFile(
        *db, folder, organisation->id, platform::Settings(m_window.programDir()).archivePassword(),
        QDateTime::currentDateTime(), progress.steps(), passed);
    // Closed before a refusal is shown, so the progress does not stand over the message.
    progress.close();
    if (!checked.file) {
        showRefusal(checked.readiness, organisation->id);
        return std::nullopt;
    }
    return messages::fileWritten(messages::OutputFileWritten, checked.file->name + QStringLiteral(".zip"), folder);
}

std::optional<QString> FileCommands::writeBackup(const QString& folder)
{
    // The database file is copied whole: the main connection is closed meanwhile and reopened afterwards.
    m_window.disconnectDb();
    // Asked only after the window's own connection is closed, so that this connection cannot count
    // as a use of the file.
    if (!m_window.checkDatabaseFree())
        return std::nullopt; // refused, reconnected
    backup::Outcome outcome;
    try {
        outcome = backup::backupDatabase(m_window.programDir(), folder);
    } catch (...) {
        // The same duty as in restoreBackup: reconnect first, then pass the error on.
        m_window.reconnectAndReload();
        throw;
    }
    for (const platform::Message& message : outcome.messages)
        platform::messageService().showMessage(message);
    // Runs for a finished and an unfinished backup alike, hence before the test of `done`.
    m_window.reconnectAndReload();
    // The reasons were already shown with the outcome's messages, so no further text is returned.
    if (!outcome.done)
        return std::nullopt;
    // The file as it is written: Linux tells letter cases apart.
    return messages::fileWritten(messages::BackupWritten, backup::BackupArchiveName, folder);
}

} // namespace zorv::app
