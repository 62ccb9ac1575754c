#include "reports/Report.h"

#include "platform/Error.h"
#include "platform/SystemErrorText.h"
#include "platform/WholeFile.h"
#include "reports/BarcodeObjects.h"
#include "reports/Code39.h"
#include "reports/FigureFitting.h"
#include "reports/PageRuns.h"
#include "reports/PlainText.h"
#include "reports/RowPagination.h"
#include "reports/TemplateExpander.h"
#include "reports/TemplateParts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace zorv::reports {

namespace {

// The document is laid out once, in 96-dpi pixels; every output scales that layout to its own resolution.
constexpr int LayoutDpi = 96;
constexpr double InchesPerMetre = 1 / 0.0254;

// Captures the name between "barcode:" and the closing quote; a source in single quotes is not
// matched.
const QRegularExpression& barcodePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(\bsrc\s*=\s*"barcode:([^"]+)")re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Each spelling once, in the order met. "A" and "a" are two entries here, as each needs an image
// resource under its own address, though both find the same text later.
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
    // The pages of a document lie below one another: with pages 1000 high, page 2 covers 2000 to
    // 2999.5 and is moved up by 2000.
    painter.translate(0, -page * pageSize.height());
    document.drawContents(&painter, QRectF(0, page * pageSize.height(), pageSize.width(), pageSize.height() - 0.5));
}

// The header's bottom stands this far above the body, in millimetres.
constexpr qreal PageHeaderGapMm = 1.5;
constexpr qreal MillimetresPerInch = 25.4;

void appendOnce(QStringList& names, const QString& name)
{
    if (!names.contains(name))
        names.append(name);
}

platform::Error cannotWrite(const QString& path, const QString& reason)
{
    return platform::Error(
        QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

// A prepare() in steps: each part of the template is filled; each of its runs (or the whole part) is laid
// out, its figures fitted and its table rows kept on their pages, one step each; the page headers follow
// once the pages are counted.
struct Report::Preparation
{
    QString header;
    QList<TemplatePart> parts;
    qsizetype part = 0; // the part in hand
    int stage = 0;      // of the document in hand
    QString html;       // the part in hand, filled; null until it is
    std::optional<PageRuns> runs;
    int first = 0; // the records of the run in hand
    int end = 0;
    bool filledAsBefore = false; // the run in hand: its hidden page filled as the last run measured
    bool measureFiller = false;  // the run in hand is laid out again: its header lay elsewhere
    std::unique_ptr<QTextDocument> document;
    std::vector<Run> laidOutRuns; // of the part in hand
    // Kept apart from m_parts until all is done, so that an earlier result stays readable while a
    // new one is prepared.
    std::vector<Part> laidOut;
    QStringList unresolved;
    // The pages of the finished parts, and so the number of the first page of the part in hand.
    int pages = 0;
};

Report::Report()
    : m_layoutDevice(1, 1, QImage::Format_ARGB32)
{
    // A single pixel is enough, since the image only gives the layout its resolution: 96 dots per
    // inch are 3780 per metre when rounded. Thus the layout does not depend on the screen.
    m_layoutDevice.setDotsPerMeterX(qRound(LayoutDpi * InchesPerMetre));
    m_layoutDevice.setDotsPerMeterY(qRound(LayoutDpi * InchesPerMetre));
}

// Defined here because the pointer to Preparation needs the complete type to delete it.
Report::~Report() = default;

void Report::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw platform::Error(QStringLiteral("Не найден файл шаблона отчета %1").arg(QDir::toNativeSeparators(path)));
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        throw platform::Error(QStringLiteral("Не удалось прочитать файл шаблона отчета %1: %2")
                                  .arg(QDir::toNativeSeparators(path),
                                       errno != 0 ? platform::systemErrorText(errno) : file.errorString()));
    }
    loadFromHtml(QString::fromUtf8(file.readAll()));
}

