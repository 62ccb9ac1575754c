#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace zorv::data {

class StatementCache;

// One prepared SQL statement. Parameters are bound by position (1-based, also for named parameters,
// which count in order of first appearance) or by name (":ID"; names are case-sensitive).
// Values read back keep NULL distinct: a NULL column gives a null QVariant, never 0 or "".
class Statement
{
public:
    Statement(sqlite3* db, const QString& sql);
    // A statement of the connection's cache when it keeps one of this text, else freshly prepared; given back
    // to the cache when finished with, as long as the cache lives.
    Statement(sqlite3* db, const QString& sql, const std::shared_ptr<StatementCache>& cache);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int position, const QVariant& value);
    Statement& bind(const QString& name, const QVariant& value);
    Statement& bindAll(const QVariantList& positional);
    int parameterCount() const;

    // Steps to the next row; false when there is none.
    bool next();
    // Runs the statement to its end, ignoring any rows.
    void exec();
    // Rewinds so that the statement can run again with new bindings.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    // Case-insensitive, as the database's identifiers; throws when the column is absent.
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const;

    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    bool isNull(int column) const;
    // Whether the column holds an integer, or a text, equal to the one expected; value(column) would give the
    // same answer, without the variant and the copy of the text (for comparing many rows with rows at hand).
    bool holdsInteger(int column, qlonglong expected) const;
    bool holdsText(int column, QStringView expected) const;
    // The column as value(column).toDouble() gives it, without a variant in between; nothing for NULL. For
    // reading many numbers, as the output document does.
    std::optional<double> number(int column) const;

    const QString& sql() const { return m_sql; }

private:
    void prepare();
    // Gives the statement back to its cache, or finalizes it.
    void release();
    [[noreturn]] void fail(const QString& what) const;
    // Fails unless a row is current and it has the column.
    void requireColumn(int column) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    std::weak_ptr<StatementCache> m_cache;
    bool m_hasRow = false;
};

} // namespace zorv::data
