/*
 * Fills the printed form of one report from the database. filledReport() drives the work: it loads
 * the template, hands over the buildings as a data set, sets the cell and title variables, writes
 * the barcodes and then prepares the report. The template itself decides which cells are filled:
 * printedSections() derives the size of each table from the variable names, and cellVariables()
 * walks the query rows against those sizes. blankForm() prepares a separate template without data.
 */
#include "printed_forms/PrintedForms.h"

#include "data/Connection.h"
#include "data/DataHash.h"
#include "data/ReportDatabase.h"
#include "data/Statement.h"
#include "data/ValueColumns.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "reports/TemplateExpander.h"
#include "reports/TemplateFile.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace zorv::printed_forms {

namespace {

// Cell variables beyond these are no table of the form (a damaged template): they are left unfilled rather than
// walked.
constexpr int MaxPrintedSections = 99;
constexpr int MaxPrintedRows = 999;

// -1 marks a value that is no number; printed sections and rows count from 1, so it equals none of
// them.
int intValue(const QVariant& value)
{
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : -1;
}

} // namespace

// R carries the section and S the row: section 2, row 5, column 4 gives R2_S5_C4.
// printedSections() parses the same pattern, so the two must change together.
QString cellVariableName(int section, int row, int column)
{
    return QStringLiteral("R%1_S%2_C%3").arg(section).arg(row).arg(column);
}

QString cellValueText(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("0");
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Written as a negation so that NaN, which is not greater than 0, prints as "0" along with
    // negative numbers and text.
    if (!ok || !(number > 0))
        return QStringLiteral("0");
    return number::printedText(number);
}

// Entry i describes section i + 1, and sections without cells keep their place. If R2_S5_C4 is the
// only cell and 4 is a value column, the result has two entries: the first left at its defaults,
// the second with 5 rows and last column 4.
QList<PrintedSection> printedSections(const QStringList& templateVariables)
{
    static const QRegularExpression cell(QStringLiteral("^R(\\d+)_S(\\d+)_C(\\d+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<PrintedSection> sections;
    for (const QString& name : templateVariables) {
        const QRegularExpressionMatch match = cell.match(name);
        if (!match.hasMatch())
            continue;
        const int section = match.captured(1).toInt();
        const int row = match.captured(2).toInt();
        const int column = match.captured(3).toInt();
        // toInt() gives 0 for digits that overflow an int, so the lower bounds of section and row
        // drop such names as well.
        if (section < 1 || section > MaxPrintedSections || row < 1 || row > MaxPrintedRows ||
            column < data::FirstValueColumn || column > data::LastValueColumn)
            continue;
        if (sections.size() < section)
            sections.resize(section);
        PrintedSection& table = sections[section - 1];
        table.rows = std::max(table.rows, row);
        table.lastColumn = std::max(table.lastColumn, column);
    }
    return sections;
}

// Walks the query rows once and never goes back, so they must come ordered by section and then by
// row. The template decides which variables exist, the rows only their text: a section that the
// current row does not belong to gets "0" throughout, while a row missing from a section that has
// data gets "-".
QHash<QString, QString> cellVariables(const QList<ReportRow>& rows, const QList<PrintedSection>& sections)
{
    QHash<QString, QString> variables;
    int current = 0; // the last row stays current when the query runs out
    const ReportRow none{-1, -1, {}};
    for (int s = 1; s <= int(sections.size()); ++s) {
        const PrintedSection& section = sections[s - 1];
        if (section.rows == 0) {
            // A section printed from elsewhere (the buildings): its query rows, if any, fill nothing.
            while (current + 1 < rows.size() && rows.at(current).section == s)
                ++current;
            continue;
        }
        // Without query rows, `none` matches no section and each printed section takes the branch
        // of zeros, so the rows.at() further down is not reached with an empty list.
        const ReportRow* row = rows.isEmpty() ? &none : &rows.at(current);
        if (row->section != s) {
            for (int r = 1; r <= section.rows; ++r) {
                for (int c = data::FirstValueColumn; c <= section.lastColumn; ++c)
                    variables.insert(cellVariableName(s, r, c), QStringLiteral("0"));
            }
            continue;
        }
        // With 3 printed rows and query rows 1 and 3, r = 1 takes the first, r = 2 finds row 3
        // waiting and gets dashes, and r = 3 takes it.
        for (int r = 1; r <= section.rows; ++r) {
            row = &rows.at(current);
            if (row->row != r || row->section != s) {
                for (int c = data::FirstValueColumn; c <= section.lastColumn; ++c)
                    variables.insert(cellVariableName(s, r, c), QStringLiteral("-"));
                continue;
            }
            for (int c = data::FirstValueColumn; c <= section.lastColumn; ++c)
                variables.insert(cellVariableName(s, r, c),
                                 cellValueText(row->values.value(c - data::FirstValueColumn)));
            // A last row that stays current is not printed twice: its row number no longer equals
            // r, nor its section a later s.
            if (current + 1 < rows.size())
                ++current;
        }
    }
    return variables;
}

QHash<QString, QString> cellVariables(data::Connection& db, qlonglong id, const QList<PrintedSection>& sections)
{
    data::Statement query = db.openSavedQuery(QStringLiteral("Q_Report"), {id, data::ReportDatabase::FormId});
    QList<ReportRow> rows;
    while (query.next()) {
        ReportRow row{
            intValue(query.value(QStringLiteral("RAZDEL_ID"))), intValue(query.value(QStringLiteral("STRK"))), {}};
        // Index 0 holds FirstValueColumn; the overload above subtracts the same offset when it
        // looks up a column.
        for (int c = data::FirstValueColumn; c <= data::LastValueColumn; ++c)
            row.values.append(query.value(data::valueColumnName(c)));
        rows.append(row);
    }
    return cellVariables(rows, sections);
}

QHash<QString, QString> titleVariables(data::Connection& db, qlonglong id)
{
    data::Statement query = db.openSavedQuery(QStringLiteral("Q_Titul"), {id});
    QHash<QString, QString> variables;
    // Only the first row counts. Without one the result is empty and filledReport() sets no title
    // variable.
    if (query.next()) {
        for (int column = 0; column < query.columnCount(); ++column)
            variables.insert(query.columnName(column), reports::reportValueText(query.value(column)));
    }
    return variables;
}

// Names and values follow the same column order, which ties each value to its name. The values
// stay variants here, whereas titleVariables() turns them into text.
reports::ReportDataSet buildingsDataSet(data::Connection& db, qlonglong id)
{
    data::Statement query = db.openSavedQuery(QStringLiteral("Q_R2"), {id, data::ReportDatabase::FormId});
    reports::ReportDataSet set{BuildingsDataSet, query.columnNames(), {}};
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.columnCount(); ++column)
            row.append(query.value(column));
        set.rows.append(row);
    }
    return set;
}

