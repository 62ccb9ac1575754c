/*
 * Wraps one prepared SQLite statement from compiling, or taking it from the cache, through
 * binding, stepping and reading columns to handing it back. Callers bind, call next until it
 * returns false, and reset before binding or running again; next and reset maintain m_hasRow,
 * which guards the value readers. Failures surface as DbError, with engineErrorText for what the
 * engine reports and a text of its own for misuse. The handle m_stmt has one owner at a time and
 * moves with the object.
 */
#include "data/Statement.h"

#include "data/DbError.h"
#include "data/EngineError.h"
#include "data/StatementCache.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>

namespace zorv::data {

Statement::Statement(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
{
    prepare();
}

Statement::Statement(sqlite3* db, const QString& sql, const std::shared_ptr<StatementCache>& cache)
    : m_db(db)
    , m_sql(sql)
    , m_cache(cache)
{
    m_stmt = cache->take(sql);
    // A cached statement for the same text saves compiling it again; without one, the text is
    // compiled as in the other constructor.
    if (!m_stmt)
        prepare();
}

void Statement::prepare()
{
    const QByteArray text = m_sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &m_stmt, &tail) != SQLITE_OK) {
        // Taken before finalize, while the failure is still the last one on the connection.
        const QString message = engineErrorText(m_db);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(message);
    }
    // SQLite reports success but gives no statement for a text that is empty or holds only blanks
    // or comments.
    if (!m_stmt)
        throw DbError(QStringLiteral("пустой текст запроса"));
    // One statement per text: anything after it but blanks and semicolons would be silently ignored.
    for (const char* p = tail; p && *p; ++p) {
        // "SELECT 1; " passes, "SELECT 1; SELECT 2" is refused, and so is a comment after the
        // semicolon. The statement is finalized here because no destructor runs for an object
        // whose constructor throws.
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError(QStringLiteral("в тексте запроса больше одной команды: ") + QString::fromUtf8(p));
        }
    }
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!m_stmt)
        return;
    // The cache is not kept alive by its statements: lock gives null when it is gone or was never
    // set, and the statement is then finalized here. Otherwise it returns under the text it was
    // taken by, which is why m_sql has to move along with m_stmt.
    if (const std::shared_ptr<StatementCache> cache = m_cache.lock())
        cache->giveBack(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
    , m_sql(std::move(other.m_sql))
    , m_cache(std::move(other.m_cache))
    , m_hasRow(other.m_hasRow)
{
    // Without this both destructors would release the same handle.
    other.m_stmt = nullptr;
    other.m_hasRow = false;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The handle held so far would be lost when overwritten below. The test for
        // self-assignment keeps this from releasing the very statement that is to be kept.
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_cache = std::move(other.m_cache);
        m_hasRow = other.m_hasRow;
        other.m_stmt = nullptr;
        other.m_hasRow = false;
    }
    return *this;
}

