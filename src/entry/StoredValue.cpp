#include "entry/StoredValue.h"

#include "data/ValueColumns.h"

namespace zorv::entry {

int updateStoredValue(data::Connection& db, qlonglong organisation, int formId, int section, int rowNumber,
                      qlonglong dicVal, int valueColumn, double value)
{
    // valueColumn is a value column's number, so the name is one of the value columns'.
    return db.exec(QStringLiteral("UPDATE T_DATA SET %1 = ? WHERE ID = ? AND ID_FORM = ? AND ID_SECTION = ? AND "
                                  "ID_ROW = ? AND Dic_Val = ?")
                       .arg(data::valueColumnName(valueColumn)),
                   {value, organisation, formId, section, rowNumber, dicVal});
}

} // namespace zorv::entry
