#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QAbstractItemModel;

namespace zorv::college {

// One grid of a printed page: its title, its unit line and the model whose titles and shown texts it prints.
struct SheetPart
{
    QString title;
    QString unit;
    const QAbstractItemModel* model = nullptr;
};
using Sheet = QList<SheetPart>;

// A report template (HTML, for the report engine) and its variables: one landscape page or more per sheet,
// each part a table with the model's multi-level titles and every cell as the grid shows it. Every text goes
// in as a variable, so no name or title is ever read as template text.
struct SheetsReport
{
    QString html;
    QHash<QString, QString> variables;
};

// The summed figures of a head organisation: the running page header names the organisation and
// "сводные данные"; no barcode, since these pages are not the report.
SheetsReport consolidatedSheets(const QString& headName, const QList<Sheet>& sheets);

// The title of the summed pages: "<name> — сводные данные".
QString consolidatedTitle(const QString& headName);

} // namespace zorv::college
