/*
 * Shows an organisation's buildings on two tabs, each with its own grid, while both grids share
 * one BuildingModel that is loaded for one tab's row at a time. Both load and a tab change commit
 * the open edit, discard what is left of it, remember the clerk's place and then call refilter,
 * which fills the model and restores the place. That order matters, because edits and places
 * belong to the buildings still in the model. New buildings come from BuildingKindDialog through
 * addBuilding. Errors in the clerk's own actions are shown in a message, while load passes them to
 * its caller.
 */
#include "entry/ui/BuildingsPage.h"

#include "entry/BuildingModel.h"
#include "entry/ui/BuildingKindDialog.h"
#include "entry/ui/CellDelegate.h"
#include "entry/ui/GridView.h"
#include "entry/ui/MultiLevelHeader.h"
#include "platform/Error.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorv::entry {

namespace {

const QString Title = QStringLiteral("1.2. Характеристика здания (зданий)");

// The index is the tab number, shared with TabHints, m_grids and the places kept for each
// organisation; the buildings row is one higher.
const std::array<QString, 2> TabCaptions = {QStringLiteral("Учебно-лабораторные здания (корпуса) (стр. 01)"),
                                            QStringLiteral("Общежития (стр. 02)")};

const std::array<QString, 2> TabHints = {
    QStringLiteral(
        "Укажите в графах 3, 4, 5 соответствующий код: да-1; нет-2. По учебно-лабораторным зданиям (корпусам) при "
        "наличии Wi-Fi по графе 8 указывается: код 1 - Wi-Fi охватывает более половины площади здания и доступен "
        "для работников образовательной организации и обучающихся; код 2 - Wi-Fi охватывает более половины "
        "площади здания и доступен только для работников образовательной организации; код 3 - Wi-Fi охватывает "
        "менее половины площади здания и доступен для работников образовательной организации и обучающихся; код "
        "4 - Wi-Fi охватывает менее половины площади здания и доступен только для работников образовательной "
        "организации. В случае отсутствия Wi-Fi в здании в графе 8 указывается код 5."),
    QStringLiteral("Укажите в графах 3, 4, 5 соответствующий код: да-1; нет-2. По общежитиям при наличии в здании "
                   "Wi-Fi (независимо от того, какую площадь здания он охватывает и кому предоставляется доступ) в "
                   "графе 8 указывается код 6. В случае отсутствия Wi-Fi в здании в графе 8 указывается код 5."),
};

const QString DeleteQuestion = QStringLiteral("Удалить запись?");

} // namespace

