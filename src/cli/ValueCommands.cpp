// values, put: an organisation's entered values of form 447.

#include "cli/Commands.h"
#include "data/DbError.h"
#include "data/FieldRules.h"
#include "data/ReportDatabase.h"
#include "data/Transaction.h"
#include "data/ValueColumns.h"
#include "data/ValueRows.h"
#include "platform/NumberText.h"

#include <array>
#include <optional>

namespace zorv::cli {

namespace {

using data::FirstValueColumn;
using data::LastValueColumn;
using data::valueColumnName;

// One line of put's input after parsing, kept until the whole input is read. Its line number
// travels along so that the later checks against the database can still point at the line.
struct InputRow
{
    int lineNumber = 0;
    int section = 0;
    int row = 0;
    qlonglong kind = 0; // an empty DIC_VAL is 0, the column's default
    std::array<double, data::ValueColumnCount> values{};
};

// The input is the clerk's data: its refusals are worded as the window's.
[[noreturn]] void failLine(int lineNumber, const QString& why)
{
    // The number is filled in first and the reason last, so a % sign quoted from the input is not
    // taken for a place to fill.
    throw data::DbError(QStringLiteral("zorvctl put: строка ввода %1: %2").arg(lineNumber).arg(why));
}

// The fields "3, 13, 0, 2,5", parted by TAB, give section 3, row 13, kind 0 and 2.5 as the first
// value, with zeros after it. Whether the form has such a row is left to cmdPut.
InputRow parseLine(const QString& line, int lineNumber)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Each call throws, and the code below relies on it: the fixed indexes 0 to 2 are read only
    // once the count has passed.
    auto fail = [&](const QString& why) { failLine(lineNumber, why); };
    if (fields.size() < 3)
        fail(QStringLiteral("нужны SECTION, ROW, DIC_VAL и значения"));
    if (fields.size() > 3 + data::ValueColumnCount)
        fail(QStringLiteral("значений больше, чем граф %1–%2")
                 .arg(valueColumnName(FirstValueColumn), valueColumnName(LastValueColumn)));
    InputRow parsed;
    parsed.lineNumber = lineNumber;
    bool sectionOk = false;
    bool rowOk = false;
    parsed.section = fields[0].trimmed().toInt(&sectionOk);
    parsed.row = fields[1].trimmed().toInt(&rowOk);
    if (!sectionOk || !rowOk)
        fail(QStringLiteral("SECTION и ROW должны быть целыми числами"));
    if (!fields[2].trimmed().isEmpty()) {
        bool kindOk = false;
        parsed.kind = fields[2].trimmed().toLongLong(&kindOk);
        // The text is read as a 64-bit number first, so that one beyond the column's range is
        // still parsed and then refused by the limits.
        if (!kindOk || parsed.kind < data::IntegerMin || parsed.kind > data::IntegerMax)
            fail(QStringLiteral("DIC_VAL «%1»: ").arg(fields[2]) + data::messages::ValueOutOfRange);
    }
    for (int column = FirstValueColumn; column <= LastValueColumn; ++column) {
        // The first value column maps to field 3. Past the end of a short line value() gives an
        // empty string, so missing trailing values are skipped like empty ones and keep their 0.
        const QString text = fields.value(3 + column - FirstValueColumn);
        if (text.trimmed().isEmpty())
            continue;
        const std::optional<double> value = number::parseLenientText(text);
        // Text that is no number and a number the rules refuse end in the same way, which is why
        // value can be read without a test further down.
        const std::optional<QString> refused = value ? data::valueRefusal(*value) : data::messages::ValueOutOfRange;
        // The three-argument form of arg fills all places at once, so a "%3" typed in the input is
        // quoted and not replaced.
        if (refused)
            fail(QStringLiteral("графа %1, «%2»: %3").arg(valueColumnName(column), text, *refused));
        parsed.values[column - FirstValueColumn] = *value;
    }
    return parsed;
}

// The whole input, read and checked before the database is opened: the write lock is then held only for
// the writing, however slowly the input arrives, and a bad line refuses the whole input.
QList<InputRow> readInput(QTextStream& in)
{
    QList<InputRow> rows;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Blank lines are counted although they are skipped; otherwise the number in a message
        // would not match the input.
        ++lineNumber;
        if (!line.trimmed().isEmpty())
            rows << parseLine(line, lineNumber);
    }
    return rows;
}

} // namespace

int cmdValues(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id))
        return Failed;
    data::Statement rows = data::readOrganisationRows(*db, id, data::ReportDatabase::FormId);
    while (rows.next()) {
        QStringList fields;
        // Starts at the section column, leaving out what the query delivers before it; what
        // follows is printed in the query's order.
        for (int i = data::rowColumn::Section; i < rows.columnCount(); ++i)
            fields << fieldText(rows.value(i));
        context.out << fields.join(QLatin1Char('\t')) << Qt::endl;
    }
    return Done;
}

int cmdPut(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const QList<InputRow> input = readInput(context.in);

    const auto db = data::ReportDatabase::open(context.programDir);
    // Opened before the first query, so the checks and the writes belong to one transaction;
    // commit is reached only when all of them have passed.
    data::Transaction transaction(*db);
    if (!organisationExists(context, *db, id))
        return Failed;
    // Only rows of the form, each with the building kind it may carry: others would travel on in the branch
    // data file, which the merge refuses.
    data::Statement formRow =
        db->prepare(QStringLiteral("SELECT 1 FROM T_FORM_ROW WHERE ID_FORM = ? AND ID_SECTION = ? AND ID_ROW_NUM = ?"));
    data::BuildingKinds kinds = data::readBuildingKinds(*db);
    for (const InputRow& row : input) {
        // The prepared statement serves all rows, so the cursor of the previous one is reset
        // before new values are bound.
        formRow.reset();
        formRow.bindAll({data::ReportDatabase::FormId, row.section, row.row});
        if (!formRow.next())
            failLine(row.lineNumber, QStringLiteral("в разделе %1 нет строки %2").arg(row.section).arg(row.row));
        if (const std::optional<QString> refused = data::kindRefusal(row.section, row.kind, kinds))
            failLine(row.lineNumber, data::rowPlace(row.section, row.row) + QStringLiteral(": ") + *refused);
    }
    // Created after the loop because it takes over kinds, which the checks above still read. No
    // row is written until the last one has been checked.
    data::ValueRowWriter writer(*db, id, data::ReportDatabase::FormId, data::ValueRowWriter::Mode::Replace,
                                std::move(kinds));
    for (const InputRow& row : input)
        writer.write({row.section, row.row, row.kind, row.values});
    transaction.commit();
    return Done;
}

} // namespace zorv::cli
