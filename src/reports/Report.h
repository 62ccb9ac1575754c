#pragma once

#include "reports/ReportDataSet.h"

#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace zorv::reports {

// One report: a template file, the values it is filled with, and the laid-out pages.
//
// The template is HTML (see TemplateExpander for placeholders, bands and groups); <img src="barcode:NAME">
// is the barcode object NAME, drawn as Code 39 from the text given by setBarcodeText; CSS
// page-break-before starts a new page. The page is A4, portrait unless the template carries
// <meta name="page-orientation" content="landscape">, with margins of 15 mm unless it carries
// <meta name="page-margins" content="MM"> (5 to 30).
//
// Preview, print, PDF and page pictures all draw the same paginated document, so they agree page for page.
class Report
{
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Reads the template file (UTF-8). Throws zorv::Error when it is missing or unreadable.
    void loadFromFile(const QString& path);
    void loadFromHtml(const QString& html);

    // Values are plain text: shown as they are, never read as template text.
    void setVariable(const QString& name, const QString& value);
    const QHash<QString, QString>& variables() const { return m_variables; }
    // Removes every variable; the next prepare() finds none.
    void clearVariables() { m_variables.clear(); }
    // Replaces a data set of the same name (compared without regard to case).
    void setDataSet(const ReportDataSet& dataSet);
    // captionShown false: the bars alone, without the text under them.
    void setBarcodeText(const QString& name, const QString& text, bool captionShown = true);
    // The barcode objects of the loaded template, as the template names them.
    QStringList barcodeNames() const;

    // Fills the template and lays out the pages. Throws zorv::Error on a faulty template or barcode text.
    void prepare();
    // Variables, fields and barcodes that the template names but nothing answered at the last prepare().
    const QStringList& unresolvedNames() const { return m_unresolved; }

    QPageLayout pageLayout() const { return m_pageLayout; }
    int pageCount() const;
    const QTextDocument* document() const { return m_document.get(); }

    // Draws the pages on a printer, a PDF writer or a preview, scaled to the device's page; false when the
    // device cannot be painted on.
    bool print(QPagedPaintDevice* device) const;
    // One page (from 0) as a picture of the whole sheet, margins included.
    QImage renderPage(int page, int dpi) const;
    // The cell texts of the table row at a point of a page (from 0), the point given as fractions of the
    // sheet's width and height; empty when no table row is there.
    QStringList tableRowAt(int page, QPointF sheetFraction) const;
    // The text of the report, one line per paragraph or table row (cells separated by TAB), no empty lines.
    QString plainText() const;

    // Writes the report to a file: PDF when the name ends in ".pdf", RTF with every page as a picture when it
    // ends in ".rtf", otherwise plain text in UTF-8.
    // The file is replaced only when complete. Throws zorv::Error when it cannot be written.
    void exportToFile(const QString& path) const;

private:
    void exportPdf(const QString& path) const;
    void exportText(const QString& path) const;
    void exportRtf(const QString& path) const;
    // The laid-out document; throws when prepare() has not run. Drawing needs it mutable.
    QTextDocument& preparedDocument() const;

    QString m_html;
    QHash<QString, QString> m_variables;
    QList<ReportDataSet> m_dataSets;
    QHash<QString, QString> m_barcodes;     // keyed by lower-case name
    QSet<QString> m_barcodesWithoutCaption; // lower-case names
    QPageLayout m_pageLayout;
    QStringList m_unresolved;
    QImage m_layoutDevice;
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace zorv::reports
