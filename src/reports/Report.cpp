#include "reports/Report.h"

#include "platform/Error.h"
#include "reports/BarcodeObjects.h"
#include "reports/Code39.h"
#include "reports/PlainText.h"
#include "reports/RowPagination.h"
#include "reports/TemplateExpander.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace zorv::reports {

namespace {

// The document is laid out once, in 96-dpi pixels; every output scales that layout to its own resolution.
constexpr int LayoutDpi = 96;
constexpr double InchesPerMetre = 1 / 0.0254;

QPageLayout pageLayoutFor(const QString& html)
{
    static const QRegularExpression landscape(
        QStringLiteral(R"re(<meta\s+name\s*=\s*"page-orientation"\s+content\s*=\s*"landscape")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression margins(
        QStringLiteral(R"re(<meta\s+name\s*=\s*"page-margins"\s+content\s*=\s*"(\d{1,2})")re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch margin = margins.match(html);
    const qreal millimetres = margin.hasMatch() ? qBound(5, margin.captured(1).toInt(), 30) : 15;
    return QPageLayout(QPageSize(QPageSize::A4),
                       landscape.match(html).hasMatch() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(millimetres, millimetres, millimetres, millimetres), QPageLayout::Millimeter);
}

const QRegularExpression& barcodePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(\bsrc\s*=\s*"barcode:([^"]+)")re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QStringList barcodesIn(const QString& html)
{
    QStringList names;
    for (auto it = barcodePattern().globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// Draws one page of the laid-out document at the painter's origin. The layout draws every block that reaches
// its clip, bottom edge included, so the clip stops just short of the next page: a block starting there
// would be clipped away on paper but stay in a PDF's text.
void drawPage(QPainter& painter, QTextDocument& document, int page)
{
    const QSizeF pageSize = document.pageSize();
    painter.translate(0, -page * pageSize.height());
    document.drawContents(&painter, QRectF(0, page * pageSize.height(), pageSize.width(), pageSize.height() - 0.5));
}

Error cannotWrite(const QString& path, const QString& reason)
{
    return Error(QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

Report::Report()
    : m_pageLayout(pageLayoutFor({}))
    , m_layoutDevice(1, 1, QImage::Format_ARGB32)
{
    m_layoutDevice.setDotsPerMeterX(qRound(LayoutDpi * InchesPerMetre));
    m_layoutDevice.setDotsPerMeterY(qRound(LayoutDpi * InchesPerMetre));
}

Report::~Report() = default;

void Report::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw Error(QStringLiteral("Не найден файл шаблона отчета %1").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Не удалось прочитать файл шаблона отчета %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    loadFromHtml(QString::fromUtf8(file.readAll()));
}

void Report::loadFromHtml(const QString& html)
{
    m_html = html;
    m_pageLayout = pageLayoutFor(html);
    m_document.reset();
}

void Report::setVariable(const QString& name, const QString& value)
{
    m_variables.insert(name, value);
}

void Report::setDataSet(const ReportDataSet& dataSet)
{
    for (ReportDataSet& existing : m_dataSets) {
        if (existing.name.compare(dataSet.name, Qt::CaseInsensitive) == 0) {
            existing = dataSet;
            return;
        }
    }
    m_dataSets.append(dataSet);
}

void Report::setBarcodeText(const QString& name, const QString& text, bool captionShown)
{
    m_barcodes.insert(name.toLower(), text);
    if (captionShown)
        m_barcodesWithoutCaption.remove(name.toLower());
    else
        m_barcodesWithoutCaption.insert(name.toLower());
}

QStringList Report::barcodeNames() const
{
    return barcodesIn(m_html);
}

void Report::prepare()
{
    TemplateExpander expander(m_variables, m_dataSets);
    const QString html = expander.expand(m_html);
    QStringList unresolved = expander.unresolvedNames();

    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->documentLayout()->setPaintDevice(&m_layoutDevice);
    document->setUseDesignMetrics(true);
    document->setDocumentMargin(0);
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    auto* barcodes = new BarcodeObjects(*document);
    // The images only stand in for the barcode objects until the import is done.
    QImage placeholder(1, 1, QImage::Format_ARGB32);
    placeholder.fill(Qt::transparent);
    for (const QString& name : barcodesIn(html)) {
        document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("barcode:") + name), placeholder);
        const auto text = m_barcodes.constFind(name.toLower());
        if (text == m_barcodes.cend())
            unresolved.append(QStringLiteral("barcode:") + name);
        else
            barcodes->setDrawing(name, code39Drawing(*text, !m_barcodesWithoutCaption.contains(name.toLower())));
    }
    document->setHtml(html);
    barcodes->convertImages();
    document->setPageSize(m_pageLayout.paintRectPixels(LayoutDpi).size());
    keepTableRowsOnOnePage(*document);

    m_document = std::move(document);
    m_unresolved = unresolved;
}

QTextDocument& Report::preparedDocument() const
{
    if (!m_document)
        throw Error(QStringLiteral("Отчет не подготовлен."));
    return *m_document;
}

int Report::pageCount() const
{
    return preparedDocument().pageCount();
}

bool Report::print(QPagedPaintDevice* device) const
{
    // Page by page, so that a page of a PDF holds exactly the text seen on it.
    QTextDocument& document = preparedDocument();
    QPainter painter(device);
    if (!painter.isActive())
        return false;
    const qreal scale = qreal(device->logicalDpiX()) / LayoutDpi;
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            device->newPage();
        painter.save();
        painter.scale(scale, scale);
        drawPage(painter, document, page);
        painter.restore();
    }
    return true;
}

QImage Report::renderPage(int page, int dpi) const
{
    QTextDocument& document = preparedDocument();
    const QRect sheet = m_pageLayout.fullRectPixels(dpi);
    const QRect body = m_pageLayout.paintRectPixels(dpi);
    QImage image(sheet.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi * InchesPerMetre));
    image.setDotsPerMeterY(qRound(dpi * InchesPerMetre));
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(body.topLeft());
    painter.scale(qreal(dpi) / LayoutDpi, qreal(dpi) / LayoutDpi);
    drawPage(painter, document, page);
    return image;
}

QStringList Report::tableRowAt(int page, QPointF sheetFraction) const
{
    QTextDocument& document = preparedDocument();
    if (page < 0 || page >= document.pageCount())
        return {};
    // The same geometry as the drawn pages: the body of the sheet at the layout resolution.
    const QRect sheet = m_pageLayout.fullRectPixels(LayoutDpi);
    const QRect body = m_pageLayout.paintRectPixels(LayoutDpi);
    const QPointF point(sheetFraction.x() * sheet.width() - body.left(),
                        sheetFraction.y() * sheet.height() - body.top() + page * document.pageSize().height());
    const int position = document.documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (position < 0)
        return {};
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    QTextTable* table = cursor.currentTable();
    if (!table)
        return {};
    const int row = table->cellAt(cursor).row();
    QStringList cells;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        // The zero-width spaces that let long sums break after "+" are no part of the text.
        cells.append(text.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).remove(QChar(0x200B)));
    }
    return cells;
}

QString Report::plainText() const
{
    return documentPlainText(preparedDocument());
}

void Report::exportToFile(const QString& path) const
{
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        exportPdf(path);
    else if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        exportRtf(path);
    else
        exportText(path);
}

void Report::exportPdf(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(m_pageLayout);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("ЗОРВ"));
        if (!print(&writer))
            throw cannotWrite(path, QStringLiteral("не удалось начать запись PDF"));
    }
    if (!file.commit())
        throw cannotWrite(path, file.errorString());
}

