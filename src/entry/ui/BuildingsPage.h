#pragma once

#include "entry/ui/EntryPage.h"
#include "entry/ui/GridView.h"

#include <QHash>
#include <QKeySequence>

#include <array>
#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;

namespace zorv::entry {

class BuildingModel;
class GridView;

// The fixed page of section 2 ("Раздел 1.2", tag 2): the organisation's buildings one by one, teaching and
// laboratory buildings on the first tab (row 01), dormitories on the second (row 02); "Добавить" picks a
// building kind in BuildingKindDialog, "Удалить" deletes the current building after a confirmation. Both grids
// copy, paste and clear blocks of cells; a paste past the last building counts the cells that fell outside
// (a building is only added by choosing its kind).
class BuildingsPage : public EntryPage
{
    Q_OBJECT

public:
    explicit BuildingsPage(const QString& shortName, QWidget* parent = nullptr);

    void load(data::Connection& db, qlonglong organisation, int formId) override;
    void unload() override;
    bool commitEdit() override;
    QWidget* entryGrid() const override;
    void setMarks(const QList<CellMark>& marks) override;
    bool goToCell(const CellMark& cell) override;
    // `part` is the tab of the buildings' row: 0 row 01, 1 row 02.
    void restoreCells(int part, const QList<CellChange>& changes, bool before) override;
    void setWindowActions(const QList<QAction*>& actions) override;

    // Opens the building-kind dialog, modal; it stays open for further additions.
    void chooseBuildingKind();
    // Deletes the current building after "Удалить запись?".
    void deleteBuilding();

    // The buildings row of the current tab: 1 or 2.
    int currentBuildingRow() const;
    BuildingModel* buildings() const { return m_model; }
    GridView* grid(int tab) const { return m_grids.at(tab); }
    GridView* currentGrid() const;
    QTabWidget* tabs() const { return m_tabs; }

private:
    // Posts a pending edit and shows the buildings of the row of the chosen tab.
    void showTabBuildings();
    void addBuilding(int kind);
    // Shows the buildings of the current tab's row where the clerk was in that tab, else at the first cell.
    void refilter();
    // Keeps where the clerk is in the grid of the tab shown, for the organisation shown.
    void keepPlace();
    void addPageKey(QPushButton* button, const QKeySequence& key, const std::function<void()>& run);

    BuildingModel* m_model;
    QTabWidget* m_tabs;
    std::array<GridView*, 2> m_grids{};
    QPushButton* m_add;
    QPushButton* m_delete;

    data::Connection* m_db = nullptr;
    qlonglong m_organisation = 0;
    int m_formId = 0;
    // The tab whose buildings are shown (-1: none), and for each organisation shown before, where the clerk was
    // in each tab.
    int m_shownTab = -1;
    QHash<qlonglong, std::array<std::optional<GridView::Place>, 2>> m_places;
};

} // namespace zorv::entry
