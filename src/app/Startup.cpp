/*
 * Turns the state of the report database into the first window to create, or into a message saying
 * why there is none. runStartup opens the database and reads the installation kind and the count;
 * decideStartupStep picks the step from those two values alone. The organisation list is loaded
 * only when that step asks for it. A platform::Error from the opening, the reading or the loading
 * ends up in the result instead of leaving the function.
 */
#include "app/Startup.h"

#include "app/OrganisationList.h"
#include "data/DbError.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace zorv::app {

StartupStep decideStartupStep(const QVariant& installationKind, qint64 organisationCount)
{
    // The count is asked first: a branch installation that already has its organisation goes
    // straight to the main window.
    if (organisationCount > 0)
        return StartupStep::OpenMainWindow;
    return data::isBranchInstallation(installationKind) ? StartupStep::OpenAddBranch
                                                        : StartupStep::LoadOrganisationList;
}

StartupResult runStartup(const QString& programDir)
{
    StartupResult result;
    try {
        std::unique_ptr<data::Connection> connection = data::ReportDatabase::open(programDir);
        const QVariant kind = data::ReportDatabase::installationKind(*connection);
        result.branchInstallation = data::isBranchInstallation(kind);
        const qint64 count = connection->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toLongLong();
        switch (decideStartupStep(kind, count)) {
        case StartupStep::OpenMainWindow:
            result.window = FirstWindow::MainWindow;
            break;
        case StartupStep::OpenAddBranch:
            result.window = FirstWindow::AddBranch;
            break;
        case StartupStep::LoadOrganisationList: {
            const QString listPath = platform::findFileIgnoringCase(programDir, OrganisationListFileName);
            if (listPath.isEmpty()) {
                result.failure = platform::Message{platform::captions::Error, messages::OrganisationListMissing,
                                                   platform::MessageIcon::Error};
                // The window is still None here, and the local connection object is destroyed on
                // return.
                return result;
            }
            result.organisationsLoaded = loadOrganisationList(*connection, listPath);
            result.window = FirstWindow::MainWindow;
            break;
        }
        }
        // On the AddBranch path the connection stays local and ends with the try block.
        if (result.window == FirstWindow::MainWindow)
            result.connection = std::move(connection);
    } catch (const platform::Error& error) {
        // When only the list loading failed, branchInstallation keeps the value read before it.
        result.window = FirstWindow::None;
        result.failure =
            platform::Message{platform::captions::Error, data::messages::ConnectionFailedPrefix + error.message(),
                              platform::MessageIcon::Warning};
    }
    return result;
}

} // namespace zorv::app
