#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace zorv::reports {

// A Code 39 barcode as shapes, measured in bar modules: one module lays out as one 96-dpi pixel (about
// 0.26 mm), and drawn as rectangles it stays sharp on any printer and small in a PDF.
struct Code39Drawing
{
    QSizeF size; // quiet zones and caption included
    QList<QRectF> bars;
    QString caption;       // the text under the bars, start and stop characters included; empty when not shown
    qreal captionTop = 0;  // where the caption's line starts
    qreal captionSize = 0; // its font's pixel size
};

// The barcode of the text, without check character, with the text under the bars unless captionShown is
// false. Throws platform::Error when Code 39 cannot carry the text.
Code39Drawing code39Drawing(const QString& text, bool captionShown = true);

// Draws the barcode on white, scaled to the target.
void drawCode39(QPainter& painter, const QRectF& target, const Code39Drawing& drawing);

} // namespace zorv::reports
