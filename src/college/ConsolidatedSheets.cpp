/*
 * Writes table models out as one HTML report template plus the variables that fill it. For every
 * part of a sheet it prints a caption, a unit line and a table whose head comes from the models'
 * title levels and whose body comes from their display texts. Writer gathers both halves, so a
 * placeholder and its variable are always made together. Models are reached only through the
 * general item model interface and roles, so buildings and summed grids print the same way.
 */
#include "college/ConsolidatedSheets.h"

#include "entry/TypedCells.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <algorithm>

namespace zorv::college {

namespace {

// Accumulates markup through append() and outside texts through text(). Anything that comes from
// data or a title belongs in text(), because append() adds its argument to the template as it is.
class Writer
{
public:
    // Keeps the text as a variable and returns its placeholder.
    QString text(const QString& value)
    {
        // Variables are never removed while writing, so the count gives a fresh name: the first
        // text is t1 with placeholder [t1], the next t2. Equal texts get separate variables.
        const QString name = QStringLiteral("t%1").arg(m_report.variables.size() + 1);
        m_report.variables.insert(name, value);
        return QLatin1Char('[') + name + QLatin1Char(']');
    }

    void append(const QString& html) { m_report.html += html; }

    // One row of titles per level; neighbouring columns under the same upper titles share a cell.
    void titles(const QAbstractItemModel& model)
    {
        const int columns = model.columnCount();
        QList<QStringList> levels;
        // Starts at 1 so that the table head has a row even when no column reports a title.
        int depth = 1;
        for (int column = 0; column < columns; ++column) {
            levels << model.headerData(column, Qt::Horizontal, entry::TitleLevelsRole).toStringList();
            depth = std::max(depth, static_cast<int>(levels.last().size()));
        }
        append(QStringLiteral("<thead>"));
        for (int level = 0; level < depth; ++level) {
            append(QStringLiteral("<tr>"));
            for (int column = 0; column < columns;) {
                // The whole path from the top level is compared, so equal titles under different
                // parents stay in separate cells.
                const QStringList upper = levels[column].mid(0, level + 1);
                int span = 1;
                // A column's lowest title never spans. For columns A/x and A/y, level 0 compares A
                // with A and gives one cell of span 2; at level 1 the size test fails and x and y
                // get a cell each.
                while (column + span < columns && level + 1 < levels[column].size() &&
                       levels[column + span].mid(0, level + 1) == upper)
                    ++span;
                // A column with fewer levels than the deepest one gets an empty cell here, which
                // keeps the columns aligned.
                append(QStringLiteral("<th colspan=\"%1\">").arg(span) + text(levels[column].value(level)) +
                       QStringLiteral("</th>"));
                // Steps over the columns the cell has covered; span is at least 1, so the loop
                // always advances.
                column += span;
            }
            append(QStringLiteral("</tr>"));
        }
        append(QStringLiteral("</thead>"));
    }

    void cells(const QAbstractItemModel& model)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            append(QStringLiteral("<tr>"));
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                const bool crossed =
                    index.data(entry::CellStateRole).toInt() == static_cast<int>(entry::CellState::CrossedOut);
                const bool right = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight;
                // The crossed-out state wins over alignment, so the mark is centred even in a
                // column of numbers.
                const QString kind = crossed ? QStringLiteral("x")
                                     : right ? QStringLiteral("v")
                                             : QStringLiteral("name");
                // The display role is printed, so a crossed-out cell of a section grid comes out
                // as X and a code cell as empty.
                append(QStringLiteral("<td class=\"%1\">").arg(kind) + text(index.data().toString()) +
                       QStringLiteral("</td>"));
            }
            append(QStringLiteral("</tr>"));
        }
    }

    // Moves the result out, so this must be the last call on the writer.
    SheetsReport take() { return std::move(m_report); }

private:
    SheetsReport m_report;
};

// The class names x, v and name must match those cells() assigns.
const QString Style = QStringLiteral(
    "<style>\n"
    "body { font-family: \"DejaVu Sans\"; font-size: 7.5pt; }\n"
    "p { margin-top: 0; margin-bottom: 0; }\n"
    "table.form { border-collapse: collapse; border-color: #000000; border-style: solid; }\n"
    "table.form th { font-size: 6.5pt; font-weight: normal; text-align: center; vertical-align: middle; }\n"
    "td.name { text-align: left; }\n"
    "td.v { text-align: right; padding-left: 3px; padding-right: 3px; }\n"
    "td.x { text-align: center; font-weight: bold; }\n"
    "p.top { font-size: 7pt; }\n"
    "p.caption { font-size: 9pt; font-weight: bold; text-align: center; margin-top: 3px; }\n"
    "p.unit { font-size: 7pt; text-align: right; margin-bottom: 2px; margin-right: 4px; }\n"
    "</style>\n");

} // namespace

QString consolidatedTitle(const QString& headName)
{
    return headName + QStringLiteral(" — сводные данные");
}

SheetsReport consolidatedSheets(const QString& headName, const QList<Sheet>& sheets)
{
    Writer writer;
    writer.append(QStringLiteral("<html><head><meta name=\"page-orientation\" content=\"landscape\">") + Style +
                  QStringLiteral("</head><body>\n"));
    // The page number fields are written as they are for the report engine to fill in, while the
    // title passes through a variable.
    writer.append(QStringLiteral("<p class=\"top\" data-page-header>") + writer.text(consolidatedTitle(headName)) +
                  QStringLiteral(" — лист [#page] из [#pages]</p>\n"));
    for (const Sheet& sheet : sheets) {
        // Each sheet starts a page of its own.
        writer.append(QStringLiteral("<div data-orientation=\"landscape\">\n"));
        // Parts of one sheet share its block, so an appendix follows its main grid without a
        // forced page break.
        for (const SheetPart& part : sheet) {
            writer.append(QStringLiteral("<p class=\"caption\">") + writer.text(part.title) +
                          QStringLiteral("</p>\n<p class=\"unit\">") + writer.text(part.unit) +
                          QStringLiteral("</p>\n<table class=\"form\" width=\"100%\" border=\"1\" "
                                         "cellspacing=\"0\" cellpadding=\"1\">"));
            // The model is dereferenced unchecked: every part must carry one that is still alive.
            writer.titles(*part.model);
            writer.cells(*part.model);
            writer.append(QStringLiteral("</table>\n"));
        }
        writer.append(QStringLiteral("</div>\n"));
    }
    writer.append(QStringLiteral("</body></html>\n"));
    return writer.take();
}

} // namespace zorv::college
