#pragma once

#include "entry/SectionTemplate.h"
#include "entry/ui/GridView.h"

namespace zorv::entry {

class SectionDataModel;

// A generated grid of a section page (the main grid or its appendix grid). The descriptive columns
// (row name and number) stay in view when the grid scrolls sideways: a second, borderless grid over the
// same model and selection shows only them, laid over the left edge of this one. Typed characters pass the
// key rules of the section. A grid of a section's data takes blocks of cells (GridView's block habits).
class SectionGrid : public GridView
{
    Q_OBJECT

public:
    explicit SectionGrid(SectionDataModel* model, QWidget* parent = nullptr);
    // The same layout over a read-only model of the section's grid (the summed figures), which takes no keys.
    SectionGrid(QAbstractItemModel* model, const GridTemplate& grid, QWidget* parent = nullptr);

    // Null for a read-only grid.
    SectionDataModel* dataModel() const { return m_model; }
    // The overlay with the frozen columns; null when the template freezes none.
    GridView* frozenView() const { return m_frozen; }

    TypedKey filterKey(const QModelIndex& index, QChar typed) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Widens the row-name column for the common names of the section, within a part of the screen.
    void layOut();
    void fitRowNameColumn();
    // The row-name column takes the width the grid leaves free; a row whose name is wider grows a line.
    void fitRowNamesToWidth();
    void setUpFrozenColumns(int count);
    void updateFrozenGeometry();
    int frozenWidth() const;

    SectionDataModel* m_model = nullptr;
    GridTemplate m_grid;
    GridView* m_frozen = nullptr;
    int m_frozenCount = 0;
    int m_nameColumn = -1;
    int m_fittedNameWidth = 0;
    int m_longestName = 0;
    bool m_fitting = false;
};

} // namespace zorv::entry
