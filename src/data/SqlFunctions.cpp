/*
 * Implements the date functions that SQL texts call on a connection. registerSqlFunctions hands
 * SQLite the callbacks sqlNow and sqlFormat; the first asks the replaceable clock, the second
 * turns its arguments into QString and leaves the work to formatDateValue. The clock is one
 * function shared by the whole process, so setSqlClock also affects connections that are already
 * registered.
 */
#include "data/SqlFunctions.h"

#include <sqlcipher/sqlite3.h>

namespace zorv::data {

namespace {

std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> current;
    return current;
}

void sqlNow(sqlite3_context* context, int, sqlite3_value**)
{
    const QDateTime now = clock() ? clock()() : QDateTime::currentDateTime();
    const QByteArray text = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is destroyed when this function
    // returns.
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

QString valueText(sqlite3_value* value)
{
    // The text call comes before sqlite3_value_bytes, as it may convert the value and so change
    // its length; it gives null for SQL NULL.
    const unsigned char* text = sqlite3_value_text(value);
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text), sqlite3_value_bytes(value)) : QString();
}

void sqlFormat(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray text = formatDateValue(valueText(args[0]), valueText(args[1])).toUtf8();
    sqlite3_result_text(context, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

// Tries date with time, then a bare date at midnight; a value that is neither comes back
// unchanged. For "2024-03-05" the picture "DD.MM.YYYY" gives "05.03.2024".
QString formatDateValue(const QString& value, const QString& picture)
{
    QDateTime moment = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!moment.isValid())
        return value;

    struct Part
    {
        const char* token;
        QString text;
    };
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The first match wins, so YYYY must stand before YY, or the year 2024 would come out as 2424.
    // MM is the month in either letter case; minutes are NN.
    const Part parts[] = {
        {"YYYY", QString::number(date.year()).rightJustified(4, QLatin1Char('0'))},
        {"YY", QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'))},
        {"MM", QString::number(date.month()).rightJustified(2, QLatin1Char('0'))},
        {"DD", QString::number(date.day()).rightJustified(2, QLatin1Char('0'))},
        {"HH", QString::number(time.hour()).rightJustified(2, QLatin1Char('0'))},
        {"NN", QString::number(time.minute()).rightJustified(2, QLatin1Char('0'))},
        {"SS", QString::number(time.second()).rightJustified(2, QLatin1Char('0'))},
    };
    QString out;
    qsizetype i = 0;
    while (i < picture.size()) {
        bool matched = false;
        for (const Part& part : parts) {
            const QLatin1String token(part.token);
            if (picture.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0) {
                out += part.text;
                i += token.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            out += picture[i++];
    }
    return out;
}

void setSqlClock(std::function<QDateTime()> clockFunction)
{
    clock() = std::move(clockFunction);
}

void registerSqlFunctions(sqlite3* db)
{
    // Now() changes between calls: it must not be marked deterministic.
    sqlite3_create_function_v2(db, "Now", 0, SQLITE_UTF8, nullptr, sqlNow, nullptr, nullptr, nullptr);
    // With the same arguments Format gives the same text, which lets SQLite reuse a result.
    sqlite3_create_function_v2(db, "Format", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlFormat, nullptr,
                               nullptr, nullptr);
}

} // namespace zorv::data
