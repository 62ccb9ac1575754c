#pragma once

#include "app/ui/FolderChooser.h"

#include <QString>

#include <optional>

namespace zorv::output {
struct Readiness;
struct PassedCheck;
} // namespace zorv::output

namespace zorv::app {

class MainWindow;

// The commands that end in a file, for the current organisation of the main window: the check runs first, then
// the folder chooser is offered and the file is written into the chosen folder. The backup and its restore
// close the window's connection while they copy the database file and reconnect afterwards.
class FileCommands
{
public:
    explicit FileCommands(MainWindow& window)
        : m_window(window)
    {
    }

    // "Сформировать данные для головной ОО", for a branch.
    void makeBranchDataFile();
    // "Сформировать выходной файл", for a head organisation.
    void makeOutputFile();
    void makeBackup();
    void restoreBackup();

private:
    using WriteChecked = std::optional<QString> (FileCommands::*)(const QString& folder,
                                                                  const output::PassedCheck& passed);
    // Offers the folder chooser once the check passed, for the file written by `write` on the state it passed on;
    // else shows the refusal.
    void offerFolder(FolderChooser::Operation operation, qlonglong organisationId, const output::Readiness& readiness,
                     WriteChecked write);
    // The data may have changed since the check before the folder was offered (another program writes the same
    // database): the check runs again, on the state the file is written from, unless the data are as it left them.
    std::optional<QString> writeBranchDataFile(const QString& folder, const output::PassedCheck& passed);
    std::optional<QString> writeOutputFile(const QString& folder, const output::PassedCheck& passed);
    std::optional<QString> writeBackup(const QString& folder);
    // The refusal's message, then the protocol that shows what stands in the way.
    void showRefusal(const output::Readiness& readiness, qlonglong organisationId);

    MainWindow& m_window;
};

} // namespace zorv::app
