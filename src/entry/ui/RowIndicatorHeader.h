#pragma once

#include <QHeaderView>

namespace zorv::entry {

// The row indicator of the buildings grids: a narrow column of row heads with a marker at the current row.
class RowIndicatorHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit RowIndicatorHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
};

} // namespace zorv::entry
