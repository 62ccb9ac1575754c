#pragma once

#include "entry/TitleCells.h"

#include <QHeaderView>
#include <QPointer>

namespace zorv::entry {

// A horizontal header that draws column titles of several levels (the model's TitleLevelsRole): equal
// upper levels of neighbouring columns share one cell, long titles wrap, and the height follows the text
// at the current widths and font. Each section paints its slice of a shared cell, so scrolling and partial
// repaints stay consistent.
class MultiLevelHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit MultiLevelHeader(QWidget* parent = nullptr);

    // The header of a frozen-columns overlay draws with the bands (and height) of the grid's own header.
    void followBandsOf(MultiLevelHeader* leader);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;

    const TitleGrid& titles() const { return bandSource()->m_titles; }
    // Top of each band, and the total height as the last entry.
    const QList<int>& bandTops() const { return bandSource()->m_bandTops; }
    // The rectangle of a title cell in the header's viewport.
    QRect cellRect(const TitleCell& cell) const;

    // Width of the header's left part that an overlay covers (the frozen columns): a wide title keeps its text
    // in the part of its cell that is in view.
    void setCoveredLeft(int width);

    // Widens columns so that every title's longest word fits its cell: titles then wrap only between words.
    void widenColumnsToWords();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent* event) override;

private:
    const MultiLevelHeader* bandSource() const { return m_leader ? m_leader.data() : this; }
    void rebuildTitles();
    void relayoutBands();
    void bandsChanged();
    int padding() const;
    int textHeight(const QString& text, int width) const;

    TitleGrid m_titles;
    QList<QList<int>> m_cellsOfColumn;
    QList<int> m_bandTops;
    int m_coveredLeft = 0;
    QPointer<MultiLevelHeader> m_leader;
    QList<QPointer<MultiLevelHeader>> m_followers;
};

} // namespace zorv::entry
