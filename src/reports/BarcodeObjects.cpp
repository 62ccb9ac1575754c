/*
 * Lets a text document lay out and draw barcodes in place of images. Once convertImages() has
 * changed an image's object type, the layout asks intrinsicSize() for its room and drawObject()
 * for its picture, and both look the drawing up by the name kept in the format. Drawings should
 * therefore be set before the document is laid out: a name without one takes 1 by 1 and draws
 * nothing.
 */
#include "reports/BarcodeObjects.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zorv::reports {

namespace {

const QString Scheme = QStringLiteral("barcode:");

} // namespace

BarcodeObjects::BarcodeObjects(QTextDocument& document)
    : QObject(&document)
    , m_document(document)
{
    document.documentLayout()->registerHandler(ObjectType, this);
}

void BarcodeObjects::setDrawing(const QString& name, const Code39Drawing& drawing)
{
    m_drawings.insert(name.toLower(), drawing);
}

int BarcodeObjects::convertImages()
{
    struct Found
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    // Found first and changed afterwards, because changing formats while walking the blocks would
    // disturb the fragments under the iterator. The positions stay right, as no text is added or
    // removed.
    QList<Found> found;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && format.toImageFormat().name().startsWith(Scheme, Qt::CaseInsensitive))
                found.append({fragment.position(), fragment.length(), format});
        }
    }
    for (Found& object : found) {
        QTextCursor cursor(&m_document);
        cursor.setPosition(object.position);
        cursor.setPosition(object.position + object.length, QTextCursor::KeepAnchor);
        // Only the type changes; the image name stays in the format for drawingFor(). A converted
        // object is no longer an image format, so a second call passes over it.
        object.format.setObjectType(ObjectType);
        cursor.setCharFormat(object.format);
    }
    return int(found.size());
}

const Code39Drawing* BarcodeObjects::drawingFor(const QTextFormat& format) const
{
    const QString name = format.toImageFormat().name().mid(Scheme.size()).toLower();
    const auto drawing = m_drawings.constFind(name);
    // The pointer leads into the hash and holds only until the next setDrawing(), so use it at
    // once.
    return drawing == m_drawings.cend() ? nullptr : &*drawing;
}

QSizeF BarcodeObjects::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    const Code39Drawing* drawing = drawingFor(format);
    return drawing ? drawing->size : QSizeF(1, 1);
}

void BarcodeObjects::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format)
{
    if (const Code39Drawing* drawing = drawingFor(format))
        drawCode39(*painter, rect, *drawing);
}

} // namespace zorv::reports