Statement& Statement::bind(int position, const QVariant& value)
{
    // Positions start at 1, as SQLite counts them; 0 is refused here.
    if (position < 1 || position > parameterCount())
        fail(QStringLiteral("нет параметра с номером %1").arg(position));
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy during the call. It is needed
            // because the local bytes are gone before the statement is stepped; the same holds for
            // the texts below.
            rc = sqlite3_bind_blob64(m_stmt, position, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        // Bound as text like 2018-03-05, which sorts in date order when compared as text.
        case QMetaType::QDate:
            rc = sqlite3_bind_text(m_stmt, position, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            // The same form that Now() returns, so that stored times and the clock compare as
            // text.
            rc = sqlite3_bind_text(
                m_stmt, position,
                value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
                SQLITE_TRANSIENT);
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            // The length is passed explicitly, so a zero character inside the text does not cut it
            // short.
            rc = sqlite3_bind_text64(m_stmt, position, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    // SQLite also refuses a bind on a statement that has been stepped and not reset; that ends
    // here too.
    if (rc != SQLITE_OK)
        fail(engineErrorText(m_db));
    return *this;
}

Statement& Statement::bind(const QString& name, const QVariant& value)
{
    // The name has to carry its prefix as the SQL text has it, such as ":id"; SQLite finds no
    // match for a bare "id" and returns 0.
    const int position = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    if (position == 0)
        fail(QStringLiteral("нет параметра ") + name);
    return bind(position, value);
}

Statement& Statement::bindAll(const QVariantList& positional)
{
    // Checked before the first bind, so a list of the wrong length changes no parameter. Too short
    // a list would otherwise leave parameters with earlier values or NULL.
    if (positional.size() != parameterCount())
        fail(QStringLiteral("запросу нужно параметров: %1, передано: %2").arg(parameterCount()).arg(positional.size()));
    for (int i = 0; i < positional.size(); ++i)
        bind(i + 1, positional[i]);
    return *this;
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

bool Statement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    if (rc == SQLITE_DONE)
        return false;
    // The message is read first, then the reset ends the failed run, so that the statement can be
    // bound and stepped again.
    const QString message = engineErrorText(m_db);
    sqlite3_reset(m_stmt);
    throw DbError(message);
}

void Statement::exec()
{
    // Rows that the statement yields are dropped; stepping on to the end is what carries it
    // through completely.
    while (next()) {
    }
}

void Statement::reset()
{
    // Bound values survive a reset, so a loop has to rebind only the parameters that change. The
    // return code would merely repeat the failure of the last step, which next has already thrown.
    sqlite3_reset(m_stmt);
    m_hasRow = false;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QStringList Statement::columnNames() const
{
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << columnName(i);
    return names;
}

int Statement::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        // "id" finds ID; when two columns share a name, the first one wins.
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // fail throws, so no return value is needed after the loop.
    fail(QStringLiteral("нет поля ") + name);
}

bool Statement::hasColumn(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Statement::requireColumn(int column) const
{
    // There is no current row before the first next, after the last one and after a reset; SQLite
    // leaves column reads undefined then.
    if (!m_hasRow)
        fail(QStringLiteral("нет текущей записи"));
    if (column < 0 || column >= columnCount())
        fail(QStringLiteral("нет поля с номером %1").arg(column));
}

QVariant Statement::value(int column) const
{
    requireColumn(column);
    // SQLite types each value, not the column, so one column may give a qlonglong in one row and a
    // double in the next. NULL comes back as an invalid variant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                          sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant();
    }
}

QVariant Statement::value(const QString& name) const
{
    return value(columnIndex(name));
}

std::optional<double> Statement::number(int column) const
{
    requireColumn(column);
    // Numbers are read without building a variant, and NULL stays apart from 0, the form in which
    // isFilledRow expects its values.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return static_cast<double>(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        return std::nullopt;
    default:
        return value(column).toDouble(); // a text or a blob is read as the variant reads it
    }
}

bool Statement::holdsInteger(int column, qlonglong expected) const
{
    requireColumn(column);
    // Nothing is converted: the text "5", the real 5.0 and NULL do not hold the integer 5.
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER && sqlite3_column_int64(m_stmt, column) == expected;
}

bool Statement::holdsText(int column, QStringView expected) const
{
    requireColumn(column);
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return false;
    // Compared in UTF-8, the form the engine keeps, each expected character encoded against the stored bytes in
    // turn, without a copy of either. Half a surrogate pair, which no stored text of ours holds, compares unequal.
    const auto* stored = reinterpret_cast<const unsigned char*>(sqlite3_column_text(m_stmt, column));
    const auto* const end = stored + sqlite3_column_bytes(m_stmt, column);
    // Consumes one stored byte per call and fails at the end of the value. The bytes are unsigned,
    // so that those from 0x80 up equal the computed ones instead of turning negative.
    const auto take = [&](char32_t byte) { return stored != end && *stored++ == byte; };
    for (qsizetype i = 0; i < expected.size(); ++i) {
        char32_t c = expected[i].unicode();
        if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 == expected.size() || !expected[i + 1].isLowSurrogate())
                return false;
            // Takes both halves and moves i past the low one: D83D DE00 becomes U+1F600, in UTF-8
            // the bytes F0 9F 98 80.
            c = QChar::surrogateToUcs4(char16_t(c), expected[++i].unicode());
        }
        bool same = true;
        if (c < 0x80) {
            same = take(c);
        } else if (c < 0x800) {
            // For "Ф", U+0424, the upper bits are 0x10 and the lower six 0x24, which gives the
            // bytes D0 A4.
            same = take(0xC0 | (c >> 6)) && take(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            same = take(0xE0 | (c >> 12)) && take(0x80 | ((c >> 6) & 0x3F)) && take(0x80 | (c & 0x3F));
        } else {
            same = take(0xF0 | (c >> 18)) && take(0x80 | ((c >> 12) & 0x3F)) && take(0x80 | ((c >> 6) & 0x3F)) &&
                   take(0x80 | (c & 0x3F));
        }
        if (!same)
            return false;
    }
    // Bytes left over mean that the stored text is longer: "ab" does not hold "a". Two empty texts
    // are equal.
    return stored == end;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

void Statement::fail(const QString& what) const
{
    throw DbError(what);
}

} // namespace zorv::data
