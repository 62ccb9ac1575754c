/*
 * Decides which pages and commands the main window offers, from the kind of the current
 * organisation and the list it was chosen from. Both functions start from the defaults of
 * WorkingAccess and change just the fields that differ.
 */
#include "app/WorkingState.h"

#include <algorithm>

namespace zorv::app {

WorkingAccess workingAccess(const Organisation& current, const QList<Organisation>& organisations)
{
    WorkingAccess access;
    // A branch leaves here with its pages still enabled and no head command offered.
    if (!current.isHead()) {
        access.makeBranchDataFile = true;
        return access;
    }
    access.loadBranchData = true;
    access.outputFileMenu = true;
    access.headOverview = std::ranges::any_of(organisations, [&](const Organisation& organisation) {
        return !organisation.isHead() && organisation.parentId == current.id;
    });
    access.headOverview = std::ranges::any_of(organisations, [&](const Organisation& organisation) {
        return !organisation.isHead() && organisation.parentId == current.id;
    });
    // The commands granted above stay offered; just the pages are locked, and the text says why.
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
