/*
 * Runs a counting query and, when it returns a row, an insert query with the same three keys,
 * passed as text. The inner block ends the counting statement before the insert runs.
 */
#include "entry/rules/AddRecord.h"

#include "data/Connection.h"

namespace zorv::entry {

void Add_Record(data::Connection& db, qlonglong inst, int form, int section)
{
    const QVariantList parameters = {QString::number(inst), QString::number(form), QString::number(section)};
    bool missing = false;
    {
        data::Statement count = db.openSavedQuery(QStringLiteral("Q_Count_Primary_Add"), parameters);
        missing = count.next();
    }
    if (missing)
        db.execSavedQuery(QStringLiteral("Q_Primary_Add"), parameters);
}

} // namespace zorv::entry
