#pragma once

#include "data/Connection.h"

#include <QString>

namespace zorv::app {

inline const QString OrganisationListFileName = QStringLiteral("InfoScriptGenerate.xml");

// Fills T_INSTITUTION from an organisation list document: one row per child element of the document
// element, in document order; of each organisation the first M field elements are read, M being the number
// of field elements of the first element named Institution; a field element's text is the value of the
// column of the same name, converted to the column's type; an empty text leaves the column NULL.
// All rows are appended in one transaction: any error leaves the table as it was. Throws zorv::Error.
// Returns the number of organisations appended.
int loadOrganisationList(data::Connection& connection, const QString& xmlPath);

} // namespace zorv::app
