#include "app/WorkingState.h"

namespace zorv::app {

WorkingAccess workingAccess(const Organisation& current)
{
    WorkingAccess access;
    if (!current.isHead()) {
        access.makeBranchDataFile = true;
        return access;
    }
    access.loadBranchData = true;
    access.outputFileMenu = true;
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
