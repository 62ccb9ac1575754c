#pragma once

#include "data/DbError.h"

struct sqlite3;

namespace zorv::data {

// The clerk's words for what the engine reports on a connection: a busy database, a full disk, a folder
// that cannot be written, a value the table refuses. Failures a clerk cannot cause keep the engine's text. A
// database file that cannot be opened is named (databasePath, when the connection knows none) with the cause.
QString engineErrorText(sqlite3* db, const QString& databasePath = {});

// DbError carrying engineErrorText of the connection's last failure.
DbError engineError(sqlite3* db);

} // namespace zorv::data