void Report::loadFromHtml(const QString& html)
{
    // A new template makes the prepared pages and a preparation under way void; variables, data
    // sets and barcodes stay for it.
    m_html = html;
    m_parts.clear();
    m_preparation.reset();
}

void Report::setVariable(const QString& name, const QString& value)
{
    m_variables.insert(name, value);
}

void Report::setDataSet(const ReportDataSet& dataSet)
{
    // A data set of the same name, in whatever case, is replaced where it stands, so the order of
    // the sets does not change.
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
    // Stored in lower case, as each look-up lowers the name too. Removing the name below lets a
    // later call bring back a caption that an earlier one left out.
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

QStringList Report::variableNames() const
{
    return templateVariableNames(m_html);
}

void Report::prepare(const platform::StepProgress& progress)
{
    startPreparing();
    const int parts = int(m_preparation->parts.size());
    if (progress)
        progress(0, parts);
    while (!prepareStep()) {
        if (progress)
            progress(int(m_preparation->part), parts);
    }
    if (progress)
        progress(parts, parts);
}

void Report::startPreparing()
{
    auto preparation = std::make_unique<Preparation>();
    // A copy: m_html keeps its header for the next preparation.
    QString html = m_html;
    preparation->header = takePageHeader(html);
    if (!preparation->header.isEmpty()) {
        TemplateExpander expander(m_variables, m_dataSets);
        preparation->header = expander.expand(preparation->header);
        for (const QString& name : expander.unresolvedNames())
            appendOnce(preparation->unresolved, name);
    }
    preparation->parts = splitTemplate(html);
    // Stored last: if filling the header throws, a preparation already under way is left as it
    // was.
    m_preparation = std::move(preparation);
}

bool Report::prepareStep()
{
    if (!m_preparation)
        startPreparing();
    Preparation& state = *m_preparation;
    try {
        if (state.part < state.parts.size()) {
            const TemplatePart& part = state.parts.at(state.part);
            switch (state.stage++) {
            case 0:
                if (state.html.isNull()) {
                    TemplateExpander expander(m_variables, m_dataSets);
                    state.html = expander.expand(part.html);
                    for (const QString& name : expander.unresolvedNames())
                        appendOnce(state.unresolved, name);
                    for (const QString& name : barcodesIn(state.html)) {
                        if (!m_barcodes.contains(name.toLower()))
                            appendOnce(state.unresolved, QStringLiteral("barcode:") + name);
                    }
                    if (m_recordsPerRun > 0)
                        state.runs = PageRuns::of(state.html, expander.bands());
                    state.first = 0;
                    state.end = state.runs ? std::min(m_recordsPerRun, state.runs->records()) : 0;
                }
                if (state.runs)
                    layOutRun(part.pageLayout);
                else
                    state.document = layOut(state.html, part.pageLayout);
                return false;
            case 1:
                shrinkWrappedFigures(*state.document);
                return false;
            default:
                keepTableRowsOnOnePage(*state.document, part.pageLayout.paintRectPixels(LayoutDpi).size());
                endRun();
                if (state.part < state.parts.size())
                    return false;
            }
        }
        m_parts = std::move(state.laidOut);
        m_unresolved = state.unresolved;
        const QString header = state.header;
        m_preparation.reset();
        layOutPageHeaders(header);
        return true;
    } catch (...) {
        m_preparation.reset();
        throw;
    }
}

void Report::layOutRun(const QPageLayout& pageLayout)
{
    Preparation& state = *m_preparation;
    const QString html = state.runs->html(state.first, state.end);
    const bool hidden = PageRuns::hiddenPages(state.first) > 0;
    state.filledAsBefore = false;
    if (hidden && !state.measureFiller) {
        state.document = layOut(html, pageLayout, [&state](QTextDocument& document) {
            state.filledAsBefore = state.runs->fillFirstPageAsBefore(document);
        });
    } else {
        state.document = layOut(html, pageLayout);
    }
    state.measureFiller = false;
    if (hidden && !state.filledAsBefore)
        state.runs->fillFirstPage(*state.document, pageLayout.paintRectPixels(LayoutDpi).height());
}

void Report::endRun()
{
    Preparation& state = *m_preparation;
    const TemplatePart& part = state.parts.at(state.part);
    state.stage = 0;
    const auto fallBackToWhole = [&state] {
        state.runs.reset();
        state.laidOutRuns.clear();
        state.first = 0;
    };
    if (state.runs) {
        // Runs whose columns differ are not pages of one table: the part is laid out whole.
        if (!state.laidOutRuns.empty() &&
            firstRowColumns(*state.document) != firstRowColumns(*state.laidOutRuns.front().document)) {
            fallBackToWhole();
            return;
        }
        // A run filled as before whose header lies elsewhere is laid out again, its filling row measured.
        const bool headerAsMeasured =
            PageRuns::hiddenPages(state.first) == 0 || state.runs->headerAsMeasured(*state.document);
        if (state.filledAsBefore && !headerAsMeasured) {
            state.measureFiller = true;
            return;
        }
        if (state.end < state.runs->records()) {
            const PageRuns::End end = state.runs->endOf(*state.document, state.first, state.end,
                                                        part.pageLayout.paintRectPixels(LayoutDpi).height());
            if (!end.fits) {
                fallBackToWhole();
            } else if (end.pages == 0) { // no settled page yet: a longer run
                state.end = std::min(state.first + 2 * (state.end - state.first), state.runs->records());
            } else {
                const int hidden = PageRuns::hiddenPages(state.first);
                state.laidOutRuns.push_back({std::move(state.document), hidden, end.pages - hidden});
                state.first = end.next;
                state.end = std::min(state.first + m_recordsPerRun, state.runs->records());
            }
            return;
        }
    }
    const int hidden = state.runs ? PageRuns::hiddenPages(state.first) : 0;
    const int pages = state.document->pageCount() - hidden;
    state.laidOutRuns.push_back({std::move(state.document), hidden, pages});
    Part laidOut;
    laidOut.pageLayout = part.pageLayout;
    laidOut.runs = std::move(state.laidOutRuns);
    laidOut.firstPage = state.pages;
    for (const Run& run : laidOut.runs)
        laidOut.pages += run.pages;
    if (laidOut.runs.size() > 1)
        laidOut.filledHtml = state.html;
    state.pages += laidOut.pages;
    state.laidOut.push_back(std::move(laidOut));
    state.laidOutRuns.clear();
    state.runs.reset();
    state.html = QString();
    ++state.part;
}

// A new, unprepared report with the same input, each data set cut by itself: for 5 records, sets
// of 3 and 100 rows keep 3 and 5. The number of records per run is not taken over. `records` must
// not be negative.
std::unique_ptr<Report> Report::withFirstRecords(int records) const
{
    auto head = std::make_unique<Report>();
    head->m_html = m_html;
    head->m_variables = m_variables;
    head->m_barcodes = m_barcodes;
    head->m_barcodesWithoutCaption = m_barcodesWithoutCaption;
    for (const ReportDataSet& set : m_dataSets)
        head->m_dataSets.append(
            ReportDataSet{set.name, set.columns, set.rows.first(std::min<qsizetype>(records, set.rows.size()))});
    return head;
}

bool Report::headerCountsPages() const
{
    QString html = m_html;
    // Looks for the total alone; a header with just the page's own number gives false.
    return takePageHeader(html).contains(QLatin1String("[#pages]"));
}

int Report::mostRecords() const
{
    qsizetype most = 0;
    for (const ReportDataSet& set : m_dataSets)
        most = std::max(most, set.rows.size());
    return int(most);
}

std::unique_ptr<QTextDocument> Report::newDocument()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    // Set before there is any content, so that text is measured at the layout's resolution from
    // the start.
    document->documentLayout()->setPaintDevice(&m_layoutDevice);
    document->setUseDesignMetrics(true);
    // The margins belong to the page layout, and the painter's origin already stands inside them.
    document->setDocumentMargin(0);
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    return document;
}

