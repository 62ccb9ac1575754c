#pragma once

#include "entry/CellChange.h"
#include "entry/CellMarks.h"
#include "entry/SectionTemplate.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QAction;

namespace zorv::data {
class Connection;
}

namespace zorv::entry {

// A page's caption in the page control: "Раздел " followed by the section's short name.
QString pageCaption(const QString& shortName);

// One page of the main window's page control: a page generated from the form template or the fixed
// buildings page. The page's tag is its section number.
class EntryPage : public QWidget
{
    Q_OBJECT

public:
    EntryPage(int section, const QString& shortName, QWidget* parent = nullptr);

    int section() const { return m_section; }
    // NAME_SHORT of the section, for example "1.3".
    const QString& shortName() const { return m_shortName; }
    // The page's caption in the page control (pageCaption).
    QString caption() const { return pageCaption(m_shortName); }

    // Creates the organisation's missing rows of the section and shows its data, at the first cell; after an
    // unload, data of the same organisation show where the clerk was (current cell and scroll position).
    virtual void load(data::Connection& db, qlonglong organisation, int formId) = 0;
    // Closes the data and detaches the grids, keeping the clerk's place; called before a reconnect.
    virtual void unload() = 0;
    // Posts an open cell editor; false when the typed text was refused (the refusal has
    // then been shown through the message service).
    virtual bool commitEdit() = 0;
    // The grid that takes the keyboard when the page comes into view.
    virtual QWidget* entryGrid() const = 0;
    // Shows the control findings' marks of the section on its cells; an empty list clears them.
    virtual void setMarks(const QList<CellMark>& marks) = 0;
    // Makes the cell current (in the buildings, on the tab of its row) and gives its grid the keyboard;
    // false when the page does not show that cell.
    virtual bool goToCell(const CellMark& cell) = 0;
    // Stores the earlier (`before`) or later values of an edit of the page's grid `part` (0 the main grid, 1 the
    // appendix grid; on the buildings page the tab of the buildings' row) again and selects their cells; the page
    // must show the organisation of the edit. Throws Error when the database refuses.
    virtual void restoreCells(int part, const QList<CellChange>& changes, bool before);
    // Commands of the window that the grids' context menus offer after their own.
    virtual void setWindowActions(const QList<QAction*>& actions);

protected:
    // When the window comes back to the front, the page shows the figures as they are stored, also those another
    // program changed meanwhile.
    bool event(QEvent* event) override;

signals:
    // A value typed or chosen on the page was written to the database.
    void valueStored();
    // A typed value, a chosen code, a paste or a clear changed cells of the organisation in the grid `part`.
    void cellsEdited(qlonglong organisation, int part, const QList<CellChange>& changes);

private:
    int m_section;
    QString m_shortName;
};

// A page of the page control before it is built: its tab and what building it takes.
struct EntryPagePlan
{
    int section = 0;
    QString shortName;
    // The template of a generated page; none for the fixed buildings page.
    std::optional<SectionTemplate> generated;
};

// The generated page of every section that the template marks with ID_TYPE 2 and the fixed buildings page
// (section 2), in section order: the page at index s - 1 is section s. Error when a section has no page.
QList<EntryPagePlan> planEntryPages(data::Connection& db, int formId);
EntryPage* buildEntryPage(const EntryPagePlan& plan, QWidget* parent);
// Every page of planEntryPages, built.
QList<EntryPage*> buildEntryPages(data::Connection& db, int formId, QWidget* parent);

} // namespace zorv::entry
