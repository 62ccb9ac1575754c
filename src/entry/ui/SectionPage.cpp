/*
 * Builds a section's page from its template and passes the page's requests on to one or two grids.
 * Each grid has its own model, and what the models report as stored or edited leaves through the
 * page's own signals. load() closes the open edit, notes the places of the organisation shown,
 * fills the models and puts each grid back where it was left. unload() notes the places too, but
 * drops an open edit without posting it. m_appendix is null for a section with one grid, so the
 * loops over both grids test the pointer.
 */
#include "entry/ui/SectionPage.h"

#include "entry/CodeLists.h"
#include "entry/SectionDataModel.h"
#include "entry/SectionRows.h"
#include "entry/ui/SectionGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::entry {

namespace {

QWidget* buildTitlePanel(QWidget* page, const QString& name, const QString& title, const QString& unit, bool appendix)
{
    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("heading_") + name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(panel);
    // Taken from the font, so the panel grows with the text: a font 16 pixels high gives a margin
    // of 3.
    const int margin = page->fontMetrics().height() / 5;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);

    auto* titleLabel = new QLabel(title, panel);
    titleLabel->setObjectName(QStringLiteral("titleLabel_") + name);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    titleLabel->setWordWrap(true);
    titleLabel->setAlignment(appendix ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    auto* unitLabel = new QLabel(unit, panel);
    unitLabel->setObjectName(QStringLiteral("unitLabel_") + name);
    unitLabel->setWordWrap(true);
    unitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(titleLabel);
    layout->addWidget(unitLabel);
    return panel;
}

} // namespace

QSplitter* layOutSectionPage(QWidget* page, const SectionTemplate& section, GridView* main, GridView* appendix)
{
    const QString s = QString::number(section.section);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        buildTitlePanel(page, s, section.shortName + QStringLiteral(". ") + section.caption, section.unit, false));
    // Without an appendix grid section.appendix is not read. With one it must be set, since its
    // caption and row numbers are used below without a test.
    if (!appendix) {
        layout->addWidget(main, 1);
        return nullptr;
    }

    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(QStringLiteral("splitter_") + s);
    splitter->setHandleWidth(8);
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(true);
    auto* lowerPart = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lowerPart);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    // This panel has to be the first item of the layout: its height is read back through itemAt(0)
    // below.
    lowerLayout->addWidget(buildTitlePanel(page, s + QStringLiteral("_Appendix"), section.appendix->caption,
                                           section.appendix->unit, true));
    lowerLayout->addWidget(appendix, 1);
    splitter->addWidget(main);
    splitter->addWidget(lowerPart);
    // The two grids share the page by what they hold (titles and rows), now and when the window is resized;
    // each keeps its titles and a few rows in view.
    const int rowHeight = main->verticalHeader()->defaultSectionSize();
    // Height of a grid showing `rows` rows at the default row height: titles of 40 pixels and 10
    // rows of 20 give 40 + 200 + 2 = 242.
    const auto heightFor = [rowHeight](const GridView* grid, qsizetype rows) {
        return grid->horizontalHeader()->sizeHint().height() + static_cast<int>(rows) * rowHeight + 2;
    };
    const int lowerTitles = lowerLayout->itemAt(0)->sizeHint().height();
    const QList<int> full{heightFor(main, section.main.rowNumbers.keys.size()),
                          lowerTitles + heightFor(appendix, section.appendix->rowNumbers.keys.size())};
    // Titles and two rows. A grid with a single row needs less than that, so the smaller of the
    // two heights becomes its minimum and no empty space is forced on it.
    const QList<int> least{heightFor(main, 2), lowerTitles + heightFor(appendix, 2)};
    for (int part : {0, 1}) {
        splitter->widget(part)->setMinimumHeight(std::min(full[part], least[part]));
        // Stretch factors run up to 255: shares in hundredths.
        splitter->setStretchFactor(part, std::max(1, 100 * full[part] / (full[0] + full[1])));
    }
    // The sum need not match the height of the splitter, which shares out the difference by the
    // relative sizes.
    splitter->setSizes(full);
    layout->addWidget(splitter, 1);
    return splitter;
}

SectionPage::SectionPage(const SectionTemplate& section, QWidget* parent)
    : EntryPage(section.section, section.shortName, parent)
{
    setObjectName(QStringLiteral("section") + QString::number(section.section));
    m_main = buildGrid(section.main, false);
    m_appendix = section.appendix ? buildGrid(*section.appendix, true) : nullptr;
    m_splitter = layOutSectionPage(this, section, m_main, m_appendix);
    if (m_appendix) {
        // The appendix is the main grid's next stop; only the grid with the keyboard shows a current cell.
        m_main->setNeighbourGrids(nullptr, m_appendix);
        m_appendix->setNeighbourGrids(m_main, nullptr);
        connect(m_main, &GridView::keyboardEntered, m_appendix, [this] { m_appendix->clearSelection(); });
        connect(m_appendix, &GridView::keyboardEntered, m_main, [this] { m_main->clearSelection(); });
    }
}