void Report::layOutPageHeaders(const QString& headerHtml)
{
    m_pageHeaders.clear();
    if (headerHtml.isEmpty())
        return;
    const QString pages = QString::number(pageCount());
    // A document for each page, since the page number in the text differs and parts may differ in
    // width. Without a header the list stays empty, which the readers check by its size.
    for (int page = 0; page < pageCount(); ++page) {
        QString html = headerHtml;
        // The closing bracket keeps the two marks apart, so replacing the first leaves "[#pages]"
        // alone. On the first of 12 pages "[#page]/[#pages]" becomes "1/12".
        html.replace(QLatin1String("[#page]"), QString::number(page + 1)).replace(QLatin1String("[#pages]"), pages);
        auto document = newDocument();
        document->setHtml(html);
        document->setTextWidth(pageLayout(page).paintRectPixels(LayoutDpi).width());
        m_pageHeaders.push_back(std::move(document));
    }
}

// Expects the painter's origin at the top left corner of the body; the header goes above it, into
// the top margin.
void Report::drawPageWithHeader(QPainter& painter, int page) const
{
    const auto [document, pageInDocument] = pageDocument(page);
    if (page < int(m_pageHeaders.size())) {
        QTextDocument& header = *m_pageHeaders[page];
        painter.save();
        // The gap is 1.5 * 96 / 25.4, about 5.7 pixels: a header 40 high starts 45.7 above the
        // body, and a higher one grows upwards.
        painter.translate(0, -header.size().height() - PageHeaderGapMm * LayoutDpi / MillimetresPerInch);
        header.drawContents(&painter);
        painter.restore();
    }
    painter.save();
    drawPage(painter, *document, pageInDocument);
    painter.restore();
}

