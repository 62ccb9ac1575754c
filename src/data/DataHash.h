#pragma once

#include "data/Connection.h"

#include <QString>

namespace zorv::data {

// The hash text of the entered values of form 447: the number texts of the value columns of every filled row,
// run together without separators. typeReport false: the rows of organisation `inst`; true: one row per
// section, row and building kind with the sums over `inst` and every organisation whose PARENT_ID is
// `inst` (the consolidated hash of a head organisation). Empty when there is no filled row.
QString GetHash(data::Connection& db, qlonglong inst, bool typeReport);

// The MD5 digest of the text taken as single bytes, as 32 upper-case hexadecimal digits.
QString MD5(const QString& s);

// The data hash: MD5 of GetHash.
inline QString dataHash(data::Connection& db, qlonglong inst, bool typeReport)
{
    return MD5(GetHash(db, inst, typeReport));
}

} // namespace zorv::data
