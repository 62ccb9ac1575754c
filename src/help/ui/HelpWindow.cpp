/*
 * Shows the help pages in a text browser beside a tabbed pane with the contents tree and a word
 * search. The constructor fills the tree through addEntries(), which also flattens the nested
 * entries into m_pages; the first page shown and the search work from that list. Tree items and
 * search results carry their page name under the same role, and a click on either leads to
 * openPage(). The history behind the two buttons is kept by the browser.
 */
#include "help/ui/HelpWindow.h"

#include "platform/ui/ScreenFit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::help {

namespace {

constexpr int PageRole = Qt::UserRole;

// The text without its markup, so that a search does not hit tag names. A file that cannot be
// opened gives an empty text, and search() can then still find the entry by its title.
QString plainTextOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

} // namespace

HelpWindow::HelpWindow(const QString& pagesDir, const QList<ContentsEntry>& contents, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_pagesDir(pagesDir)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(Title);
    auto* closeByEscape = new QAction(this);
    closeByEscape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Works whichever child of the window has the keyboard.
    closeByEscape->setShortcutContext(Qt::WindowShortcut);
    addAction(closeByEscape);
    connect(closeByEscape, &QAction::triggered, this, &QWidget::close);

    m_back = new QToolButton(this);
    m_back->setText(QStringLiteral("Назад"));
    m_forward = new QToolButton(this);
    m_forward->setText(QStringLiteral("Вперед"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch(1);

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    // Needs m_tree to exist, since the top entries are hung directly on it.
    addEntries(contents, nullptr);
    m_tree->expandAll();

    auto* searchPage = new QWidget(this);
    m_searchField = new QLineEdit(searchPage);
    m_searchField->setPlaceholderText(QStringLiteral("Слова для поиска"));
    m_results = new QListWidget(searchPage);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(m_searchField);
    searchLayout->addWidget(m_results);

    auto* navigation = new QTabWidget(this);
    navigation->addTab(m_tree, QStringLiteral("Содержание"));
    navigation->addTab(searchPage, QStringLiteral("Поиск"));

    m_browser = new QTextBrowser(this);
    m_browser->setSearchPaths({pagesDir});
    m_browser->setOpenExternalLinks(true);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(navigation);
    splitter->addWidget(m_browser);
    // Only the browser has a stretch factor, so a wider window gives its extra width to the page
    // and not to the contents.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 660});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(900, 640);
    platform::fitIntoScreen(*this, parentWidget());

    // There is no history yet; from here on the browser's signals switch the buttons.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // An entry without a page, such as a mere heading, does nothing when clicked.
    const auto openItemPage = [this](const QString& page) {
        if (!page.isEmpty())
            openPage(page);
    };
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [openItemPage](QTreeWidgetItem* item) { openItemPage(item->data(0, PageRole).toString()); });
    connect(m_results, &QListWidget::itemClicked, this,
            [openItemPage](QListWidgetItem* item) { openItemPage(item->data(PageRole).toString()); });
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] { search(m_searchField->text()); });

    if (!m_pages.isEmpty())
        openPage(m_pages.first().page);
}

// Goes depth first, a parent before its children: A with children B and C, followed by D, is
// stored in m_pages as A, B, C, D. A null parent means the top level.
void HelpWindow::addEntries(const QList<ContentsEntry>& entries, QTreeWidgetItem* parent)
{
    for (const ContentsEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, entry.title);
        item->setData(0, PageRole, entry.page);
        m_pages.append(entry);
        addEntries(entry.children, item);
    }
}

void HelpWindow::openPage(const QString& page)
{
    m_browser->setSource(QUrl::fromLocalFile(QDir(m_pagesDir).filePath(page)));
}

QString HelpWindow::currentPage() const
{
    // Asked of the browser, so it is also right after a followed link or a step through the
    // history.
    return QFileInfo(m_browser->source().toLocalFile()).fileName();
}

// Reads the pages from disk on each search. Words may come in any order, in the title or the text,
// and also match inside longer words: "row sum" finds a page with "Summary" and "rows". Blank
// input just empties the list.
void HelpWindow::search(const QString& words)
{
    m_results->clear();
    const QStringList wanted = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return;
    for (const ContentsEntry& entry : std::as_const(m_pages)) {
        // The line break keeps a word from matching across the end of the title and the start of
        // the text.
        const QString text = entry.title + QLatin1Char('\n') + plainTextOf(QDir(m_pagesDir).filePath(entry.page));
        if (std::all_of(wanted.begin(), wanted.end(),
                        [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); })) {
            auto* item = new QListWidgetItem(entry.title, m_results);
            item->setData(PageRole, entry.page);
        }
    }
}

} // namespace zorv::help
