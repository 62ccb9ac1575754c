#pragma once

#include <QHash>
#include <QString>

struct sqlite3_stmt;

namespace zorv::data {

// The prepared statements of one connection that are not in use, by their text. Compiling a statement costs
// the engine more than running most of them once (the readiness control and the overview run the same few
// texts for every organisation of a college), so a statement finished with is rewound, its parameters
// cleared, and kept for the next caller of the same text.
class StatementCache
{
public:
    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A kept statement of this text, as if freshly prepared; null when none is kept.
    sqlite3_stmt* take(const QString& sql);
    // Keeps a statement finished with; it is finalized when one of its text is kept already.
    void giveBack(const QString& sql, sqlite3_stmt* statement);

private:
    // Texts built per call (a list of values written out) would otherwise gather without end; past this many
    // the kept statements are dropped and the cache starts again.
    static constexpr qsizetype Capacity = 128;

    void clear();

    QHash<QString, sqlite3_stmt*> m_idle;
};

} // namespace zorv::data
