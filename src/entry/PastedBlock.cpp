/*
 * Judges a block of pasted texts cell by cell and reports what was not taken, without storing
 * anything itself. checkPastedBlock walks the block in row order, asks the grid about each target
 * cell, and passes the text to checkPastedText, which applies the same key rules as typing.
 * Accepted values are collected as writes for the caller to carry out; the rest become refusals,
 * skipped cells or a count, from which pasteMessage builds one message.
 */
#include "entry/PastedBlock.h"

#include "entry/KeyRules.h"
#include "entry/TypedValue.h"
#include "platform/NumberText.h"

#include <QRegularExpression>

namespace zorv::entry {

namespace {

constexpr int ThirdColumn = 2;
// The longest list of refused cells one message shows; the rest are counted.
constexpr int ListedRefusals = 15;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Spreadsheet notation as the clerk would have typed it: groups of digits joined, the decimal point a comma.
QString typedForm(QString text)
{
    // Only complete groups of three are joined: "1 234,5" becomes "1234,5", while "12 34" keeps
    // its blank and is refused by the key rules later.
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}([ \\x{00A0}\\x{202F}]\\d{3})+([.,]\\d*)?$"));
    if (grouped.match(text).hasMatch())
        text.removeIf(isBlank);
    // A text that already has a comma keeps its points, so "1,234.5" is not quietly turned into
    // some other number.
    if (!text.contains(QLatin1Char(',')))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

std::optional<int> codeOf(const QString& text, const CodeList& codes)
{
    // Either form is accepted, the shown text or the key in digits, and the first matching entry
    // wins.
    for (const CodeItem& item : codes) {
        // A code text may end in blanks that a spreadsheet or the reading of the paste trims.
        if (text == item.text.trimmed() || text == QString::number(item.key))
            return item.key;
    }
    return std::nullopt;
}

} // namespace

PastedValue checkPastedText(const QString& text, int section, int rowNumber, const QString& thirdFieldText,
                            const QString& editPicture, const CodeList* codes)
{
    const QString trimmed = text.trimmed();
    // Clearing means storing zero, and this is decided before the codes are looked at, so a blank
    // clears a drop-down cell too.
    if (trimmed.isEmpty())
        return {0.0, {}};
    if (codes) {
        if (const std::optional<int> key = codeOf(trimmed, *codes))
            return {*key, {}};
        return {std::nullopt, messages::CodeFromList};
    }
    const QString typed = typedForm(trimmed);
    // Asked before the single characters are judged, so that its more specific reason is the one
    // reported.
    if (const std::optional<QString> reason = signOrFractionRefusal(typed, section, rowNumber))
        return {std::nullopt, *reason};
    for (const QChar c : typed) {
        // The third column's text stays the same for the whole loop, as if each character were
        // typed in turn. In section 7, with "1" shown there, a pasted "5" is refused as no code
        // digit.
        if (filterTypedKey(c, section, rowNumber, thirdFieldText) == TypedKey::Ignore) {
            // Discarded keys: a digit other than a code's, or a sign or blank no number takes.
            if (codeDigitRuleApplies(section, rowNumber) && c.isDigit())
                return {std::nullopt, messages::CodeDigitsOnly};
            return {std::nullopt, messages::BadNumber};
        }
    }
    const TypedValue converted = convertTypedText(typed, editPicture);
    if (converted.refusal)
        return {std::nullopt, converted.refusal->text};
    return {converted.value, {}};
}

PasteCheck checkPastedBlock(const CellBlock& block, int topRow, int leftColumn, const PasteTarget& grid)
{
    PasteCheck check;
    const int rows = grid.rows();
    const int columns = grid.columns();
    for (qsizetype r = 0; r < block.size(); ++r) {
        const int row = topRow + static_cast<int>(r);
        // Holds what this paste puts in the row's third column, so that later cells of the row are
        // judged against it. It starts empty for each row, and a refused third cell leaves the
        // grid's present value in force.
        std::optional<double> thirdValue;
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            const int column = leftColumn + static_cast<int>(c);
            // Tested for each cell, because block rows may differ in length. It must come first:
            // the grid may only be asked about cells it has.
            if (row >= rows || column >= columns) {
                ++check.outside;
                continue;
            }
            if (!grid.takesTyping(row, column)) {
                // A blank over an unreachable cell loses nothing, so it is passed over without a
                // note.
                if (!block[r][c].trimmed().isEmpty())
                    check.skipped.append({row, column, block[r][c], typingRefusal(grid.cellState(row, column))});
                continue;
            }
            const QString third =
                columns > ThirdColumn
                    ? grid.shownText(row, ThirdColumn, thirdValue.value_or(grid.valueAt(row, ThirdColumn)))
                    : QString();
            const QString& text = block[r][c];
            const PastedValue pasted = checkPastedText(text, grid.section(), grid.rowNumber(row), third,
                                                       grid.editPicture(column), grid.codesOfColumn(column));
            // The column's own rule sees only a value that passed the typing rules. An empty
            // reason from either side means the cell is taken, which also guarantees a value for
            // the write below.
            const QString refusal = pasted.value ? grid.valueRefusal(column, *pasted.value) : pasted.refusal;
            if (!refusal.isEmpty()) {
                check.refusals.append({row, column, text, refusal});
                continue;
            }
            check.writes.append({row, column, *pasted.value});
            if (column == ThirdColumn)
                thirdValue = pasted.value;
        }
    }
    return check;
}

std::optional<platform::Message> pasteMessage(const PasteCheck& check, const PasteTarget& grid)
{
    if (check.refusals.isEmpty() && check.skipped.isEmpty() && check.outside == 0)
        return std::nullopt;
    QStringList lines;
    const auto list = [&](const QString& heading, const QList<PasteRefusal>& cells) {
        if (cells.isEmpty())
            return;
        // The heading counts all the cells, even those not listed: with 20 refusals it says 20,
        // fifteen lines follow, and the last line mentions 5 more.
        lines.append(heading.arg(cells.size()));
        for (qsizetype i = 0; i < cells.size() && i < ListedRefusals; ++i) {
            const PasteRefusal& cell = cells[i];
            // The pasted text and the reason go in together and last, so that a "%1" inside the
            // pasted text is not taken for a place to fill.
            lines.append(QStringLiteral("Строка %1, графа %2: \"%3\" - %4")
                             .arg(grid.rowLabel(cell.row))
                             .arg(grid.formColumn(cell.column))
                             .arg(cell.text, cell.reason));
        }
        if (cells.size() > ListedRefusals)
            lines.append(QStringLiteral("и ещё %1.").arg(cells.size() - ListedRefusals));
    };
    list(QStringLiteral("Не вставлено значений: %1."), check.refusals);
    list(QStringLiteral("Пропущено ячеек, которые не заполняются: %1."), check.skipped);
    if (check.outside > 0)
        lines.append(QStringLiteral("Не поместились в таблицу ячеек: %1.").arg(check.outside));
    return platform::Message{platform::captions::Notice, lines.join(QStringLiteral("\r\n")),
                             platform::MessageIcon::Warning};
}

} // namespace zorv::entry
