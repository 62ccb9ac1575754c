#include "printed_forms/PrintedForms.h"

#include "data/Connection.h"
#include "data/DataHash.h"
#include "data/ReportDatabase.h"
#include "data/Statement.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "reports/TemplateExpander.h"

#include <QDir>

namespace zorv::reports::printed {

const std::array<PrintedSection, 17> PrintedSections = {{
    {"1.1", 10, 4},
    {"1.2", 1, 1},
    {"1.3", 19, 12},
    {"1.4", 4, 6},
    {"1.5", 3, 4},
    {"2.1", 14, 5},
    {"2.2", 12, 4},
    {"2.3", 4, 3},
    {"2.4", 11, 3},
    {"2.5", 2, 6},
    {"2.6", 11, 7},
    {"2.7", 11, 3},
    {"3.1", 12, 9},
    {"3.2", 21, 5},
    {"3.3", 7, 13},
    {"3.4", 16, 8},
    {"3.5", 5, 6},
}};

namespace {

// The template in the program folder, its name as the folder spells it.
QString templatePath(const QString& programDir, const QString& name)
{
    const QString found = findFileIgnoringCase(programDir, name);
    return found.isEmpty() ? QDir(programDir).filePath(name) : found;
}

constexpr int FirstValueColumn = 3;
constexpr int LastQueryColumn = 13;

int intValue(const QVariant& value)
{
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : -1;
}

} // namespace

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
    if (!ok || !(number > 0))
        return QStringLiteral("0");
    return number::printedText(number);
}

QHash<QString, QString> cellVariables(const QList<ReportRow>& rows)
{
    QHash<QString, QString> variables;
    int current = 0; // the last row stays current when the query runs out
    const ReportRow none{-1, -1, {}};
    for (int s = 1; s <= int(PrintedSections.size()); ++s) {
        const PrintedSection& section = PrintedSections[s - 1];
        const ReportRow* row = rows.isEmpty() ? &none : &rows.at(current);
        if (row->section != s) {
            for (int r = 1; r <= section.rows; ++r) {
                for (int c = FirstValueColumn; c <= section.lastColumn; ++c)
                    variables.insert(cellVariableName(s, r, c), QStringLiteral("0"));
            }
            continue;
        }
        for (int r = 1; r <= section.rows; ++r) {
            row = &rows.at(current);
            if (row->row != r || row->section != s) {
                for (int c = FirstValueColumn; c <= section.lastColumn; ++c)
                    variables.insert(cellVariableName(s, r, c), QStringLiteral("-"));
                continue;
            }
            for (int c = FirstValueColumn; c <= section.lastColumn; ++c)
                variables.insert(cellVariableName(s, r, c), cellValueText(row->values.value(c - FirstValueColumn)));
            if (current + 1 < rows.size())
                ++current;
        }
    }
    return variables;
}

QHash<QString, QString> cellVariables(data::Connection& db, qlonglong id)
{
    data::Statement query = db.openSavedQuery(QStringLiteral("Q_Report"), {id, data::ReportDatabase::FormId});
    QList<ReportRow> rows;
    while (query.next()) {
        ReportRow row{
            intValue(query.value(QStringLiteral("RAZDEL_ID"))), intValue(query.value(QStringLiteral("STRK"))), {}};
        for (int c = FirstValueColumn; c <= LastQueryColumn; ++c)
            row.values.append(query.value(QStringLiteral("GR%1").arg(c)));
        rows.append(row);
    }
    return cellVariables(rows);
}

QHash<QString, QString> titleVariables(data::Connection& db, qlonglong id)
{
    data::Statement query = db.openSavedQuery(QStringLiteral("Q_Titul"), {id});
    QHash<QString, QString> variables;
    if (query.next()) {
        for (int column = 0; column < query.columnCount(); ++column)
            variables.insert(query.columnName(column), reportValueText(query.value(column)));
    }
    return variables;
}

ReportDataSet buildingsDataSet(data::Connection& db, qlonglong id)
{
    data::Statement query = db.openSavedQuery(QStringLiteral("Q_R2"), {id, data::ReportDatabase::FormId});
    ReportDataSet set{BuildingsDataSet, query.columnNames(), {}};
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.columnCount(); ++column)
            row.append(query.value(column));
        set.rows.append(row);
    }
    return set;
}

QStringList hashBarcodeNames()
{
    QStringList names;
    for (int n = 1; n <= HashBarcodeCount; ++n)
        names.append(QStringLiteral("Barcode%1").arg(n));
    return names;
}

QString hashBarcodeText(data::Connection& db, qlonglong id)
{
    return data::dataHash(db, id, false);
}

QString idBarcodeText(qlonglong id)
{
    return QStringLiteral("%1-%2").arg(data::ReportDatabase::FormId).arg(id, 10, 10, QLatin1Char('0'));
}

std::unique_ptr<Report> loadReportTemplate(const QString& programDir)
{
    const QString path = templatePath(programDir, ReportTemplate);
    auto report = std::make_unique<Report>();
    report->loadFromFile(path);
    const QStringList present = report->barcodeNames();
    QStringList required = hashBarcodeNames();
    required.append(IdBarcode);
    for (const QString& name : required) {
        if (!present.contains(name, Qt::CaseInsensitive)) {
            throw Error(
                QStringLiteral("В шаблоне отчета %1 нет штрихкода \"%2\".").arg(QDir::toNativeSeparators(path), name));
        }
    }
    return report;
}

std::unique_ptr<Report> filledReport(data::Connection& db, const QString& programDir, qlonglong id)
{
    auto report = loadReportTemplate(programDir);
    report->setDataSet(buildingsDataSet(db, id));
    const QHash<QString, QString> cells = cellVariables(db, id);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        report->setVariable(it.key(), it.value());
    const QHash<QString, QString> title = titleVariables(db, id);
    for (auto it = title.cbegin(); it != title.cend(); ++it)
        report->setVariable(it.key(), it.value());
    const QString hash = hashBarcodeText(db, id);
    for (const QString& name : hashBarcodeNames())
        report->setBarcodeText(name, hash);
    report->setBarcodeText(IdBarcode, idBarcodeText(id), false);
    report->prepare();
    return report;
}

std::unique_ptr<Report> blankForm(const QString& programDir)
{
    auto report = std::make_unique<Report>();
    report->loadFromFile(templatePath(programDir, BlankTemplate));
    report->prepare();
    return report;
}

} // namespace zorv::reports::printed
