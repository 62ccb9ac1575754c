#pragma once

#include "entry/SectionTemplate.h"
#include "entry/ui/EntryPage.h"
#include "entry/ui/GridView.h"

#include <QHash>

#include <array>

class QLabel;
class QSplitter;

namespace zorv::entry {

class SectionDataModel;
class SectionGrid;

// Lays out a section page on `page`: the title panel with caption and unit line, the main grid, and for
// a section shown in two grids a splitter, the appendix title panel and the appendix grid (then returned).
QSplitter* layOutSectionPage(QWidget* page, const SectionTemplate& section, GridView* main, GridView* appendix);

// The page of a section generated from the template: title panel with caption and unit line, the main grid,
// and for sections shown in two grids a splitter, the appendix title panel and the appendix grid.
class SectionPage : public EntryPage
{
    Q_OBJECT

public:
    explicit SectionPage(const SectionTemplate& section, QWidget* parent = nullptr);

    void load(data::Connection& db, qlonglong organisation, int formId) override;
    void unload() override;
    bool commitEdit() override;
    QWidget* entryGrid() const override;
    void setMarks(const QList<CellMark>& marks) override;
    bool goToCell(const CellMark& cell) override;
    void restoreCells(int part, const QList<CellChange>& changes, bool before) override;
    void setWindowActions(const QList<QAction*>& actions) override;

    SectionGrid* mainGrid() const { return m_main; }
    // Null for a section shown in one grid.
    SectionGrid* appendixGrid() const { return m_appendix; }
    QSplitter* splitter() const { return m_splitter; }

private:
    SectionGrid* buildGrid(const GridTemplate& grid, bool appendix);
    // Keeps where the clerk is in the grids for the organisation shown.
    void keepPlaces();

    SectionGrid* m_main = nullptr;
    SectionGrid* m_appendix = nullptr;
    QSplitter* m_splitter = nullptr;
    // The organisation shown (0: none), and for each organisation shown before, where the clerk was in the
    // main and the appendix grid, as a spreadsheet's sheet keeps its place.
    qlonglong m_shown = 0;
    QHash<qlonglong, std::array<GridView::Place, 2>> m_places;
};

} // namespace zorv::entry
