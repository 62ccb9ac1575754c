/*
 * Runs a counting query and, if it returns a row, the appending query with the same text
 * parameters.
 */
#include "entry/SectionRows.h"

#include "data/Connection.h"

namespace zorv::entry {

void addSectionRows(data::Connection& db, qlonglong organisation, int formId, int section)
{
    const QVariantList parameters = {QString::number(organisation), QString::number(formId), QString::number(section)};
    bool missing = false;
    {
        // The block ends this statement before the append runs.
        data::Statement count = db.openSavedQuery(QStringLiteral("Q_Count_Primary_Add"), parameters);
        missing = count.next();
    }
    if (missing)
        db.execSavedQuery(QStringLiteral("Q_Primary_Add"), parameters);
}

} // namespace zorv::entry