void Report::exportRtf(const QString& path) const
{
    // Word processors lay out text their own way; pictures of the pages keep the form as printed.
    constexpr int PictureDpi = 150;
    constexpr double TwipsPerMillimetre = 1440 / 25.4;
    const QSizeF paper = m_pageLayout.fullRectPoints().size();
    const auto twips = [](double points) { return QByteArray::number(qRound(points * 20)); };
    QByteArray rtf = "{\\rtf1\\ansi\\deff0\\paperw" + twips(paper.width()) + "\\paperh" + twips(paper.height());
    if (m_pageLayout.orientation() == QPageLayout::Landscape)
        rtf += "\\landscape";
    rtf += "\\margl0\\margr0\\margt0\\margb0\n";
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const QImage picture = renderPage(page, PictureDpi);
        picture.save(&buffer, "PNG");
        const QSizeF millimetres = m_pageLayout.fullRect(QPageLayout::Millimeter).size();
        rtf += "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" +
               QByteArray::number(picture.height()) + "\\picwgoal" +
               QByteArray::number(qRound(millimetres.width() * TwipsPerMillimetre) - 20) + "\\pichgoal" +
               QByteArray::number(qRound(millimetres.height() * TwipsPerMillimetre) - 20) + "\n";
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            rtf += hex.mid(i, 128) + '\n';
        rtf += "}";
        rtf += page + 1 < pages ? "\\page\n" : "\n";
    }
    rtf += "}\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit())
        throw cannotWrite(path, file.errorString());
}

void Report::exportText(const QString& path) const
{
    const QByteArray text = plainText().toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw cannotWrite(path, file.errorString());
}

} // namespace zorv::reports
