#include "reports/Code39.h"

#include "platform/Error.h"

#include <zint.h>

#include <memory>

namespace zorv::reports {

namespace {

constexpr int PixelsPerModule = 8;

} // namespace

QImage code39Image(const QString& text, bool captionShown)
{
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        throw Error(QStringLiteral("Не удалось построить штрихкод."));
    symbol->symbology = BARCODE_CODE39;
    symbol->option_2 = 0;
    symbol->show_hrt = captionShown ? 1 : 0;
    symbol->height = 40;
    symbol->whitespace_width = 10;
    // Raster output draws one module as 2 * scale pixels.
    symbol->scale = PixelsPerModule / 2.0f;

    const QByteArray data = text.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0);
    if (result >= ZINT_ERROR || !symbol->bitmap) {
        throw Error(QStringLiteral("Невозможно построить штрихкод Code 39 для текста \"%1\": %2")
                        .arg(text, QString::fromUtf8(symbol->errtxt)));
    }
    QImage image(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height, symbol->bitmap_width * 3,
                 QImage::Format_RGB888);
    QImage copy = image.copy();
    copy.setDevicePixelRatio(PixelsPerModule);
    return copy;
}

} // namespace zorv::reports
