#pragma once

#include "data/Connection.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>

namespace zorv::data {

// The hash text of the entered values of form 447: the number texts of the value columns of every filled row,
// run together without separators. typeReport false: the rows of organisation `inst`; true: one row per
// section, row and building kind with the sums over `inst` and every organisation whose PARENT_ID is
// `inst` (the consolidated hash of a head organisation). Empty when there is no filled row.
QString GetHash(data::Connection& db, qlonglong inst, bool typeReport);

// The MD5 digest of the text taken as single bytes, as 32 upper-case hexadecimal digits.
QString MD5(const QString& s);

// The data hash: MD5 of GetHash.
QString dataHash(data::Connection& db, qlonglong inst, bool typeReport);

// For a reader that has the rows already (the output file): a filled row's part of the hash text, the number text
// of each value column with NULL as 0, and the data hash of a hash text so built.
void appendHashRow(QByteArray& text, std::span<const std::optional<double>> values);
QString hashOfText(const QByteArray& text);

} // namespace zorv::data
