#pragma once

#include "control/ProtocolTable.h"
#include "entry/CellMarks.h"

#include <QStringList>

#include <vector>

namespace zorv::app {

class MainWindow;

// The findings of the last control command on the main window's pages: their cells are marked while the
// protocol panel shows the findings of the current organisation, the marks follow the clerk's edits, and a
// protocol row leads to the cell of its finding.
class PageFindings
{
public:
    explicit PageFindings(MainWindow& window)
        : m_window(window)
    {
    }

    // The control has written and the panel shows the protocol of the organisation.
    void show(qlonglong organisation, const std::vector<control::ProtocolRow>& protocol);
    // The panel closed, or a new control run starts: no marks.
    void clear();
    // The marks shown on a section's cells (none while the findings are not shown).
    QList<entry::CellMark> marksOf(int section) const;
    // Puts the marks on every page built so far, for the organisation now current.
    void apply();
    // A value was stored: the marks show the findings the data now give. No protocol row is written: the
    // protocol changes only with the next control command.
    void followEdit();
    // Leads to the first cell of the finding whose protocol row was double-clicked or chosen by Enter; a finding
    // of the requisites opens them at its field.
    void goTo(const QStringList& protocolCells);

private:
    bool ofCurrentOrganisation() const;

    MainWindow& m_window;
    // The findings of the last control command (for the protocol rows) and the same findings as the edits
    // since then leave them (for the marks); both of organisation m_organisation.
    std::vector<control::ProtocolRow> m_protocol;
    std::vector<control::ProtocolRow> m_marked;
    qlonglong m_organisation = 0;
};

} // namespace zorv::app
