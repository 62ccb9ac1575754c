#include "output/ui/BranchMergeWindow.h"

#include "data/ReportDatabase.h"
#include "output/DataFileCheck.h"
#include "output/ui/BranchOrganisationModel.h"
#include "platform/Error.h"
#include "platform/Settings.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace zorv::output {

namespace {

const QString ConnectionFailed = QStringLiteral("Ошибка подключения к БД - ");

// The general error handler: a command that fails ends, and its error's text is shown.
void guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Error& error) {
        showMessage(captions::Error, error.message(), MessageIcon::Error);
    }
}

} // namespace

BranchMergeWindow::BranchMergeWindow(const QString& programDir, qlonglong headId, QWidget* parent)
    : QDialog(parent)
    , m_programDir(programDir)
    , m_merge(headId)
{
    setWindowTitle(Caption);
    resize(1080, 360);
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

    m_checkVerdict = new QLabel(this);
    m_checkVerdict->setObjectName(QStringLiteral("checkVerdict"));
    m_checkVerdict->setWordWrap(true);
    m_checkVerdict->setTextFormat(Qt::PlainText);
    m_checkVerdict->setContentsMargins(6, 4, 6, 4);
    m_checkVerdict->hide();
    layout->addWidget(m_checkVerdict);

    m_gridPanel = new QFrame(this);
    m_gridPanel->setObjectName(QStringLiteral("gridPanel"));
    auto* panelLayout = new QVBoxLayout(m_gridPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_model = new BranchOrganisationModel(this);
    m_grid = new QTableView(m_gridPanel);
    m_grid->setObjectName(QStringLiteral("organisationGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const QList<OrganisationField>& fields = organisationFields();
    for (int column = 0; column < fields.size(); ++column) {
        m_grid->setColumnHidden(column, BranchOrganisationModel::title(fields[column].name).isEmpty());
        m_grid->setColumnWidth(column, BranchOrganisationModel::width(fields[column].name));
    }
    panelLayout->addWidget(m_grid);
    m_gridPanel->hide();
    layout->addWidget(m_gridPanel, 1);
    layout->addStretch(0);

    connect(m_selectFile, &QAction::triggered, this, &BranchMergeWindow::selectFile);
    connect(m_loadData, &QAction::triggered, this, &BranchMergeWindow::loadData);
    connect(m_exit, &QAction::triggered, this, &QDialog::close);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_merge.setCurrentOrganisation(current.row()); });
}

BranchMergeWindow::~BranchMergeWindow() = default;

void BranchMergeWindow::run(const QString& programDir, qlonglong headId, QWidget* parent)
{
    BranchMergeWindow window(programDir, headId, parent);
    window.exec();
}

void BranchMergeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        reloadBranches();
    }
}

void BranchMergeWindow::done(int result)
{
    m_db.reset();
    QDialog::done(result);
}

void BranchMergeWindow::reloadBranches()
{
    setWindowTitle(Caption);
    m_db.reset();
    m_merge.setBranches({});
    try {
        m_db = data::ReportDatabase::open(m_programDir);
    } catch (const Error& error) {
        showMessage(captions::Error, ConnectionFailed + error.message(), MessageIcon::Warning);
        return;
    }
    guarded([this] { m_merge.setBranches(readStoredBranches(*m_db)); });
}

void BranchMergeWindow::selectFile()
{
    const QString path = messageService().openFileName(QStringLiteral("Открыть"), DefaultFileName, FileFilter);
    if (path.isEmpty())
        return;
    if (m_db) {
        m_checkVerdict->setText(checkedFileVerdict(path, Settings(m_programDir).archivePassword(), *m_db));
        m_checkVerdict->show();
    }
    guarded([this, &path] {
        const QList<Message> shown = m_merge.loadFile(path, Settings(m_programDir).archivePassword());
        showFile();
        for (const Message& message : shown)
            messageService().showMessage(message);
    });
}

void BranchMergeWindow::loadData()
{
    if (!m_db)
        return;
    guarded([this] {
        const BranchMerge::Question question = m_merge.replaceQuestion(*m_db);
        if (question.refused) {
            messageService().showMessage(question.message);
            return;
        }
        if (!messageService().askYesNo(question.message))
            return;
        const Message replaced = m_merge.replace(*m_db);
        messageService().showMessage(replaced);
        reloadBranches();
    });
}

void BranchMergeWindow::showFile()
{
    m_model->setOrganisations(m_merge.file().organisations);
    if (m_merge.currentOrganisation() >= 0)
        m_grid->selectRow(m_merge.currentOrganisation());
    m_loadData->setEnabled(m_merge.branchFound());
    m_gridPanel->setVisible(m_merge.branchFound());
}

} // namespace zorv::output
