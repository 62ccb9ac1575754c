#pragma once

#include "data/Connection.h"
#include "platform/MessageService.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace zorv::app {

enum class FirstWindow { None, MainWindow, AddBranch };

// What the start-up decides from the installation kind and the number of organisations.
enum class StartupStep { OpenMainWindow, OpenAddBranch, LoadOrganisationList };
StartupStep decideStartupStep(const QVariant& installationKind, qint64 organisationCount);

struct StartupResult
{
    FirstWindow window = FirstWindow::None;
    // The installation kind read from the database; false as well when the database could not be read.
    bool branchInstallation = false;
    // The message to show before ending, when the start-up failed.
    std::optional<platform::Message> failure;
    // Organisations appended from the organisation list on this start.
    int organisationsLoaded = 0;
    // The connection of the start-up, open when the main window comes next: the main window takes it over, so
    // that the start derives the database key once (each opening of the encrypted database pays for it).
    std::unique_ptr<data::Connection> connection;
};

// The start-up of a program folder: opens the report database, reads the installation kind, fills an empty
// organisation table of a head-organisation installation from the organisation list and says which first
// window to create; the connection stays open only for the main window.
StartupResult runStartup(const QString& programDir);

namespace messages {
inline const QString OrganisationListMissing = QStringLiteral(
    "Не найден файл со списком образовательных организаций\r\nОбратитесь к разработчикам программного обеспечения.");
} // namespace messages

} // namespace zorv::app
