/*
 * Lists the organisations of a college with their readiness and leads on to the summed figures.
 * reload() fills the table and the list of sections from the database; the constructor calls it
 * once and the refresh button again. A double click and Enter on a line both go through
 * chooseLine(), which emits the organisation's ID, while Enter in the section list does the same
 * as the show button. Actions started from buttons or keys that read the database run inside
 * runShowingErrors().
 */
#include "college/ui/HeadOverviewWindow.h"

#include "college/ConsolidatedReport.h"
#include "college/ui/ConsolidatedSectionWindow.h"
#include "data/ReportDatabase.h"
#include "output/BranchMerge.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/ShowingErrors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zorv::college {

namespace {

// The order must match the header labels and the items that lineItems() returns, since both are
// placed by position.
enum Column { Name, Sections, Findings, Readiness, ColumnCount };

// Makes the four cells of one line. The items have no owner until appendRow() hands them to the
// model.
QList<QStandardItem*> lineItems(const OverviewLine& line)
{
    auto* name = new QStandardItem(line.name);
    // The ID travels with the name cell, where chooseLine() reads it back, so a line needs no
    // lookup in m_overview.
    name->setData(line.id, Qt::UserRole);
    if (line.head) {
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
    }
    auto* sections = new QStandardItem(QStringLiteral("%1 из %2").arg(line.filledSections).arg(line.requiredSections));
    auto* findings = new QStandardItem(QString::number(line.findings));
    for (QStandardItem* number : {sections, findings})
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* readiness = new QStandardItem(line.ready ? QStringLiteral("готов") : line.reason);
    // The reason can be longer than its column, so the tooltip repeats it in full.
    readiness->setToolTip(readiness->text());
    if (!line.ready)
        readiness->setForeground(QColor(0xa0, 0x10, 0x10));
    QList<QStandardItem*> items{name, sections, findings, readiness};
    for (QStandardItem* item : items)
        item->setEditable(false);
    return items;
}

} // namespace

