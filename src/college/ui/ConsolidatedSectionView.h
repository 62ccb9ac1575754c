#pragma once

#include <QWidget>

namespace zorv::entry {
class GridView;
}

namespace zorv::college {

struct ConsolidatedPage;

// A section of the college's summed figures laid out as its section page (title panel, grids with the
// template's titles, row names and crossed-out cells), read-only. The buildings section shows the list of
// every organisation's buildings. The page's models must outlive the view.
class ConsolidatedSectionView : public QWidget
{
    Q_OBJECT

public:
    explicit ConsolidatedSectionView(const ConsolidatedPage& page, QWidget* parent = nullptr);

    entry::GridView* mainGrid() const { return m_main; }
    // Null for a section shown in one grid.
    entry::GridView* appendixGrid() const { return m_appendix; }

private:
    entry::GridView* m_main = nullptr;
    entry::GridView* m_appendix = nullptr;
};

} // namespace zorv::college
