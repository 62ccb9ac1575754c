/*
 * Lists the building kinds that ClassifierModel loads from the database and passes the chosen one
 * to the callback given by the opener; the dialog itself writes nothing. Adding a kind runs the
 * callback and then reloads the list, so the same window serves several additions. Enter and
 * Escape go through eventFilter, which gives them a different meaning in the grid and in the find
 * box. Searching and sorting work on the loaded model and do not read the database again.
 */
#include "entry/ui/BuildingKindDialog.h"

#include "entry/ClassifierModel.h"
#include "platform/Error.h"
#include "platform/MessageService.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace zorv::entry {

BuildingKindDialog::BuildingKindDialog(data::Connection& db, qlonglong organisation, int formId, int buildingRow,
                                       std::function<void(int kind)> addBuilding, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(db)
    , m_organisation(organisation)
    , m_formId(formId)
    , m_buildingRow(buildingRow)
    , m_addBuilding(std::move(addBuilding))
    , m_model(new ClassifierModel(this))
{
    setObjectName(QStringLiteral("buildingKindDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("kindGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnHidden(ClassifierModel::Kod, true); // KOD: width 0
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    // Both markers start pointing up; only the kind column's is in view. The header draws Qt::AscendingOrder as
    // an arrow pointing down, so the order given to it is the one whose arrow matches the marker.
    m_grid->horizontalHeader()->setSortIndicator(ClassifierModel::Name, Qt::DescendingOrder);
    // The filter sees a key before the table does, which is how Enter can add a kind instead of
    // being handled by the view.
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortByColumn(column); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { addChosenKind(); });
    layout->addWidget(m_grid, 1);

    m_findBar = new QWidget(this);
    auto* findLayout = new QHBoxLayout(m_findBar);
    const int margin = fontMetrics().height() / 3;
    findLayout->setContentsMargins(margin, margin, margin, 0);
    auto* findLabel = new QLabel(QStringLiteral("Найти:"), m_findBar);
    m_find = new QLineEdit(m_findBar);
    m_find->setObjectName(QStringLiteral("findEdit"));
    findLabel->setBuddy(m_find);
    m_find->installEventFilter(this);
    findLayout->addWidget(findLabel);
    findLayout->addWidget(m_find, 1);
    m_findBar->hide();
    // textEdited comes only from the user's typing, so text set by code starts no search.
    connect(m_find, &QLineEdit::textEdited, this, [this] { findNext(false); });
    layout->addWidget(m_findBar);

    auto* panel = new QWidget(this);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(margin, margin, margin, margin);
    auto* hint = new QLabel(QStringLiteral("Для поиска записи в таблице нажмите [Ctrl]+[F] "), panel);
    m_addButton = new QPushButton(QStringLiteral("Добавить"), panel);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_closeButton = new QPushButton(QStringLiteral("Закрыть"), panel);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Enter belongs to the grid and the find box, never to a default button.
    for (QPushButton* button : {m_addButton, m_closeButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    panelLayout->addWidget(hint, 1);
    panelLayout->addWidget(m_addButton);
    panelLayout->addWidget(m_closeButton);
    layout->addWidget(panel);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addChosenKind(); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { openFind(); });

    // 478 × 371 at the usual font, larger with a larger one.
    const double scale = std::max(1.0, fontMetrics().height() / 16.0);
    // With a font height of 24 the scale is 1.5, which gives 717 by 557. The width also never
    // falls below the size hint, so the hint text and both buttons fit.
    resize(std::max(static_cast<int>(std::lround(478 * scale)), sizeHint().width()),
           static_cast<int>(std::lround(371 * scale)));
    reloadKinds();
}

void BuildingKindDialog::reloadKinds()
{
    // An error thrown here leaves the caption and the current row untouched. addChosenKind shows
    // it in a message, while the constructor lets it pass to the code that opens the dialog.
    m_model->load(m_db, m_organisation, m_formId, m_buildingRow);
    setWindowTitle(classifierCaption(m_buildingRow));
    // Making the first row current gives Enter and the add button a kind to act on straight away.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, ClassifierModel::Name));
    m_grid->setFocus();
}

void BuildingKindDialog::addChosenKind()
{
    if (m_model->rowCount() == 0) {
        close();
        return;
    }
    const QModelIndex current = m_grid->currentIndex();
    // Without a current row the first kind is taken; the check above has made sure that there is
    // one.
    const int kind = m_model->kindAt(current.isValid() ? current.row() : 0);
    try {
        // The list is re-read only after the callback returns, so a failed addition keeps the list
        // and the current row for another try.
        m_addBuilding(kind);
        reloadKinds();
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
}

void BuildingKindDialog::sortByColumn(int column)
{
    // The column number is the index into m_markerDown, so other columns must be turned away
    // before the lookup.
    if (column != ClassifierModel::Kod && column != ClassifierModel::Name)
        return;
    // The old marker decides the new order. On the first click the marker is up (false), so the
    // rows are sorted descending and the marker turns down; the second click sorts ascending and
    // turns it up. Each column keeps its own marker, so returning to a column continues from its
    // last state.
    const bool ascending = m_markerDown[column];
    m_markerDown[column] = !ascending;
    m_model->sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The order is reversed for the header only, because its arrow for Qt::AscendingOrder points
    // down; the rows keep the order passed to the model.
    m_grid->horizontalHeader()->setSortIndicator(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void BuildingKindDialog::openFind()
{
    m_findBar->show();
    m_find->setFocus();
    // The previous search text is selected, so typing replaces it, while Enter repeats the search.
    m_find->selectAll();
}

void BuildingKindDialog::findNext(bool fromNext)
{
    const QModelIndex current = m_grid->currentIndex();
    // While typing, the search begins at the current row, so a longer text can stay on the row it
    // already matches. Enter begins one further: from row 4 it looks from row 5, otherwise it
    // would find the same row again.
    const int from = current.isValid() ? current.row() + (fromNext ? 1 : 0) : 0;
    const int row = m_model->findName(m_find->text(), from);
    // When nothing is found the current row stays where it was.
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, ClassifierModel::Name));
}

bool BuildingKindDialog::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Enter || key == Qt::Key_Return;
        if (object == m_grid && enter) {
            addChosenKind();
            return true;
        }
        if (object == m_find && enter) {
            findNext(true);
            return true;
        }
        // Escape closes just the find bar here; passed on, it would reach QDialog and close the
        // whole window.
        if (object == m_find && key == Qt::Key_Escape) {
            m_findBar->hide();
            m_grid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

} // namespace zorv::entry