// Builds the widgets and connections first, because the closing reload() fills the model and the
// section list. That call is not wrapped, so a database error leaves the constructor and reaches
// whoever opens the window.
HeadOverviewWindow::HeadOverviewWindow(const QString& programDir, qlonglong headId, QWidget* parent)
    : QDialog(parent)
    , m_programDir(programDir)
    , m_headId(headId)
    , m_model(new QStandardItemModel(0, ColumnCount, this))
    , m_lines(new QTableView(this))
    , m_sections(new QComboBox(this))
{
    setObjectName(QStringLiteral("headOverviewWindow"));
    setWindowTitle(Caption);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Организация"), QStringLiteral("Разделы с данными"),
                                        QStringLiteral("Ошибок контроля"), QStringLiteral("Выходной файл")});
    m_lines->setObjectName(QStringLiteral("overviewLines"));
    m_lines->setModel(m_model);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setWordWrap(false);
    // Tab leaves the list for the window's buttons; the arrows move between the lines.
    m_lines->setTabKeyNavigation(false);
    m_lines->setAccessibleName(Caption);
    m_lines->verticalHeader()->hide();
    m_lines->horizontalHeader()->setStretchLastSection(true);
    m_lines->setToolTip(QStringLiteral("Двойной щелчок или Enter на строке выбирает организацию в главном окне"));
    m_sections->setObjectName(QStringLiteral("summedSections"));
    // Together with the minimum length below, this keeps long section captions from setting the
    // width of the window.
    m_sections->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_sections->setMinimumContentsLength(30);

    auto* hint =
        new QLabel(QStringLiteral("Двойной щелчок или Enter на строке выбирает организацию в главном окне."), this);
    auto* sectionLabel = new QLabel(QStringLiteral("Сводные данные раздела:"), this);
    sectionLabel->setBuddy(m_sections);
    auto* show = new QPushButton(QStringLiteral("&Показать"), this);
    show->setToolTip(QStringLiteral("Показать сводные данные раздела (Alt+П или Enter в списке разделов)"));
    show->setObjectName(QStringLiteral("showSummedButton"));
    auto* print = new QPushButton(QStringLiteral("Печать сводных данных"), this);
    print->setObjectName(QStringLiteral("printSummedButton"));
    auto* refresh = new QPushButton(QStringLiteral("Обновить"), this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);

    auto* summed = new QHBoxLayout;
    summed->addWidget(sectionLabel);
    summed->addWidget(m_sections, 1);
    summed->addWidget(show);
    summed->addWidget(print);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    // Enter belongs to the list that has the keyboard: no button takes it.
    for (QPushButton* button : {show, print, refresh, close})
        button->setAutoDefault(false);
    // Both lists pass their events through eventFilter() first, so Enter is seen there before the
    // widget handles it.
    m_lines->installEventFilter(this);
    m_sections->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lines, 1);
    layout->addLayout(summed);
    layout->addLayout(buttons);

    connect(m_lines, &QAbstractItemView::doubleClicked, this, &HeadOverviewWindow::chooseLine);
    connect(show, &QPushButton::clicked, this, [this] { platform::runShowingErrors([this] { showSummedSection(); }); });
    connect(print, &QPushButton::clicked, this, [this] { platform::runShowingErrors([this] { printSummed(); }); });
    connect(refresh, &QPushButton::clicked, this, [this] { platform::runShowingErrors([this] { reload(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    reload();
    resize(QSize(1000, 480).expandedTo(minimumSizeHint()));
    platform::fitIntoScreen(*this, parentWidget());
}

void HeadOverviewWindow::chooseLine(const QModelIndex& index)
{
    // The current index is invalid when the table has no current line, as with an empty list, and
    // then nothing is emitted.
    if (index.isValid())
        emit organisationChosen(m_model->item(index.row(), Name)->data(Qt::UserRole).toLongLong());
}

bool HeadOverviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the numeric keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_lines)
                chooseLine(m_lines->currentIndex());
            else if (watched == m_sections)
                platform::runShowingErrors([this] { showSummedSection(); });
            // Returning true ends the key press here, so neither the list nor the dialog acts on
            // it a second time.
            if (watched == m_lines || watched == m_sections)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// All database reads come before the table and the section list are touched, so an exception from
// one of them leaves both showing their former contents.
void HeadOverviewWindow::reload()
{
    const auto db = data::ReportDatabase::open(m_programDir);
    m_overview = headOverview(*db, m_headId);
    const QList<entry::SectionTemplate> templates = entry::readSectionTemplates(*db, data::ReportDatabase::FormId);
    // Starts with the short names so that a section without a template still gets an entry; the
    // templates replace the names of the others further down.
    QMap<int, QString> sectionNames = output::sectionShortNames(*db);

    m_model->removeRows(0, m_model->rowCount());
    for (const OverviewLine& line : std::as_const(m_overview))
        m_model->appendRow(lineItems(line));
    if (!m_overview.isEmpty())
        setWindowTitle(Caption + QStringLiteral(" — ") + m_overview.first().name);
    m_lines->resizeColumnsToContents();
    // Fits the name column to its contents but caps it at about 60 average characters, leaving
    // room for the stretched last column.
    m_lines->setColumnWidth(Name, std::min(m_lines->columnWidth(Name), fontMetrics().averageCharWidth() * 60));

    // The choice must be saved before clear() drops it. It is kept as a section number, not an
    // index, because the entries may shift between readings. An empty list, as on the first call,
    // gives 0.
    const int chosen = m_sections->currentData().toInt();
    m_sections->clear();
    for (const entry::SectionTemplate& section : templates)
        sectionNames[section.section] = section.shortName + QStringLiteral(". ") + section.caption;
    // A QMap iterates by ascending key, so the sections are listed in the order of their numbers.
    for (auto it = sectionNames.cbegin(); it != sectionNames.cend(); ++it)
        m_sections->addItem(it.value(), it.key());
    // findData() gives -1 for a section that is no longer listed, and the maximum turns this into
    // the first entry.
    m_sections->setCurrentIndex(std::max(0, m_sections->findData(chosen)));
}

void HeadOverviewWindow::showSummedSection()
{
    // The index is negative only while the list of sections is empty.
    if (m_sections->currentIndex() < 0)
        return;
    // The constructor reads the database and may throw; the exception then goes to the
    // runShowingErrors() around the caller.
    auto* window = new ConsolidatedSectionWindow(m_programDir, m_headId, m_sections->currentData().toInt(), this);
    // The window is shown without blocking, so several sections can be open side by side, and each
    // frees itself on closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// Reads the summed figures afresh, while the head's name comes from the last reload().
void HeadOverviewWindow::printSummed()
{
    const auto db = data::ReportDatabase::open(m_programDir);
    const QString headName = m_overview.isEmpty() ? QString() : m_overview.first().name;
    previewConsolidated(consolidatedReport(*db, m_headId), headName, this);
}

} // namespace zorv::college
