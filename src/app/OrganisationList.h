#pragma once

#include "data/Connection.h"

#include <QString>

namespace zorv::app {

inline const QString OrganisationListFileName = QStringLiteral("InfoScriptGenerate.xml");

// Fills T_INSTITUTION from an organisation list document and returns the number of organisations appended.
// Each child element of the document element is one organisation, in document order. The first element named
// Institution sets how many field elements an organisation has; of every organisation that many are read, each
// field's text going to the column of the same name as the column's type (an empty text stays NULL). All rows
// are appended in one transaction, so an error (zorv::Error) leaves the table as it was.
int loadOrganisationList(data::Connection& connection, const QString& xmlPath);

} // namespace zorv::app
