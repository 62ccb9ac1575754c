/*
 * Derives what the main window may offer from the current organisation and the chooser's list,
 * with no database or widget involved. Each function starts from the defaults of WorkingAccess and
 * changes only what differs.
 */
#include "app/WorkingState.h"

#include <algorithm>

namespace zorv::app {

bool fileCommandAllowed(FileCommand command, bool head)
{
    // A head with OutputFile gives true == true, a branch with BranchDataFile false == false; the
    // two mixed pairs are refused.
    return head == (command == FileCommand::OutputFile);
}

WorkingAccess workingAccess(const Organisation& current, const QList<Organisation>& organisations)
{
    WorkingAccess access;
    access.makeBranchDataFile = fileCommandAllowed(FileCommand::BranchDataFile, current.isHead());
    access.outputFileMenu = fileCommandAllowed(FileCommand::OutputFile, current.isHead());
    if (!current.isHead())
        return access;
    access.loadBranchData = true;
    // With the default empty list this is false, even for a head.
    access.headOverview = std::ranges::any_of(organisations, [&](const Organisation& organisation) {
        return !organisation.isHead() && organisation.parentId == current.id;
    });
    // Only the pages close; the head's commands set above stay offered.
    if (current.isHigherEducationHead()) {
        access.pagesEnabled = false;
        access.information = HigherEducationRefusal;
    }
    return access;
}

WorkingAccess noOrganisationAccess()
{
    WorkingAccess access;
    access.pagesEnabled = false;
    access.organisationCommands = false;
    return access;
}

} // namespace zorv::app
