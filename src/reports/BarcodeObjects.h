#pragma once

#include "reports/Code39.h"

#include <QHash>
#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

namespace zorv::reports {

// The barcode objects of a laid-out report: the images "barcode:NAME" of the template become text objects
// drawn as Code 39 bars, so that every output (screen, printer, PDF, page pictures) draws the same shapes.
class BarcodeObjects : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int ObjectType = QTextFormat::UserObject + 39;

    // Registers itself with the document's layout; the document owns it.
    explicit BarcodeObjects(QTextDocument& document);

    // The drawing of barcode NAME (compared without regard to case).
    void setDrawing(const QString& name, const Code39Drawing& drawing);
    // Turns every image "barcode:NAME" of the document into a barcode object. Returns how many.
    int convertImages();

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    const Code39Drawing* drawingFor(const QTextFormat& format) const;

    QTextDocument& m_document;
    QHash<QString, Code39Drawing> m_drawings; // by lower-case name
};

} // namespace zorv::reports