std::pair<QTextDocument*, int> Report::pageDocument(int page) const
{
    const Part& part = partOf(page);
    int pageInPart = page - part.firstPage;
    for (const Run& run : part.runs) {
        if (pageInPart < run.pages)
            return {run.document.get(), run.firstPage + pageInPart};
        pageInPart -= run.pages;
    }
    throw platform::Error(QStringLiteral("В отчете нет страницы %1.").arg(page + 1));
}

std::unique_ptr<QTextDocument> Report::layOut(const QString& html, const QPageLayout& pageLayout,
                                              const std::function<void(QTextDocument&)>& beforeLayout)
{
    auto document = newDocument();
    // Laid out at the page's width without page ends: the rows are put on pages once the figures are fitted.
    // A document of no size is not laid out: one to be changed first is laid out once, after the change.
    const double width = pageLayout.paintRectPixels(LayoutDpi).width();
    if (beforeLayout)
        document->setPageSize(QSizeF(0, 0));
    else
        document->setTextWidth(width);
    auto* barcodes = new BarcodeObjects(*document);
    // The images only stand in for the barcode objects until the import is done.
    QImage placeholder(1, 1, QImage::Format_ARGB32);
    placeholder.fill(Qt::transparent);
    for (const QString& name : barcodesIn(html)) {
        document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("barcode:") + name), placeholder);
        const auto text = m_barcodes.constFind(name.toLower());
        if (text != m_barcodes.cend())
            barcodes->setDrawing(name, code39Drawing(*text, !m_barcodesWithoutCaption.contains(name.toLower())));
    }
    document->setHtml(html);
    barcodes->convertImages();
    // The part starts a page of its own already: a page break before its first element would leave that
    // page empty.
    QTextCursor start(document.get());
    if (start.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        QTextBlockFormat format = start.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        start.setBlockFormat(format);
    }
    if (beforeLayout) {
        beforeLayout(*document);
        document->setTextWidth(width);
    }
    return document;
}

const std::vector<Report::Part>& Report::preparedParts() const
{
    // A prepared template has at least one part, if only an empty one.
    if (m_parts.empty())
        throw platform::Error(QStringLiteral("Отчет не подготовлен."));
    return m_parts;
}