// Both the filling and the template check use these names, so a higher HashBarcodeCount also makes
// loadReportTemplate() demand the added barcodes.
QStringList hashBarcodeNames()
{
    QStringList names;
    for (int n = 1; n <= HashBarcodeCount; ++n)
        names.append(QStringLiteral("Barcode%1").arg(n));
    return names;
}

// filledReport() writes this one text into each of the hash barcodes.
QString hashBarcodeText(data::Connection& db, qlonglong id)
{
    return data::dataHash(db, id, false);
}

// The id is padded with zeros to at least 10 digits: 42 ends the text as -0000000042. A longer id
// is not cut.
QString idBarcodeText(qlonglong id)
{
    return QStringLiteral("%1-%2").arg(data::ReportDatabase::FormId).arg(id, 10, 10, QLatin1Char('0'));
}

std::unique_ptr<reports::Report> loadReportTemplate(const QString& programDir)
{
    const QString path = reports::templateFile(programDir, ReportTemplate);
    auto report = std::make_unique<reports::Report>();
    report->loadFromFile(path);
    // Checked on loading, so that a template lacking a barcode ends in an error naming it before
    // filledReport() reads any data.
    const QStringList present = report->barcodeNames();
    QStringList required = hashBarcodeNames();
    required.append(IdBarcode);
    for (const QString& name : required) {
        if (!present.contains(name, Qt::CaseInsensitive)) {
            throw platform::Error(
                QStringLiteral("В шаблоне отчета %1 нет штрихкода \"%2\".").arg(QDir::toNativeSeparators(path), name));
        }
    }
    return report;
}

std::unique_ptr<reports::Report> filledReport(data::Connection& db, const QString& programDir, qlonglong id,
                                              const platform::StepProgress& progress)
{
    auto report = loadReportTemplate(programDir);
    report->setDataSet(buildingsDataSet(db, id));
    // Needs the loaded template, whose variable names decide which cells are computed.
    const QHash<QString, QString> cells = cellVariables(db, id, printedSections(report->variableNames()));
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        report->setVariable(it.key(), it.value());
    const QHash<QString, QString> title = titleVariables(db, id);
    for (auto it = title.cbegin(); it != title.cend(); ++it)
        report->setVariable(it.key(), it.value());
    const QString hash = hashBarcodeText(db, id);
    for (const QString& name : hashBarcodeNames())
        report->setBarcodeText(name, hash);
    report->setBarcodeText(IdBarcode, idBarcodeText(id), false);
    report->prepare(progress);
    return report;
}

// Loads its template directly, so it needs neither a database nor the barcodes that
// loadReportTemplate() insists on.
std::unique_ptr<reports::Report> blankForm(const QString& programDir, const platform::StepProgress& progress)
{
    auto report = std::make_unique<reports::Report>();
    report->loadFromFile(reports::templateFile(programDir, BlankTemplate));
    report->prepare(progress);
    return report;
}

} // namespace zorv::printed_forms