// Makes the model and the view of one grid, both owned by the page. The signals are connected
// here, before load() puts any data into the model.
SectionGrid* SectionPage::buildGrid(const GridTemplate& grid, bool appendix)
{
    auto* model = new SectionDataModel(grid, section(), appendix, this);
    // Only the main grid gets code lists. The list is looked up once with row 0 and then set for
    // the whole column.
    for (int column = 0; column < grid.columns.size() && !appendix; ++column) {
        if (const CodeList* codes = codesOfCell(section(), 0, grid.columns[column].valueColumn()))
            model->setCodeColumn(column, codes);
    }
    connect(model, &SectionDataModel::valueStored, this, &EntryPage::valueStored);
    // The organisation comes from the model and not from m_shown, which load() changes only at its
    // end. The 0 or 1 is the part number that restoreCells() takes.
    connect(model, &SectionDataModel::cellsEdited, this, [this, model, appendix](const QList<CellChange>& changes) {
        emit cellsEdited(model->organisation(), appendix ? 1 : 0, changes);
    });
    auto* view = new SectionGrid(model, this);
    view->setObjectName(QStringLiteral("grid_") + QString::number(section()) +
                        (appendix ? QStringLiteral("_Appendix") : QString()));
    view->setAccessibleName(grid.caption.isEmpty() ? shortName() : grid.caption.simplified());
    return view;
}

void SectionPage::load(data::Connection& db, qlonglong organisation, int formId)
{
    // An edit still open belongs to the data shown so far: post it before the page shows other data.
    commitEdit();
    // An edit that could not be posted is dropped here, so that it does not stay open over the
    // rows loaded next.
    for (SectionGrid* grid : {m_main, m_appendix}) {
        if (grid)
            grid->discardEdit();
    }
    // Must come before the models load, while the grids still show m_shown. Coming before the
    // lookup as well, it lets a reload of the same organisation return to the current cell.
    keepPlaces();
    addSectionRows(db, organisation, formId, section());
    const auto kept = m_places.constFind(organisation);
    int part = 0;
    for (SectionGrid* grid : {m_main, m_appendix}) {
        // Counted before the null test, so the appendix is slot 1 of the kept places, as
        // keepPlaces() stores them.
        const int index = part++;
        if (!grid)
            continue;
        grid->dataModel()->load(db, organisation, formId);
        if (kept != m_places.cend())
            grid->restorePlace((*kept)[index]);
        else
            grid->goToFirstCell();
    }
    if (m_appendix) {
        // The appendix's current cell shows only while it has the keyboard.
        if (m_appendix->hasFocus())
            m_main->clearSelection();
        else
            m_appendix->clearSelection();
    }
    m_shown = organisation;
}

// Does nothing while no organisation is shown. With one grid the second slot holds an empty place,
// which load() never restores because it skips the null grid.
void SectionPage::keepPlaces()
{
    if (m_shown != 0)
        m_places[m_shown] = {m_main->place(), m_appendix ? m_appendix->place() : GridView::Place{}};
}

void SectionPage::unload()
{
    keepPlaces();
    // With 0 here, the next load() or a second unload() does not overwrite the kept places with
    // those of the emptied grids.
    m_shown = 0;
    for (SectionGrid* grid : {m_main, m_appendix}) {
        if (!grid)
            continue;
        grid->discardEdit();
        grid->dataModel()->clear();
    }
}

QWidget* SectionPage::entryGrid() const
{
    return m_main;
}

void SectionPage::setMarks(const QList<CellMark>& marks)
{
    for (SectionGrid* grid : {m_main, m_appendix}) {
        if (grid)
            grid->dataModel()->setMarks(marks);
    }
}

// Takes the first grid that has both the row and the column, the main grid before the appendix.
// When neither has them, focus and current cell stay as they are and the result is false.
bool SectionPage::goToCell(const CellMark& cell)
{
    for (SectionGrid* grid : {m_main, m_appendix}) {
        if (!grid)
            continue;
        const int row = grid->dataModel()->rowOf(cell.row);
        const QList<ColumnTemplate>& columns = grid->dataModel()->grid().columns;
        const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                         [&](const ColumnTemplate& c) { return c.valueColumn() == cell.column; });
        if (row < 0 || column == columns.cend())
            continue;
        // A column's position in the template is also its column number in the model.
        const QModelIndex index = grid->model()->index(row, static_cast<int>(column - columns.cbegin()));
        grid->setFocus();
        grid->setCurrentIndex(index);
        grid->scrollTo(index);
        return true;
    }
    return false;
}

void SectionPage::restoreCells(int part, const QList<CellChange>& changes, bool before)
{
    SectionGrid* grid = part == 0 ? m_main : m_appendix;
    if (!grid)
        return;
    grid->restoreChanges(changes, before);
    grid->setFocus();
}

void SectionPage::setWindowActions(const QList<QAction*>& actions)
{
    for (SectionGrid* grid : {m_main, m_appendix}) {
        if (grid)
            grid->setWindowActions(actions);
    }
}

// Both grids are asked even when the first one refuses, so one failure does not keep the other
// grid's edit from being posted.
bool SectionPage::commitEdit()
{
    bool committed = true;
    for (SectionGrid* grid : {m_main, m_appendix}) {
        if (grid && !grid->commitEdit())
            committed = false;
    }
    return committed;
}

} // namespace zorv::entry