const Report::Part& Report::partOf(int page) const
{
    const std::vector<Part>& parts = preparedParts();
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (page >= part->firstPage && page < part->firstPage + part->pages)
            return *part;
    }
    throw platform::Error(QStringLiteral("В отчете нет страницы %1.").arg(page + 1));
}

int Report::pageCount() const
{
    const std::vector<Part>& parts = preparedParts();
    return parts.empty() ? 0 : parts.back().firstPage + parts.back().pages;
}

QPageLayout Report::pageLayout(int page) const
{
    return partOf(page).pageLayout;
}

const QTextDocument* Report::document(int part) const
{
    // The first run's document only, which for a long table is just its beginning; null for a
    // number out of range or before a preparation. The report keeps ownership.
    return part >= 0 && part < int(m_parts.size()) ? m_parts[part].runs.front().document.get() : nullptr;
}

bool Report::print(QPagedPaintDevice* device, int fromPage, int toPage) const
{
    // Page by page, so that a page of a PDF holds exactly the text seen on it. A device takes a new layout
    // for the page that starts after it is set.
    const int pages = pageCount();
    // Pages are given from 1, and 0 or less leaves that end open. Of 10 pages, 3 to 5 becomes 2 to
    // 4 counted from 0; a reversed range such as 8 to 2 is clamped to page 8 alone.
    const int first = fromPage > 0 ? std::min(fromPage, pages) - 1 : 0;
    const int last = toPage > 0 ? std::clamp(toPage, first + 1, pages) - 1 : pages - 1;
    // The first page begins together with the painter, so its layout must be set before that.
    if (pages > 0)
        device->setPageLayout(pageLayout(first));
    QPainter painter(device);
    if (!painter.isActive())
        return false;
    // On a device of 300 dpi a layout pixel is 3.125 dots; the line breaks stay those of the
    // layout.
    const qreal scale = qreal(device->logicalDpiX()) / LayoutDpi;
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            device->setPageLayout(pageLayout(page));
            device->newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        drawPageWithHeader(painter, page);
        painter.restore();
    }
    return true;
}

QImage Report::renderPage(int page, int dpi) const
{
    const QPageLayout layout = pageLayout(page);
    const QRect sheet = layout.fullRectPixels(dpi);
    const QRect body = layout.paintRectPixels(dpi);
    QImage image(sheet.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi * InchesPerMetre));
    image.setDotsPerMeterY(qRound(dpi * InchesPerMetre));
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The image is the whole sheet, margins included, so the origin is moved to the body before
    // scaling, while the offset is still in pixels of the image.
    painter.translate(body.topLeft());
    painter.scale(qreal(dpi) / LayoutDpi, qreal(dpi) / LayoutDpi);
    drawPageWithHeader(painter, page);
    return image;
}

// The texts of the table row nearest to a point of the sheet, given as fractions of its width and
// height with the margins included. Empty for a page out of range or a point that leads to no
// table.
QStringList Report::tableRowAt(int page, QPointF sheetFraction) const
{
    if (page < 0 || page >= pageCount())
        return {};
    const Part& part = partOf(page);
    const auto [laidOut, pageInPart] = pageDocument(page);
    QTextDocument& document = *laidOut;
    // The same geometry as the drawn pages: the body of the sheet at the layout resolution.
    const QRect sheet = part.pageLayout.fullRectPixels(LayoutDpi);
    const QRect body = part.pageLayout.paintRectPixels(LayoutDpi);
    // On a sheet 800 wide with a left margin of 40, the fraction 0.5 is 360 in the document. The
    // height also skips the earlier pages of the run's document, a hidden one included.
    const QPointF point(sheetFraction.x() * sheet.width() - body.left(),
                        sheetFraction.y() * sheet.height() - body.top() + pageInPart * document.pageSize().height());
    const int position = document.documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (position < 0)
        return {};
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    // The innermost table at that place: in a nested table its own row is returned, not that of
    // the table around it.
    QTextTable* table = cursor.currentTable();
    if (!table)
        return {};
    const int row = table->cellAt(cursor).row();
    QStringList cells;
    // A cell merged over several columns is repeated for each, so that the index in the list is
    // always the column.
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        // The zero-width spaces that let long sums break after "+" are no part of the text.
        cells.append(text.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).remove(QChar(0x200B)));
    }
    return cells;
}

