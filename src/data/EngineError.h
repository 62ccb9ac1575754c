#pragma once

#include "data/DbError.h"

struct sqlite3;

namespace zorv::data {

// The clerk's words for what the engine reports on a connection: a busy database, a full disk, a folder
// that cannot be written, a value the table refuses. Failures a clerk cannot cause keep the engine's text.
QString engineErrorText(sqlite3* db);

// DbError carrying engineErrorText of the connection's last failure.
DbError engineError(sqlite3* db);

} // namespace zorv::data
