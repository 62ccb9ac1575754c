#pragma once

#include <QImage>
#include <QString>

namespace zorv::reports {

// A Code 39 barcode of the text, without check character, with the text printed under the bars unless
// captionShown is false.
// The picture is drawn at several pixels per bar module and lays out (device pixel ratio) at one module
// per 96-dpi pixel, about 0.26 mm, so that it stays sharp on paper. Throws zorv::Error when Code 39 cannot
// carry the text.
QImage code39Image(const QString& text, bool captionShown = true);

} // namespace zorv::reports
