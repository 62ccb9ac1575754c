/*
 * Owns the compiled statements nobody is using: taking one removes it from the map and makes the
 * taker responsible for it, giving it back stores it again or finalizes it.
 */
#include "data/StatementCache.h"

#include <sqlcipher/sqlite3.h>

namespace zorv::data {

StatementCache::~StatementCache()
{
    clear();
}

sqlite3_stmt* StatementCache::take(const QString& sql)
{
    const auto found = m_idle.find(sql);
    if (found == m_idle.end())
        return nullptr;
    sqlite3_stmt* statement = found.value();
    m_idle.erase(found);
    return statement;
}

void StatementCache::giveBack(const QString& sql, sqlite3_stmt* statement)
{
    // Resetting leaves the bound values in place, so they are cleared separately; otherwise the
    // next taker could run with a parameter it never set.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (m_idle.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    // With 128 texts kept, giving back a new one finalizes all 128 and leaves it alone in the map.
    if (m_idle.size() >= Capacity)
        clear();
    m_idle.insert(sql, statement);
}

void StatementCache::clear()
{
    for (sqlite3_stmt* statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
    m_idle.clear();
}

} // namespace zorv::data
