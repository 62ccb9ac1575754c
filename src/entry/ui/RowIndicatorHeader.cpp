/*
 * Draws a vertical header whose sections show only the style's section frame, with a right arrow
 * on the row that holds the parent view's current index.
 */
#include "entry/ui/RowIndicatorHeader.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionHeader>

namespace zorv::entry {

RowIndicatorHeader::RowIndicatorHeader(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(false);
}

QSize RowIndicatorHeader::sizeHint() const
{
    return {fontMetrics().height() + 4, length()};
}

void RowIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    // With no current cell the index is invalid and its row is -1, which matches no section, so no
    // arrow is drawn.
    if (!view || view->currentIndex().row() != logicalIndex)
        return;
    QStyleOption arrow;
    arrow.initFrom(this);
    // Half the shorter side keeps the arrow inside the section: 20 by 17 gives a side of 8.
    const int side = std::min(rect.width(), rect.height()) / 2;
    arrow.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, painter, this);
}

} // namespace zorv::entry
