#include "college/HeadOverview.h"

#include "control/ControlDataSet.h"
#include "control/ControlRun.h"
#include "control/RequisiteChecks.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "data/Transaction.h"
#include "output/ReadinessChecks.h"

namespace zorv::college {

namespace {

using data::ReportDatabase::FormId;

// The readiness checks ask the same of every organisation whose figures go into the output file: data, no row
// with a building kind it may not carry, and no control finding; the head organisation must in addition fill every
// required section, unless it is of higher education and reports through its branches alone.
QString notReadyBecause(data::Connection& db, const OverviewLine& line, bool hasData, const QStringList& unfilled)
{
    if (!hasData) {
        if (!line.head)
            return output::messages::NoBranchDataReason;
        const QVariant orgType =
            db.scalar(QStringLiteral("SELECT ORG_TYPE FROM T_INSTITUTION WHERE ID = ?"), {line.id});
        return data::isHigherEducation(orgType.toString()) ? QString() : output::messages::NoHeadDataReason;
    }
    if (line.head && !unfilled.isEmpty())
        return output::messages::SectionsNotFilledReason + QLatin1Char(' ') + unfilled.join(QStringLiteral(", "));
    if (const QStringList rows = output::rowsOfForbiddenKind(db, {line.id}); !rows.isEmpty())
        return output::messages::ForbiddenKindReason + QLatin1Char(' ') + rows.join(QStringLiteral("; "));
    if (line.findings > 0)
        return output::messages::ProtocolNotEmptyReason;
    return {};
}

} // namespace

QList<OverviewLine> headOverview(data::Connection& db, qlonglong headId)
{
    const data::ReadTransaction oneState(db);
    const int required = static_cast<int>(output::requiredSections(db).size());
    QList<OverviewLine> lines;
    for (const data::NamedOrganisation& organisation : data::headAndBranches(db, headId)) {
        OverviewLine line;
        line.id = organisation.id;
        line.name = organisation.name;
        line.head = organisation.id == headId;
        line.requiredSections = required;
        // The organisation's values are read once: the filled sections, the data presence and the formulas
        // take them from its data set, asking the database only where the set has no filled row.
        const control::ControlDataSet data = control::ControlDataSet::read(db, organisation.id, FormId);
        const QStringList unfilled = output::unfilledSections(db, organisation.id, data);
        line.filledSections = required - static_cast<int>(unfilled.size());
        // The control refuses an organisation without data, and the output file leaves it out.
        const bool hasData = control::hasControlData(db, organisation.id, data);
        if (hasData) {
            line.findings = static_cast<int>(control::requisiteFindings(db, organisation.id, FormId, data).size() +
                                             control::formulaFindings(db, organisation.id, data).size());
        }
        line.reason = notReadyBecause(db, line, hasData, unfilled);
        line.ready = line.reason.isEmpty();
        lines.append(line);
    }
    return lines;
}

} // namespace zorv::college
