#include "output/HeadOverview.h"

#include "control/ControlRun.h"
#include "control/RequisiteChecks.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "output/ReadinessChecks.h"

namespace zorv::output {

namespace {

using data::ReportDatabase::FormId;

// The readiness checks ask the same of every organisation whose figures go into the output file: data, no row
// with a building kind it may not carry, and no control finding; the head organisation must in addition fill every
// required section, unless it is of higher education and reports through its branches alone.
QString notReadyBecause(data::Connection& db, const OverviewLine& line, bool hasData, const QStringList& unfilled)
{
    if (!hasData) {
        if (!line.head)
            return messages::NoBranchDataReason;
        const QVariant orgType =
            db.scalar(QStringLiteral("SELECT ORG_TYPE FROM T_INSTITUTION WHERE ID = ?"), {line.id});
        return data::isHigherEducation(orgType.toString()) ? QString() : messages::NoHeadDataReason;
    }
    if (line.head && !unfilled.isEmpty())
        return messages::SectionsNotFilledReason + QLatin1Char(' ') + unfilled.join(QStringLiteral(", "));
    if (const QStringList rows = rowsOfForbiddenKind(db, {line.id}); !rows.isEmpty())
        return messages::ForbiddenKindReason + QLatin1Char(' ') + rows.join(QStringLiteral("; "));
    if (line.findings > 0)
        return messages::ProtocolNotEmptyReason;
    return {};
}

} // namespace

QList<OverviewLine> headOverview(data::Connection& db, qlonglong headId)
{
    const int required =
        db.scalar(QStringLiteral("SELECT count(*) FROM T_SECTION WHERE ID_FORM = ? AND InRep = 1"), {FormId}).toInt();
    QList<OverviewLine> lines;
    for (const data::NamedOrganisation& organisation : data::headAndBranches(db, headId)) {
        OverviewLine line;
        line.id = organisation.id;
        line.name = organisation.name;
        line.head = organisation.id == headId;
        line.requiredSections = required;
        const QStringList unfilled = unfilledSections(db, organisation.id);
        line.filledSections = required - static_cast<int>(unfilled.size());
        // The control refuses an organisation without data, and the output file leaves it out.
        const bool hasData = control::hasControlData(db, organisation.id);
        if (hasData) {
            line.findings = static_cast<int>(control::requisiteFindings(db, organisation.id, FormId).size() +
                                             control::formulaFindings(db, organisation.id).size());
        }
        line.reason = notReadyBecause(db, line, hasData, unfilled);
        line.ready = line.reason.isEmpty();
        lines.append(line);
    }
    return lines;
}

} // namespace zorv::output
