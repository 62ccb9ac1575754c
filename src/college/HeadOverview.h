#pragma once

#include "data/Connection.h"

#include <QList>
#include <QString>

namespace zorv::college {

// One line of the head organisation's overview: how far an organisation of the college is with its figures.
struct OverviewLine
{
    qlonglong id = 0;
    QString name;
    bool head = false;
    // Sections holding a filled row, out of those the output file requires.
    int filledSections = 0;
    int requiredSections = 0;
    // What the control finds in the figures as they are now.
    int findings = 0;
    // Whether the output file's readiness checks let this organisation through; when not, why, in the words
    // of their messages.
    bool ready = false;
    QString reason;
};

// The head organisation and each of its branches by ascending ID. The control runs in memory: the protocol
// (T_ERROR) is left as it is. Empty when there is no such organisation.
QList<OverviewLine> headOverview(data::Connection& db, qlonglong headId);

} // namespace zorv::college
