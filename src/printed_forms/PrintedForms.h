#pragma once

#include "reports/Report.h"
#include "reports/ReportDataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QList>
#include <memory>

namespace zorv::data {
class Connection;
}

namespace zorv::printed_forms {

// The printed forms of form 447: the report of one organisation and the empty blank. No widgets:
// the program's preview and zorvctl both build their documents here.

inline const QString ReportTemplate = QStringLiteral("REPORT_ZORV.fr3");
inline const QString BlankTemplate = QStringLiteral("REPORT_ZORV_Empty.fr3");
inline const QString BuildingsDataSet = QStringLiteral("frDS_R2");
inline const QString IdBarcode = QStringLiteral("BarCode_ID");
inline constexpr int HashBarcodeCount = 13;

// One section table of the printed report: its row count and its last value column.
struct PrintedSection
{
    int rows = 0;
    int lastColumn = 0;
};
// "R<section>_S<row>_C<column>".
QString cellVariableName(int section, int row, int column);
// The section tables as the report template's cell variables lay them out: sections 1 to the highest the
// template names, at indexes 0 up, each with its highest row and column; a section with no cell variable (the
// buildings, printed from their data set) has no rows.
QList<PrintedSection> printedSections(const QStringList& templateVariables);

// The text of a value in a cell: "0" for a value not above 0 or empty; otherwise its plain decimal form,
// whole numbers without a fraction, others with a decimal comma, never grouped, never in exponent form.
QString cellValueText(const QVariant& value);

// A read-only view of the rows of Q_Report, for the walk below: RAZDEL_ID, STRK and the value columns per row.
struct ReportRow
{
    int section = 0;
    int row = 0;
    QVariantList values; // the value columns in order
};
// The walk over rows in ascending order of section and row, the sections counted off in order: a section
// without rows at its turn "0" in every cell, a row missing within a section "-", values as cellValueText.
// A row is taken only for its own section and row, so that a row of a later section never fills a missing
// row of the one before. A section without rows in `sections` gets none.
QHash<QString, QString> cellVariables(const QList<ReportRow>& rows, const QList<PrintedSection>& sections);
// Q_Report of the organisation and form 447, walked as above.
QHash<QString, QString> cellVariables(data::Connection& db, qlonglong id, const QList<PrintedSection>& sections);
// Every column of the first row of Q_Titul, by its own name; none when the organisation has no row.
QHash<QString, QString> titleVariables(data::Connection& db, qlonglong id);
// The rows of Q_R2 (organisation, 447), the buildings of section 1.2, as the data set frDS_R2.
reports::ReportDataSet buildingsDataSet(data::Connection& db, qlonglong id);

// "Barcode1" ... "Barcode13".
QStringList hashBarcodeNames();
// The text of the thirteen hash barcodes: MD5 of the organisation's data hash (dataHashText, type 0).
QString hashBarcodeText(data::Connection& db, qlonglong id);
// "447-" and the ID padded with zeros to 10 digits; longer IDs as they are.
QString idBarcodeText(qlonglong id);

// Loads the report template from the program folder and checks that it holds every barcode object the
// report stamps (names compared without regard to case). Throws platform::Error naming the file (and the
// missing object).
std::unique_ptr<reports::Report> loadReportTemplate(const QString& programDir);

// The report of the organisation, filled and prepared: cell and title variables, frDS_R2, the barcodes.
// `progress` is told the steps of the layout (Report::prepare).
std::unique_ptr<reports::Report> filledReport(data::Connection& db, const QString& programDir, qlonglong id,
                                              const platform::StepProgress& progress = {});
// The empty blank, prepared: the template shown as it is.
std::unique_ptr<reports::Report> blankForm(const QString& programDir, const platform::StepProgress& progress = {});

} // namespace zorv::printed_forms
