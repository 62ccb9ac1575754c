/*
 * Lets the user pick a branch data file, shows what it holds next to what the database holds, and
 * replaces the branch's data after a confirmation. The window decides little itself: BranchMerge
 * keeps the file, the matched or chosen branch and the list of stored branches, and the show
 * methods redraw the panels from it. The first show connects and reads the branches, selectFile()
 * feeds a file in, and loadData() asks, replaces, then reconnects and redraws. m_db is empty
 * before the first show, after a failed connection and once the window is closed, so the code that
 * uses it tests it first.
 */
#include "output/ui/BranchMergeWindow.h"

#include "data/DbError.h"
#include "data/ReportDatabase.h"
#include "output/DataFileCheck.h"
#include "output/ui/BranchOrganisationModel.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/ShowingErrors.h"
#include "platform/ui/ToolBarKeys.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace zorv::output {

namespace {

// The folder of the branch data file chosen last while the program runs.
QString& lastFileFolder()
{
    // One string for the whole process, returned by reference so that selectFile() can assign to
    // it. It outlives each window and is empty again at the next program start.
    static QString folder;
    return folder;
}

} // namespace

// Builds each widget once and touches no database; the connection waits for showEvent(). Panels
// that depend on a file start hidden and are only shown or hidden later, never rebuilt.
BranchMergeWindow::BranchMergeWindow(const QString& programDir, qlonglong headId, QWidget* parent)
    : QDialog(parent)
    , m_programDir(programDir)
    , m_merge(headId)
{
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_selectFile = m_toolBar->addAction(QStringLiteral("Выбрать файл"));
    m_selectFile->setObjectName(QStringLiteral("selectFileButton"));
    m_loadData = m_toolBar->addAction(QStringLiteral("Загрузить данные филиала"));
    m_loadData->setObjectName(QStringLiteral("loadDataButton"));
    m_loadData->setToolTip(QStringLiteral("Заменить филиал"));
    m_loadData->setEnabled(false);
    m_exit = m_toolBar->addAction(QStringLiteral("Выйти"));
    m_exit->setObjectName(QStringLiteral("exitButton"));
    layout->addWidget(m_toolBar);
    platform::reachByTab(m_toolBar);

    m_checkVerdict = new QLabel(this);
    m_checkVerdict->setObjectName(QStringLiteral("checkVerdict"));
    m_checkVerdict->setWordWrap(true);
    // Left to itself, QLabel guesses whether a text is rich text; set to plain, it shows angle
    // brackets in the verdict as they are.
    m_checkVerdict->setTextFormat(Qt::PlainText);
    m_checkVerdict->setContentsMargins(6, 4, 6, 4);
    m_checkVerdict->hide();

    m_detailsPanel = new QFrame(this);
    m_detailsPanel->setObjectName(QStringLiteral("detailsPanel"));
    m_detailsPanel->setFrameShape(QFrame::StyledPanel);
    auto* detailsLayout = new QVBoxLayout(m_detailsPanel);
    m_hint = new QLabel(QStringLiteral("Выберите файл данных, присланный филиалом (обычно DBZORVf.zip): кнопка "
                                       "«Выбрать файл». Здесь появится, от какого числа файл, для какого филиала "
                                       "и что в нём; данные филиала в БД заменяются только кнопкой "
                                       "«Загрузить данные филиала»."),
                        m_detailsPanel);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setWordWrap(true);
    detailsLayout->addWidget(m_hint);
    // Shares the panel with m_hint: showDetails() shows one of the two, depending on whether a
    // file is loaded.
    m_details = new QWidget(m_detailsPanel);
    auto* form = new QFormLayout(m_details);
    form->setContentsMargins(0, 0, 0, 0);
    // Adds one titled row to the form and hands back its value label for showDetails() to fill.
    // The label belongs to m_details, so the member pointers are not to be deleted.
    const auto detail = [this, form](const char* name, const QString& title) {
        auto* label = new QLabel(m_details);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(title, label);
        return label;
    };
    m_filePath = detail("filePath", QStringLiteral("Файл:"));
    m_fileWritten = detail("fileWritten", QStringLiteral("Записан филиалом:"));
    m_fileBranch = detail("fileBranch", QStringLiteral("Филиал:"));
    m_fileSections = detail("fileSections", QStringLiteral("Разделы с данными:"));
    m_fileValues = detail("fileValues", QStringLiteral("Значений:"));
    m_details->hide();
    detailsLayout->addWidget(m_details);
    layout->addWidget(m_detailsPanel);
    layout->addWidget(m_checkVerdict);

    m_choicePanel = new QFrame(this);
    m_choicePanel->setObjectName(QStringLiteral("choicePanel"));
    m_choicePanel->setFrameShape(QFrame::StyledPanel);
    auto* choiceLayout = new QVBoxLayout(m_choicePanel);
    m_choiceText = new QLabel(m_choicePanel);
    m_choiceText->setWordWrap(true);
    m_choiceText->setTextFormat(Qt::PlainText);
    m_branchChoice = new QComboBox(m_choicePanel);
    m_branchChoice->setObjectName(QStringLiteral("branchChoice"));
    // The width hint then does not follow the longest entry, so a long branch name cannot force
    // the window wider.
    m_branchChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_choiceText->setBuddy(m_branchChoice);
    choiceLayout->addWidget(m_choiceText);
    choiceLayout->addWidget(m_branchChoice);
    m_choicePanel->hide();
    layout->addWidget(m_choicePanel);

    m_changesPanel = new QFrame(this);
    m_changesPanel->setObjectName(QStringLiteral("changesPanel"));
    auto* changesLayout = new QVBoxLayout(m_changesPanel);
    changesLayout->setContentsMargins(6, 4, 6, 4);
    m_changesTitle = new QLabel(m_changesPanel);
    m_changesTitle->setWordWrap(true);
    m_changesTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The three columns are filled by position in showChanges(): a change to their number or order
    // has to be made in both places.
    m_changes = new QTableWidget(0, 3, m_changesPanel);
    m_changes->setObjectName(QStringLiteral("requisiteChanges"));
    m_changes->setHorizontalHeaderLabels(
        {QStringLiteral("Реквизит"), QStringLiteral("Сейчас в БД"), QStringLiteral("В файле")});
    m_changes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_changes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_changes->verticalHeader()->hide();
    m_changes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Has to come after the call for the whole header, which sets every column to stretch and
    // would undo this exception for the first one.
    m_changes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_changes->setWordWrap(false);
    changesLayout->addWidget(m_changesTitle);
    changesLayout->addWidget(m_changes);
    m_changesPanel->hide();
    // The factor 1 is only the starting value; showChanges() sets it to 0 or 1 with each list it
    // shows.
    layout->addWidget(m_changesPanel, 1);

    m_gridPanel = new QFrame(this);
    m_gridPanel->setObjectName(QStringLiteral("gridPanel"));
    auto* panelLayout = new QVBoxLayout(m_gridPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The window owns the model, as setModel() does not take ownership.
    m_model = new BranchOrganisationModel(this);
    m_grid = new QTableView(m_gridPanel);
    m_grid->setObjectName(QStringLiteral("organisationGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // Tab then leaves the grid for the next control instead of walking from cell to cell.
    m_grid->setTabKeyNavigation(false);
    m_grid->setAccessibleName(QStringLiteral("Филиалы"));
    // The loop takes grid column n to be fields[n], so the model's columns must keep the order of
    // this list.
    const QList<OrganisationField>& fields = organisationFields();
    for (int column = 0; column < fields.size(); ++column) {
        m_grid->setColumnHidden(column, BranchOrganisationModel::title(fields[column].name).isEmpty());
        m_grid->setColumnWidth(column, BranchOrganisationModel::width(fields[column].name));
        // The name and the address share what the window's width leaves, so every column stays in view.
        if (fields[column].name == QLatin1String("NAME") || fields[column].name == QLatin1String("POST"))
            m_grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    panelLayout->addWidget(m_grid);
    m_gridPanel->hide();
    layout->addWidget(m_gridPanel, 1);
    // Takes the spare height while no panel with a stretch factor above 0 is visible, which keeps
    // the panels at the top of the window.
    layout->addStretch(0);

    // Comes after the optional panels are hidden, so that they do not count in the minimum size
    // hint.
    fitToScreen();

    connect(m_selectFile, &QAction::triggered, this, &BranchMergeWindow::selectFile);
    connect(m_loadData, &QAction::triggered, this, &BranchMergeWindow::loadData);
    connect(m_exit, &QAction::triggered, this, &QDialog::close);
    // Has to follow setModel(), which gives the grid a new selection model; a connection to an
    // earlier one would stay silent. The row test ends the call that showFile() causes when it
    // selects the row BranchMerge already holds. A real change of row can change both the matched
    // branch and the requisites, so both panels are redrawn.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.row() == m_merge.currentOrganisation())
                    return;
                m_merge.setCurrentOrganisation(current.row());
                showChoice();
                showChanges();
            });
    // The activated signal comes only from a user's choice, so showChoice() can clear and refill
    // the list without choosing a branch by it.
    connect(m_branchChoice, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_branchChoice->itemData(index);
        // The "not chosen" entry carries no data, so picking it leaves the choice in BranchMerge
        // as it was.
        if (!id.isNull())
            m_merge.chooseBranch(id.toLongLong());
        m_loadData->setEnabled(m_merge.branchFound());
        showChanges();
    });
}

// Defined here because destroying the unique_ptr needs the complete Connection type, which the
// header only declares.
BranchMergeWindow::~BranchMergeWindow() = default;

void BranchMergeWindow::fitToScreen()
{
    // The grid's columns side by side, at most; never wider or taller than the screen the window opens on.
    resize(QSize(1080, 520).expandedTo(minimumSizeHint()));
    platform::fitIntoScreen(*this, parentWidget());
}

// Tries the remembered folder, then downloads, then documents, and falls back to the home folder.
// Each candidate must still exist as a folder, since the remembered one may have been deleted or
// its drive removed since the last choice.
QString BranchMergeWindow::fileDialogFolder()
{
    if (!lastFileFolder().isEmpty() && QFileInfo(lastFileFolder()).isDir())
        return lastFileFolder();
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void BranchMergeWindow::run(const QString& programDir, qlonglong headId, QWidget* parent)
{
    // Lives on the stack and is destroyed on return, before the parent, so the parent never
    // deletes it a second time.
    BranchMergeWindow window(programDir, headId, parent);
    window.exec();
}

void BranchMergeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event can come more than once, for instance when a minimised window is restored; the
    // flag keeps the connection and the branch list from being renewed each time.
    if (!m_shown) {
        m_shown = true;
        reloadBranches();
    }
}

// QDialog's accept(), reject() and closing the visible window all end here. The connection is
// dropped before the base class ends exec(), so the caller of run() goes on with it already
// closed.
void BranchMergeWindow::done(int result)
{
    m_db.reset();
    QDialog::done(result);
}

void BranchMergeWindow::reloadBranches()
{
    setWindowTitle(Caption);
    // Releases the old connection before a new one is opened; if opening throws, m_db stays empty
    // and the other methods see that there is none.
    m_db.reset();
    try {
        m_db = data::ReportDatabase::open(m_programDir);
    } catch (const platform::Error& error) {
        // Without a connection no branch of an earlier one may remain as a target. A file can
        // still be opened and its details read.
        m_merge.setBranches({});
        platform::showMessage(platform::captions::Error, data::messages::ConnectionFailedPrefix + error.message(),
                              platform::MessageIcon::Warning);
        return;
    }
    // If reading throws, setBranches() is not reached: the previous list stays while the new
    // connection remains open.
    platform::runShowingErrors([this] { m_merge.setBranches(readStoredBranches(*m_db)); });
}

void BranchMergeWindow::selectFile()
{
    const QString path =
        platform::messageService().openFileName(QStringLiteral("Открыть"), fileDialogFolder(), FileFilter);
    // An empty path means the dialog was cancelled; the file shown before stays as it is.
    if (path.isEmpty())
        return;
    // The check compares with the database, so without a connection the file is loaded with no new
    // verdict.
    if (m_db) {
        m_checkVerdict->setText(checkedFileVerdict(path, platform::Settings(m_programDir).archivePassword(), *m_db));
        m_checkVerdict->show();
    }
    // Set before loading, so the next dialog opens in this folder even when the file turns out to
    // be unreadable.
    lastFileFolder() = QFileInfo(path).absolutePath();
    platform::runShowingErrors([this, &path] {
        const QList<platform::Message> shown =
            m_merge.loadFile(path, platform::Settings(m_programDir).archivePassword());
        // The panels are redrawn before the messages are shown. If loadFile() throws, neither
        // happens.
        showFile();
        for (const platform::Message& message : shown)
            platform::messageService().showMessage(message);
    });
}

void BranchMergeWindow::loadData()
{
    if (!m_db)
        return;
    platform::runShowingErrors([this] {
        // Asked before anything is written. A refusal carries its reason in the same message,
        // which is then shown without a yes/no choice.
        const BranchMerge::Question question = m_merge.replaceQuestion(*m_db);
        if (question.refused) {
            platform::messageService().showMessage(question.message);
            return;
        }
        // Replacing a branch's figures takes a deliberate "Да".
        if (!platform::messageService().askYesNo(question.message, platform::DefaultAnswer::No))
            return;
        const platform::Message replaced = m_merge.replace(*m_db);
        platform::messageService().showMessage(replaced);
        // Must come before showFile(), which draws from the branch list and the connection renewed
        // here. If reconnecting fails, showFile() still works, as the methods it calls test m_db.
        reloadBranches();
        showFile();
    });
}

// Redraws everything that depends on the file. Organisations go into the model first, because the
// row to select exists only after that; a negative current organisation means there is none to
// select.
void BranchMergeWindow::showFile()
{
    m_model->setOrganisations(m_merge.file().organisations);
    if (m_merge.currentOrganisation() >= 0)
        m_grid->selectRow(m_merge.currentOrganisation());
    m_loadData->setEnabled(m_merge.branchFound());
    // The organisations are shown only when a file is loaded and the database has branches to
    // match them with.
    m_gridPanel->setVisible(m_merge.details().has_value() && !m_merge.branches().isEmpty());
    showDetails();
    showChoice();
    showChanges();
}

void BranchMergeWindow::showChoice()
{
    m_choicePanel->setVisible(m_merge.choiceNeeded());
    if (!m_merge.choiceNeeded())
        return;
    const std::optional<FileDetails> details = m_merge.details();
    // A dash stands in when no file details or no ID are present, so the sentence below still
    // reads whole.
    const QString fileId = details && details->id ? QString::number(*details->id) : QStringLiteral("—");
    QString text = QStringLiteral("Филиала с ID %1 из файла в БД нет. Выберите филиал БД, который заменят данные "
                                  "файла")
                       .arg(fileId);
    // Says on what ground the preselected branch was proposed, so the user can judge it; without
    // such a match the sentence just ends in a colon.
    switch (m_merge.match().by) {
    case BranchMatch::By::Codes:
        text += QStringLiteral(" (предложен филиал с теми же ИНН и КПП):");
        break;
    case BranchMatch::By::Name:
        text += QStringLiteral(" (предложен филиал с тем же наименованием):");
        break;
    default:
        text += QLatin1Char(':');
    }
    m_choiceText->setText(text);

    m_branchChoice->clear();
    // QComboBox makes the first entry added the current one, so with no branch chosen this entry
    // is what the user sees, not the first branch.
    if (!m_merge.chosenBranch())
        m_branchChoice->addItem(QStringLiteral("— филиал не выбран —"));
    for (const StoredBranch& branch : m_merge.branches()) {
        // Codes that are empty are left out: a branch with ID 12, an ИНН and no КПП reads "name
        // (ID 12, ИНН …)". The ID also goes in as the entry's data, which the activated handler
        // reads back.
        QStringList codes{QStringLiteral("ID %1").arg(branch.id)};
        if (!branch.inn.isEmpty())
            codes << QStringLiteral("ИНН ") + branch.inn;
        if (!branch.kpp.isEmpty())
            codes << QStringLiteral("КПП ") + branch.kpp;
        m_branchChoice->addItem(
            branch.name + QStringLiteral(" (") + codes.join(QStringLiteral(", ")) + QLatin1Char(')'), branch.id);
    }
    // The entry is found by its ID, not by position; if the ID is not in the list, findData()
    // gives -1 and the box shows no selection.
    if (m_merge.chosenBranch())
        m_branchChoice->setCurrentIndex(m_branchChoice->findData(*m_merge.chosenBranch()));
}

// Works out afresh what the file would change in the target branch, and sets the load command with
// it, so it is called after each change of file, organisation or chosen branch.
void BranchMergeWindow::showChanges()
{
    m_loadData->setEnabled(m_merge.branchFound());
    m_changesPanel->setVisible(m_merge.branchFound() && m_db);
    if (!m_merge.branchFound() || !m_db)
        return;
    QList<RequisiteChange> changes;
    try {
        changes = m_merge.mergedRequisites(*m_db).changes;
    } catch (const platform::Error& error) {
        // The question says it when the load command is used.
        m_changesTitle->setText(error.message());
        // Rows of an earlier comparison must not stand under the error text; the next successful
        // call decides anew whether the table is visible.
        m_changes->hide();
        return;
    }
    m_changesTitle->setText(changes.isEmpty()
                                ? QStringLiteral("Реквизиты филиала в БД файл не изменит.")
                                : QStringLiteral("Реквизиты, которые заменит файл (реквизиты, пустые в файле, "
                                                 "останутся как в БД):"));
    m_changes->setVisible(!changes.isEmpty());
    // Only a list of changes takes room from the file's organisations.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->setStretchFactor(m_changesPanel, changes.isEmpty() ? 0 : 1);
    // Surplus rows of a longer earlier list go away here, and setItem() below deletes the item it
    // replaces, so nothing has to be cleared by hand.
    m_changes->setRowCount(static_cast<int>(changes.size()));
    for (int row = 0; row < changes.size(); ++row) {
        const RequisiteChange& change = changes[row];
        // Marks an empty value in words, so that a requisite being filled for the first time does
        // not look like a blank cell.
        const QString now = change.now.isEmpty() ? QStringLiteral("(пусто)") : change.now;
        int column = 0;
        for (const QString& text : {change.caption, now, change.file}) {
            auto* item = new QTableWidgetItem(text);
            // Word wrap is off in this table, so a long value may be cut in its cell; the tooltip
            // gives it in full.
            item->setToolTip(text);
            m_changes->setItem(row, column++, item);
        }
    }
}

void BranchMergeWindow::showDetails()
{
    const std::optional<FileDetails> details = m_merge.details();
    // With no file loaded only the hint shows, and the labels keep their old text unseen.
    m_hint->setVisible(!details);
    m_details->setVisible(details.has_value());
    if (!details)
        return;
    m_filePath->setText(QDir::toNativeSeparators(details->path));
    m_fileWritten->setText(details->written.isEmpty() ? QStringLiteral("дата в файле не указана") : details->written);
    m_fileBranch->setText(branchIdentity({details->id ? QString::number(*details->id) : QString(), details->name}));
    QStringList sections;
    // Stays empty without a connection or when the names cannot be read. Each section then falls
    // back to its number: section 7 with no name is listed as "7".
    QMap<int, QString> names;
    if (m_db) {
        try {
            names = sectionShortNames(*m_db);
        } catch (const platform::Error&) {
            // The numbers stand for the names.
        }
    }
    for (const int section : details->amount.sections)
        sections << names.value(section, QString::number(section));
    m_fileSections->setText(sections.isEmpty() ? QStringLiteral("нет") : sections.join(QStringLiteral(", ")));
    m_fileValues->setText(details->amount.values == 0
                              ? QStringLiteral("нет")
                              : QString::number(details->amount.values) + QStringLiteral(" (отличных от нуля)"));
}

} // namespace zorv::output
