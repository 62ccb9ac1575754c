/*
 * Lets zint lay out a Code 39 symbol as vector shapes and paints those shapes with QPainter. The
 * shapes are copied into a Code39Drawing, so a drawing outlives the zint symbol and can be painted
 * at different sizes. Bars, caption and overall size share one coordinate system, which painting
 * stretches onto the target as a whole.
 */
#include "reports/Code39.h"

#include "platform/Error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <memory>

namespace zorv::reports {

Code39Drawing code39Drawing(const QString& text, bool captionShown)
{
    // The deleter frees the symbol, with its vector and strings, on return and on a throw alike.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        throw platform::Error(QStringLiteral("Не удалось построить штрихкод."));
    symbol->symbology = BARCODE_CODE39;
    symbol->option_2 = 0;
    symbol->show_hrt = captionShown ? 1 : 0;
    symbol->height = 40;
    symbol->whitespace_width = 10;
    // Vector output measures one module as 2 * scale units.
    symbol->scale = 0.5f;

    const QByteArray data = text.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0);
    // Results below ZINT_ERROR are warnings: the symbol was still built and is used.
    if (result >= ZINT_ERROR || !symbol->vector) {
        throw platform::Error(QStringLiteral("Невозможно построить штрихкод Code 39 для текста \"%1\": %2")
                                  .arg(text, QString::fromUtf8(symbol->errtxt)));
    }
    Code39Drawing drawing;
    drawing.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next)
        drawing.bars.append(QRectF(bar->x, bar->y, bar->width, bar->height));
    if (const zint_vector_string* caption = symbol->vector->strings) {
        drawing.caption = QString::fromUtf8(reinterpret_cast<const char*>(caption->text), caption->length);
        drawing.captionSize = caption->fsize;
        drawing.captionTop = caption->y - caption->fsize; // zint places the baseline
    }
    return drawing;
}

void drawCode39(QPainter& painter, const QRectF& target, const Code39Drawing& drawing)
{
    // An empty size would divide by zero in the scaling below.
    if (drawing.size.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Width and height scale independently: a drawing 200 wide in a target 100 wide halves every
    // bar's width, whatever happens to its height.
    painter.scale(target.width() / drawing.size.width(), target.height() / drawing.size.height());
    painter.fillRect(QRectF(QPointF(0, 0), drawing.size), Qt::white);
    QPainterPath bars;
    for (const QRectF& bar : drawing.bars)
        bars.addRect(bar);
    painter.fillPath(bars, Qt::black);
    if (!drawing.caption.isEmpty()) {
        // As outlines: a font's size would follow the device's resolution, the outlines follow the bars.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(qMax(1, qRound(drawing.captionSize)));
        QPainterPath caption;
        caption.addText(0, 0, font, drawing.caption);
        const QRectF bounds = caption.boundingRect();
        // Outlines need not begin at x = 0, so their left edge is taken off: width 200 with bounds
        // from 2 to 102 shifts by 48, and the text spans 50 to 150. The ascent moves the baseline
        // down from the line's top.
        caption.translate((drawing.size.width() - bounds.width()) / 2 - bounds.left(),
                          drawing.captionTop + QFontMetricsF(font).ascent());
        painter.fillPath(caption, Qt::black);
    }
    painter.restore();
}

} // namespace zorv::reports
