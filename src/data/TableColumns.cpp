#include "data/TableColumns.h"

#include "data/DbError.h"
#include "data/FieldRules.h"
#include "platform/NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace zorv::data {

namespace {

// Looks for fragments of the declared type and takes the first that fits: BIGINT is Integer,
// DATETIME is Date, while VARCHAR(20) and a column declared without a type fall through to Text.
TableColumns::Type typeOf(const QString& declared)
{
    const QString upper = declared.toUpper();
    if (upper.contains(QLatin1String("INT")))
        return TableColumns::Type::Integer;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("DOUB")) ||
        upper.contains(QLatin1String("FLOA")))
        return TableColumns::Type::Real;
    if (upper.contains(QLatin1String("DATE")))
        return TableColumns::Type::Date;
    return TableColumns::Type::Text;
}

// Names are the declared ones (never outside input), bracketed so that any of them stays one name.
QString quoted(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The length limits the table declares, "CHECK (length(NAME) <= 255)", by column name.
QHash<QString, int> lengthLimits(Connection& connection, const QString& table)
{
    // Recognises just a limit standing alone in its own CHECK, with a bare column name and "<=". A
    // limit written as "< 256", or joined to another condition, does not match, and the column
    // then counts as having no limit.
    static const QRegularExpression check(QStringLiteral("CHECK\\s*\\(\\s*length\\((\\w+)\\)\\s*<=\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> limits;
    const QString sql =
        connection.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
            .toString();
    for (auto match = check.globalMatch(sql); match.hasNext();) {
        const QRegularExpressionMatch limit = match.next();
        // Lower case on both sides of the lookup, here and in read, lets the CHECK spell a name in
        // another case than the column does.
        limits.insert(limit.captured(1).toLower(), limit.captured(2).toInt());
    }
    return limits;
}

} // namespace

TableColumns TableColumns::read(Connection& connection, const QString& table)
{
    TableColumns result;
    result.m_table = table;
    // The table name is the program's own, never outside input; pragma arguments cannot be bound.
    Statement info = connection.prepare(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
    while (info.next())
        result.m_columns.append(
            {info.value(QStringLiteral("name")).toString(), typeOf(info.value(QStringLiteral("type")).toString())});
    if (result.m_columns.isEmpty())
        throw DbError(QStringLiteral("no such table: ") + table);
    const QHash<QString, int> limits = lengthLimits(connection, table);
    // A column without a limit gets the hash's default of 0, which checkText takes as unlimited.
    for (Column& column : result.m_columns)
        column.maxLength = limits.value(column.name.toLower());
    return result;
}

std::optional<TableColumns::Column> TableColumns::find(const QString& name) const
{
    for (const Column& column : m_columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return std::nullopt;
}

QVariant TableColumns::fromText(const Column& column, const QString& text)
{
    // Trimming comes before every check: a text of blanks alone becomes NULL, " 7 " reads as 7,
    // and a tab at either end is dropped, whereas one in the middle of a text column is refused.
    const QString value = text.trimmed();
    if (value.isEmpty())
        return {};
    switch (column.type) {
    case Type::Integer: {
        bool ok = false;
        // Parsing also fails when the number overflows 64 bits, so a text of thirty digits gets
        // this message and not the one about the range.
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("значение «%1» поля %2 не является целым числом").arg(value, column.name));
        if (number < IntegerMin || number > IntegerMax)
            throw DbError(QStringLiteral("значение «%1» поля %2 вне допустимого диапазона").arg(value, column.name));
        return number;
    }
    case Type::Real: {
        const std::optional<double> real = number::parseLenientText(value);
        if (!real)
            throw DbError(QStringLiteral("значение «%1» поля %2 не является числом").arg(value, column.name));
        return *real;
    }
    case Type::Date: {
        // The formats are tried in turn and the result is put in one form: "05.03.2024" and
        // "2024-03-05T10:20:00" both give "2024-03-05", the time of day being dropped. Year first,
        // stored dates sort as text in calendar order.
        QDate date = QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid())
            date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            date = QDateTime::fromString(value, Qt::ISODate).date();
        if (!date.isValid())
            throw DbError(QStringLiteral("значение «%1» поля %2 не является датой").arg(value, column.name));
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    case Type::Text:
        checkText(column, value);
        return value;
    }
    return value;
}

void TableColumns::checkText(const Column& column, const QString& text)
{
    if (hasControlCharacter(text))
        throw DbError(QStringLiteral("значение поля %1 содержит управляющий символ (табуляцию, перевод строки или "
                                     "подобный)")
                          .arg(column.name));
    // The code is shown in upper-case hexadecimal, so the character 0xFFFE is named U+FFFE;
    // printing the character itself might show the user nothing.
    if (const std::optional<char32_t> c = characterXmlCannotCarry(text))
        throw DbError(QStringLiteral("значение поля %1 содержит знак U+%2, который нельзя записать в файл")
                          .arg(column.name, QString::number(quint32(*c), 16).toUpper()));
    // SQLite's length() counts code points while QString::size() counts UTF-16 units, so size()
    // would count a character outside the basic plane twice and refuse a text the table accepts.
    if (column.maxLength > 0 && characterCount(text) > column.maxLength)
        throw DbError(QStringLiteral("значение поля %1 длиннее %2 знаков").arg(column.name).arg(column.maxLength));
}

// Columns A and B of table T give "INSERT INTO [T] ([A], [B]) VALUES (?, ?)". The list must not be
// empty, since SQLite does not accept empty parentheses here.
QString TableColumns::insertSql(const QList<Column>& columns) const
{
    QStringList names;
    QStringList marks;
    for (const Column& column : columns) {
        names << quoted(column.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace zorv::data