QString Report::pageHeaderText(int page) const
{
    // Empty rather than an exception when the report has no header or the page does not exist.
    if (page < 0 || page >= int(m_pageHeaders.size()))
        return {};
    return documentPlainText(*m_pageHeaders[page], {}).trimmed();
}

QString Report::plainText() const
{
    const auto barcodeText = [this](const QTextFormat& format) {
        const QString name = format.toImageFormat().name();
        if (!name.startsWith(QLatin1String("barcode:"), Qt::CaseInsensitive))
            return QString();
        // 8 is the length of "barcode:". A name without a stored text gives an empty string, and
        // the object is left out.
        return m_barcodes.value(name.mid(8).toLower());
    };
    QString text;
    for (const Part& part : preparedParts()) {
        // The header is written once for each part, as it reads on the part's first page.
        const QString header = pageHeaderText(part.firstPage);
        if (!header.isEmpty())
            text += header + QLatin1Char('\n');
        if (part.filledHtml.isEmpty()) {
            text += documentPlainText(*part.runs.front().document, barcodeText);
            continue;
        }
        // The runs of a long table overlap by a page and repeat its header: the text is the whole's.
        QTextDocument whole;
        // Here the barcodes stay ordinary images, as convertImages() is not run; barcodeText reads
        // the name from the image format and still finds their texts.
        whole.setHtml(part.filledHtml);
        text += documentPlainText(whole, barcodeText);
    }
    return text;
}

void Report::exportToFile(const QString& path) const
{
    // The ending of the name decides, in whatever case; any other ending gives plain text.
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        exportPdf(path);
    else if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        exportRtf(path);
    else
        exportText(path);
}

void Report::exportPdf(const QString& path) const
{
    // Drawn into memory first: the PDF writer does not report a write that fails, and a PDF that lost its
    // end opens in no reader. The file is then written whole or not at all.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("ЗОРВ"));
        if (!print(&writer))
            throw cannotWrite(path, QStringLiteral("не удалось начать запись PDF"));
    }
    platform::writeWholeFile(path, pdf);
}

void Report::exportRtf(const QString& path) const
{
    // Word processors lay out text their own way; pictures of the pages keep the form as printed. Every page
    // is a section of its own, so that it keeps its sheet's orientation.
    constexpr int PictureDpi = 150;
    const auto twips = [](double points) { return QByteArray::number(qRound(points * 20)); };
    QByteArray rtf = "{\\rtf1\\ansi\\deff0\\margl0\\margr0\\margt0\\margb0\n";
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        const QPageLayout layout = pageLayout(page);
        const QSizeF paper = layout.fullRectPoints().size();
        rtf += "\\sectd\\pgwsxn" + twips(paper.width()) + "\\pghsxn" + twips(paper.height());
        if (layout.orientation() == QPageLayout::Landscape)
            rtf += "\\lndscpsxn";
        rtf += "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const QImage picture = renderPage(page, PictureDpi);
        picture.save(&buffer, "PNG");
        rtf += "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" +
               QByteArray::number(picture.height()) + "\\picwgoal" + twips(paper.width() - 1) + "\\pichgoal" +
               twips(paper.height() - 1) + "\n";
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            rtf += hex.mid(i, 128) + '\n';
        rtf += "}";
        rtf += page + 1 < pages ? "\\sect\n" : "\n";
    }
    rtf += "}\n";
    platform::writeWholeFile(path, rtf);
}

void Report::exportText(const QString& path) const
{
    platform::writeWholeFile(path, plainText().toUtf8());
}

} // namespace zorv::reports
