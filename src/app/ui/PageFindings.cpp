/*
 * Keeps the findings of one control run and turns them into cell marks on the built pages and into
 * jumps from protocol rows. m_protocol stays as the run left it and serves goTo, while m_marked
 * starts as its copy and is replaced after edits. Both count only while m_organisation is the
 * window's current organisation; for another one marksOf returns nothing, so apply wipes the
 * marks.
 */
#include "app/ui/PageFindings.h"

#include "app/FindingMarks.h"
#include "app/ui/MainWindow.h"
#include "control/ControlRun.h"
#include "control/RequisiteChecks.h"
#include "entry/ui/EntryPage.h"
#include "platform/Error.h"
#include "platform/MessageService.h"

#include <QTabWidget>

#include <algorithm>

namespace zorv::app {

void PageFindings::show(qlonglong organisation, const std::vector<control::ProtocolRow>& protocol)
{
    m_protocol = protocol;
    m_marked = protocol;
    m_organisation = organisation;
    apply();
}

void PageFindings::clear()
{
    m_protocol.clear();
    m_marked.clear();
    m_organisation = 0;
    // With nothing left to mark, this takes the old marks off the pages.
    apply();
}

bool PageFindings::ofCurrentOrganisation() const
{
    const Organisation* organisation = m_window.currentOrganisation();
    return organisation && organisation->id == m_organisation;
}

QList<entry::CellMark> PageFindings::marksOf(int section) const
{
    if (!ofCurrentOrganisation() || m_marked.empty())
        return {};
    return marksOfSection(m_marked, section);
}

void PageFindings::apply()
{
    for (int index = 0; index < m_window.pages()->count(); ++index) {
        if (entry::EntryPage* page = m_window.builtPage(index))
            page->setMarks(marksOf(page->section()));
    }
}

void PageFindings::followEdit()
{
    data::Connection* db = m_window.connection();
    // Tests m_protocol, not m_marked: edits may have cleared every mark, and a later edit can
    // bring one back.
    if (!db || !ofCurrentOrganisation() || m_protocol.empty())
        return;
    try {
        // If this throws, m_marked keeps its earlier findings and they are shown again.
        m_marked = control::formulaFindings(*db, m_organisation);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
    apply();
}

void PageFindings::goTo(const QStringList& protocolCells)
{
    // Cells 1 and 2 are read below, hence at least three.
    if (protocolCells.size() < 3 || !ofCurrentOrganisation() || !m_window.pages()->isEnabled())
        return;
    // The printed protocol shows runs of blanks as one.
    const auto finding = std::ranges::find_if(m_protocol, [&](const control::ProtocolRow& row) {
        return row.name.simplified() == protocolCells[1].simplified() &&
               row.err.simplified() == protocolCells[2].simplified();
    });
    if (finding == m_protocol.end())
        return;
    if (const QString field = control::requisiteColumnOfCheck(*finding); !field.isEmpty()) {
        m_window.openRequisites(field);
        return;
    }
    const std::optional<FindingPlace> place = firstCellOf(*finding);
    // Sections count from 1 and pages from 0, so section 3 is page 2.
    const int index = place ? place->section - 1 : -1;
    entry::EntryPage* target = m_window.page(index);
    if (!target || target->section() != place->section)
        return;
    m_window.pages()->setCurrentIndex(index);
    target->goToCell(place->cell);
}

} // namespace zorv::app
