/*
 * Lays out one section's page with grids over the models that the page owns. A page with a
 * buildings model gets a single plain list; any other gets a main grid and, where it has one, an
 * appendix grid. Both ways end in the same layout call, which receives a null appendix for a
 * section with one grid.
 */
#include "college/ui/ConsolidatedSectionView.h"

#include "college/ConsolidatedPages.h"
#include "entry/BuildingModel.h"
#include "entry/ui/MultiLevelHeader.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"

#include <QHeaderView>

namespace zorv::college {

namespace {

entry::GridView* buildingsGrid(ConsolidatedBuildingsModel* model, QWidget* parent)
{
    auto* grid = new entry::GridView(parent);
    grid->setObjectName(QStringLiteral("summedBuildings"));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, grid->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28);
    const auto& titles = entry::BuildingModel::columnTitles();
    // The model's column 0 stands before the building titles, so title 0 sets the width of column
    // 1, and so on.
    for (int column = 0; column < static_cast<int>(titles.size()); ++column)
        grid->setColumnWidth(column + 1, titles[column].width);
    grid->titleHeader()->widenColumnsToWords();
    return grid;
}

} // namespace

ConsolidatedSectionView::ConsolidatedSectionView(const ConsolidatedPage& page, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("summedSection") + QString::number(page.section()));
    if (page.buildings) {
        m_main = buildingsGrid(page.buildings.get(), this);
    } else {
        m_main = new entry::SectionGrid(page.main.get(), page.layout.main, this);
        m_main->setObjectName(QStringLiteral("summedGrid_") + QString::number(page.section()));
        // The appendix needs both its model and its layout; without either, m_appendix stays null.
        if (page.appendix && page.layout.appendix) {
            m_appendix = new entry::SectionGrid(page.appendix.get(), *page.layout.appendix, this);
            m_appendix->setObjectName(QStringLiteral("summedGrid_") + QString::number(page.section()) +
                                      QStringLiteral("_Appendix"));
        }
    }
    layOutSectionPage(this, page.layout, m_main, m_appendix);
}

} // namespace zorv::college
