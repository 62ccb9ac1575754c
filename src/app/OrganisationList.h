#pragma once

#include "data/Connection.h"

#include <QString>

namespace zorv::app {

inline const QString OrganisationListFileName = QStringLiteral("InfoScriptGenerate.xml");

// Fills T_INSTITUTION from an organisation list document and returns the number of organisations appended.
// Each child element of the document element is one organisation, in document order. The first element named
// Institution sets how many field elements an organisation has; of every organisation that many are read, each
// field's text going to the column of the same name as the column's type (an empty text stays NULL). All rows
// are appended in one transaction, so an error (platform::Error) leaves the table as it was. Every organisation must be
// a head organisation (its own PARENT_ID) of an ID of 0 or more, or a branch of a head organisation of the list.
// An error names the file and, where it is one organisation's, the organisation (its place, name and ID).
int loadOrganisationList(data::Connection& connection, const QString& xmlPath);

} // namespace zorv::app