BuildingsPage::BuildingsPage(const QString& shortName, QWidget* parent)
    : EntryPage(2, shortName, parent)
    , m_model(new BuildingModel(this))
{
    setObjectName(QStringLiteral("section2"));
    connect(m_model, &BuildingModel::valueStored, this, &EntryPage::valueStored);
    // The model's buildings row 1 or 2 is sent as part 0 or 1, the numbering that restoreCells
    // takes when the change is undone or redone.
    connect(m_model, &BuildingModel::cellsEdited, this, [this](const QList<CellChange>& changes) {
        emit cellsEdited(m_model->organisation(), m_model->buildingRow() - 1, changes);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* title = new QLabel(Title, this);
    title->setObjectName(QStringLiteral("titleLabel_2"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // A bold font 20 pixels high keeps the minimum of 35; one of 30 pixels raises it to 42.
    title->setMinimumHeight(std::max(35, QFontMetrics(bold).height() + 12));
    layout->addWidget(title);

    auto* bar = new QHBoxLayout;
    const int margin = fontMetrics().height() / 4;
    bar->setContentsMargins(margin, margin, margin, margin);
    m_add = new QPushButton(QStringLiteral("Добавить"), this);
    m_add->setObjectName(QStringLiteral("addBuildingButton"));
    m_delete = new QPushButton(QStringLiteral("Удалить"), this);
    m_delete->setObjectName(QStringLiteral("deleteBuildingButton"));
    bar->addWidget(m_add);
    bar->addWidget(m_delete);
    bar->addStretch(1);
    layout->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("buildingTabs"));
    for (int tab = 0; tab < 2; ++tab) {
        auto* page = new QWidget(m_tabs);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(margin, margin, margin, margin);
        auto* hint = new QLabel(TabHints[tab], page);
        hint->setWordWrap(true);
        pageLayout->addWidget(hint);

        auto* grid = new GridView(page);
        grid->setObjectName(QStringLiteral("grid_2_") + QString::number(tab + 1));
        grid->setAccessibleName(Title + QStringLiteral(": ") + TabCaptions[tab]);
        // Both grids show the same model, so a tab change has to reload it; otherwise the new tab
        // would show the buildings of the old one.
        grid->setModel(m_model);
        grid->setBlockStore(m_model);
        grid->showRowIndicator();
        grid->setDigitsOnly(true);
        const auto& titles = BuildingModel::columnTitles();
        for (int column = 0; column < BuildingModel::ColumnCount; ++column)
            grid->setColumnWidth(column, titles[column].width);
        // These adjustments follow the loop because setting the plain widths afterwards would undo
        // them.
        grid->titleHeader()->widenColumnsToWords();
        grid->fitCodeColumns();
        pageLayout->addWidget(grid, 1);
        m_grids[tab] = grid;
        m_tabs->addTab(page, TabCaptions[tab]);
    }
    layout->addWidget(m_tabs, 1);

    // Connected once the tabs exist, since adding the first tab already emits currentChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { showTabBuildings(); });
    connect(m_add, &QPushButton::clicked, this, [this] { chooseBuildingKind(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteBuilding(); });
    addPageKey(m_add, QKeySequence(Qt::Key_Insert), [this] { chooseBuildingKind(); });
    addPageKey(m_delete, QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { deleteBuilding(); });
}

void BuildingsPage::addPageKey(QPushButton* button, const QKeySequence& key, const std::function<void()>& run)
{
    // The key works anywhere on the page, in the grids too; the button's tool tip names it.
    auto* action = new QAction(button->text(), this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, run);
    button->setToolTip(button->text() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
}

void BuildingsPage::setMarks(const QList<CellMark>& marks)
{
    m_model->setMarks(marks);
}

bool BuildingsPage::goToCell(const CellMark& cell)
{
    if (cell.row != 1 && cell.row != 2)
        return false;
    m_tabs->setCurrentIndex(cell.row - 1); // shows the buildings of that row
    // The lookup works only after the tab change above, when the model holds the buildings of the
    // cell's row. If the building or column is not found, the answer is false but the tab has
    // already changed.
    const int row = m_model->rowOfBuilding(cell.building);
    // Column numbers 3 to 8 of a mark stand for Gr3 to Gr8, so 5 becomes Gr3 + 2; the range check
    // below turns away the rest.
    const int column = BuildingModel::Gr3 + cell.column - 3;
    if (row < 0 || column < BuildingModel::Gr3 || column > BuildingModel::Gr8)
        return false;
    GridView* grid = currentGrid();
    grid->setFocus();
    grid->setCurrentIndex(m_model->index(row, column));
    grid->scrollTo(grid->currentIndex());
    return true;
}

void BuildingsPage::restoreCells(int part, const QList<CellChange>& changes, bool before)
{
    if (part != 0 && part != 1)
        return;
    m_tabs->setCurrentIndex(part); // shows the buildings of that row
    GridView* grid = currentGrid();
    grid->restoreChanges(changes, before);
    grid->setFocus();
}

void BuildingsPage::setWindowActions(const QList<QAction*>& actions)
{
    for (GridView* grid : m_grids)
        grid->setWindowActions(actions);
}

int BuildingsPage::currentBuildingRow() const
{
    return m_tabs->currentIndex() == 1 ? 2 : 1;
}

GridView* BuildingsPage::currentGrid() const
{
    return m_grids[m_tabs->currentIndex() == 1 ? 1 : 0];
}

void BuildingsPage::load(data::Connection& db, qlonglong organisation, int formId)
{
    // The edit is posted while the model still holds the organisation shown before. A text that is
    // refused does not stop the load; discardEdit then drops it.
    commitEdit();
    for (GridView* grid : m_grids)
        grid->discardEdit();
    // Must run before m_organisation is replaced, or the place would be filed under the new
    // organisation.
    keepPlace();
    m_db = &db;
    m_organisation = organisation;
    m_formId = formId;
    refilter();
}

void BuildingsPage::keepPlace()
{
    // m_shownTab names the tab whose buildings are in the model. On a change from tab 0 to tab 1
    // the tab widget already reports 1, while m_shownTab is still 0 and so picks the grid being
    // left.
    if (m_db && m_shownTab >= 0)
        m_places[m_organisation][m_shownTab] = m_grids[m_shownTab]->place();
}

void BuildingsPage::unload()
{
    // Nothing is committed here, so a caller that wants to keep an open edit must call commitEdit
    // first. The place is read before the model is cleared, while the grid still has its rows.
    keepPlace();
    // With -1 keepPlace does nothing until refilter has shown buildings again. m_places is left
    // alone, so an organisation opened later returns to its old place.
    m_shownTab = -1;
    for (GridView* grid : m_grids)
        grid->discardEdit();
    m_model->clear();
    m_db = nullptr;
}

QWidget* BuildingsPage::entryGrid() const
{
    return currentGrid();
}

bool BuildingsPage::commitEdit()
{
    bool committed = true;
    // A refusal in one grid does not end the loop; the other grid still gets its turn to commit.
    for (GridView* grid : m_grids) {
        if (!grid->commitEdit())
            committed = false;
    }
    return committed;
}

void BuildingsPage::refilter()
{
    if (!m_db)
        return;
    m_model->load(*m_db, m_organisation, m_formId, currentBuildingRow());
    // Set only after the load has succeeded, so an error leaves the number of the tab shown
    // before.
    m_shownTab = m_tabs->currentIndex() == 1 ? 1 : 0;
    const auto kept = m_places.constFind(m_organisation);
    // An organisation may have been visited on one tab only, so its entry can exist with the other
    // tab's place empty; that tab then opens at its first cell.
    if (kept != m_places.cend() && (*kept)[m_shownTab])
        currentGrid()->restorePlace(*(*kept)[m_shownTab]);
    else
        currentGrid()->goToFirstCell();
}

void BuildingsPage::showTabBuildings()
{
    // Before the first load and after unload there is no connection, and the tabs merely switch.
    if (!m_db)
        return;
    commitEdit();
    for (GridView* grid : m_grids)
        grid->discardEdit();
    keepPlace();
    try {
        refilter();
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
}

void BuildingsPage::chooseBuildingKind()
{
    // A refused edit keeps the dialog from opening, so the clerk can correct the text first.
    if (!m_db || !commitEdit())
        return;
    try {
        // The callback runs while exec is still waiting, so the page and the connection outlive
        // their use by the dialog. Errors from adding are caught inside the dialog; the handler
        // below receives those from its first load of the kinds.
        BuildingKindDialog classifier(
            *m_db, m_organisation, m_formId, currentBuildingRow(), [this](int kind) { addBuilding(kind); }, this);
        classifier.exec();
        // Typing goes on in the grid, at the building added last (or where it was), not on the button.
        currentGrid()->setFocus();
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
}

void BuildingsPage::addBuilding(int kind)
{
    // An error here travels back through the callback to BuildingKindDialog, which shows it and
    // stays open. A negative row leaves the current cell as it was.
    const int row = m_model->appendBuilding(kind);
    if (row < 0)
        return;
    GridView* grid = currentGrid();
    grid->setCurrentIndex(m_model->index(row, BuildingModel::Gr3));
    grid->scrollTo(grid->currentIndex());
    grid->setFocus();
}

void BuildingsPage::deleteBuilding()
{
    // No is the default answer, so a hasty Enter deletes nothing.
    if (!platform::messageService().askYesNo(
            platform::Message{platform::captions::Notice, DeleteQuestion, platform::MessageIcon::Information},
            platform::DefaultAnswer::No))
        return;
    GridView* grid = currentGrid();
    // Nothing to delete while a building is being edited or none is shown.
    if (!m_db || grid->cellDelegate()->openEditor() || m_model->rowCount() == 0)
        return;
    // Without a current cell the first building is the one deleted.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    try {
        m_model->removeBuilding(row);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        return;
    }
    // The building that moved up into the freed row becomes current, or the new last one. With
    // three buildings, deleting row 0 stays on row 0, while deleting row 2 goes to min(2, 1) = 1.
    // An empty list has no cell to select.
    if (m_model->rowCount() > 0)
        grid->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), BuildingModel::Gr3));
    grid->setFocus();
}

} // namespace zorv::entry
