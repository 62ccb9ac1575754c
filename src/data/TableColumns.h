#pragma once

#include "data/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorv::data {

// The columns of one table as the database declares them, for writers that take column names and values
// as text from outside (organisation lists, branch data files, the command line). Names from outside are
// only ever matched against this list, never spliced into SQL as they come.
class TableColumns
{
public:
    enum class Type { Integer, Real, Date, Text };

    struct Column
    {
        QString name; // as declared
        Type type = Type::Text;
        int maxLength = 0; // characters, from the table's length check; 0 for none
    };

    static TableColumns read(Connection& connection, const QString& table);

    // Case-insensitive, as the database's identifiers.
    std::optional<Column> find(const QString& name) const;
    const QList<Column>& columns() const { return m_columns; }
    const QString& table() const { return m_table; }

    // Converts a text to the column's type; an empty text gives NULL. Throws DbError with the reason when the
    // text is no value of that type (see checkText; integers within data::IntegerMin..IntegerMax). Dates are
    // taken as dd.MM.yyyy, yyyy-MM-dd or yyyy-MM-ddTHH:mm:ss.
    static QVariant fromText(const Column& column, const QString& text);
    // Throws DbError with the reason when a text column cannot keep the text: longer than its limit in
    // characters, or holding a control character or a character the files cannot carry.
    static void checkText(const Column& column, const QString& text);

    // INSERT INTO table (c1, c2, ...) VALUES (?, ?, ...) for declared columns, each name quoted.
    QString insertSql(const QList<Column>& columns) const;

private:
    QString m_table;
    QList<Column> m_columns;
};

} // namespace zorv::data
