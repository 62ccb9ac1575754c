#pragma once

#include "help/HelpContents.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace zorv::help {

// The help window: the pages of the help file with their table of contents, a search over their words, and
// "Назад" / "Вперед" through the pages seen.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Справка ЗОРВ");

    // `pagesDir` holds the pages and the table of contents the help file is compiled from.
    HelpWindow(const QString& pagesDir, const QList<ContentsEntry>& contents, QWidget* parent = nullptr);

    void openPage(const QString& page);
    // Lists the pages that hold every word of `words`, letter case ignored.
    void search(const QString& words);

    QTreeWidget* contentsTree() const { return m_tree; }
    QLineEdit* searchField() const { return m_searchField; }
    QListWidget* searchResults() const { return m_results; }
    QTextBrowser* browser() const { return m_browser; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }
    // The file name of the page shown.
    QString currentPage() const;

private:
    void addEntries(const QList<ContentsEntry>& entries, QTreeWidgetItem* parent);

    QString m_pagesDir;
    QList<ContentsEntry> m_pages; // every entry, in the order of the contents
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_searchField = nullptr;
    QListWidget* m_results = nullptr;
    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};

} // namespace zorv::help
