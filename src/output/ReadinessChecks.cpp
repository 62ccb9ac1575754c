/*
 * Decides whether the output file of a head organisation, or the data file of one branch, may be
 * written, and gives the refusal to show when it may not. Both paths read the stored data first
 * and stop at the first failed check; after that comes the control, which rewrites T_ERROR, and a
 * count of the findings left there. For the output file the two stages can be called apart, with
 * OutputFileCheck carrying the organisations and the head's state from one to the other.
 */
#include "output/ReadinessChecks.h"

#include "control/ControlDataSet.h"
#include "control/ControlRun.h"
#include "data/FilledRows.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "data/ValueRowRules.h"
#include "data/ValueRows.h"

#include <QSet>

#include <algorithm>

namespace zorv::output {

namespace {

using data::ReportDatabase::FormId;

// Without an explicit protocol view the refusal opens no protocol, which suits the data checks:
// they refuse before the control has run, so T_ERROR says nothing about them.
Readiness refuse(const QString& text, ProtocolView protocol = ProtocolView::None)
{
    return {false, platform::Message{platform::captions::Notice, text, platform::MessageIcon::Warning}, protocol,
            false};
}

// The protocol afterwards holds the findings of these organisations only.
void runControl(data::Connection& db, const QList<qlonglong>& organisations, const platform::StepProgress& progress)
{
    // For three organisations the calls are 0 of 3, 1 of 3, 2 of 3 and 3 of 3; an empty progress
    // is skipped.
    const auto step = [&](qsizetype done) {
        if (progress)
            progress(int(done), int(organisations.size()));
    };
    // One write scope spans all the organisations and is committed after the last, so findings()
    // must be called only once runControl has returned.
    control::ProtocolWriteScope protocol(db);
    step(0);
    for (qsizetype i = 0; i < organisations.size(); ++i) {
        control::checkOrganisation(db, organisations[i], protocol);
        step(i + 1);
    }
    protocol.commit();
}

// The condition becomes part of the SQL text, so callers pass fixed text with placeholders and
// give the values in the same order as parameters.
qlonglong findings(data::Connection& db, const QString& condition, const QVariantList& parameters)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM T_ERROR WHERE ") + condition, parameters).toLongLong();
}

Readiness refuseForbiddenKinds(const QString& notFormed, const QStringList& rows)
{
    return refuse(notFormed + QStringLiteral("\n\r") + messages::ForbiddenKindReason + QStringLiteral("\n\r") +
                  rows.join(QStringLiteral("\n\r")));
}

} // namespace

QSet<int> requiredSections(data::Connection& db)
{
    data::Statement sections =
        db.prepare(QStringLiteral("SELECT ID_SECTION FROM T_SECTION WHERE ID_FORM = ? AND InRep = 1"));
    sections.bindAll({FormId});
    QSet<int> required;
    while (sections.next())
        required.insert(sections.value(0).toInt());
    return required;
}

QStringList unfilledSections(data::Connection& db, qlonglong organisationId)
{
    // The inner query collects the sections with at least one filled row of the organisation; the
    // outer one keeps the required sections outside that set. An empty result therefore means that
    // nothing is missing.
    static const QString text =
        QStringLiteral("SELECT NAME_SHORT FROM T_SECTION WHERE ID_FORM = ? AND InRep = 1 AND ID_SECTION NOT IN "
                       "(SELECT D.ID_SECTION FROM T_DATA AS D WHERE D.ID = ? AND D.ID_FORM = ? AND ") +
        data::filledRowCondition(QStringLiteral("D")) + QStringLiteral(") ORDER BY ID_SECTION");
    data::Statement sections = db.prepare(text);
    sections.bindAll({FormId, organisationId, FormId});
    QStringList names;
    while (sections.next())
        names << sections.value(0).toString();
    return names;
}

QStringList unfilledSections(data::Connection& db, qlonglong organisationId, const control::ControlDataSet& data)
{
    data::Statement required = db.prepare(QStringLiteral(
        "SELECT ID_SECTION, NAME_SHORT FROM T_SECTION WHERE ID_FORM = ? AND InRep = 1 ORDER BY ID_SECTION"));
    required.bindAll({FormId});
    static const QString filledText =
        QStringLiteral("SELECT 1 FROM T_DATA AS D WHERE D.ID = ? AND D.ID_FORM = ? AND D.ID_SECTION = ? AND ") +
        data::filledRowCondition(QStringLiteral("D"));
    QStringList names;
    while (required.next()) {
        const int section = required.value(0).toInt();
        // A filled record in the data set settles the section without a query. Its absence does
        // not: the database is still asked, and the section is named only if no filled row is
        // found there either.
        if (data.hasFilledRecord(section))
            continue;
        data::Statement filled = db.prepare(filledText);
        filled.bindAll({organisationId, FormId, section});
        if (!filled.next())
            names << required.value(1).toString();
    }
    return names;
}

QStringList rowsOfForbiddenKind(data::Connection& db, const QList<qlonglong>& organisations)
{
    constexpr int ListedRows = 10;
    // Sorted because std::unique drops only neighbouring duplicates; an organisation passed twice
    // would otherwise have its rows listed and counted twice.
    QList<qlonglong> checked = organisations;
    std::sort(checked.begin(), checked.end());
    checked.erase(std::unique(checked.begin(), checked.end()), checked.end());
    const data::BuildingKinds kinds = data::readBuildingKinds(db);
    QStringList lines;
    int found = 0;
    for (const qlonglong id : std::as_const(checked)) {
        // Only these rows can break the rule: a kind outside the buildings section, or a building. Read through
        // the key, organisation by organisation, so that the overview of a big college reads each row once.
        static const QString text = QStringLiteral("SELECT ") + data::valueRowPlace() +
                                    QStringLiteral(" FROM T_DATA WHERE ID = ? AND ID_FORM = ? AND (Dic_Val <> 0 OR "
                                                   "ID_SECTION = ?) ORDER BY ") +
                                    data::valueRowPlace();
        data::Statement rows = db.prepare(text);
        rows.bindAll({id, FormId, data::BuildingsSection});
        while (rows.next()) {
            // The columns are read by position: section, row, then kind. The order that
            // valueRowPlace gives must stay in step with these indexes.
            const int section = rows.value(0).toInt();
            const int row = rows.value(1).toInt();
            const std::optional<QString> refused = data::kindRefusal(section, rows.value(2).toLongLong(), kinds);
            // The count goes up for each refused row, also past the tenth, since the closing line
            // needs the total: 13 refused rows give ten lines and then "и ещё 3."
            if (refused && ++found <= ListedRows)
                lines << QStringLiteral("организация %1, %2: %3").arg(id).arg(data::rowPlace(section, row), *refused);
        }
    }
    if (found > ListedRows)
        lines << QStringLiteral("и ещё %1.").arg(found - ListedRows);
    return lines;
}

OutputFileCheck checkOutputFileData(data::Connection& db, qlonglong headId)
{
    OutputFileCheck check;
    check.withData = data::organisationsWithData(db);
    if (check.withData.isEmpty()) {
        check.readiness = refuse(messages::NoData);
        return check;
    }
    if (check.withData.contains(headId)) {
        const QStringList unfilled = unfilledSections(db, headId);
        if (!unfilled.isEmpty()) {
            check.readiness =
                refuse(messages::SectionsNotFilled + QStringLiteral("\n\r") + unfilled.join(QStringLiteral(", ")));
            return check;
        }
    } else {
        // A higher-education head organisation reports through its branches alone.
        const QVariant orgType = db.scalar(QStringLiteral("SELECT ORG_TYPE FROM T_INSTITUTION WHERE ID = ?"), {headId});
        if (!data::isHigherEducation(orgType.toString())) {
            check.readiness = refuse(messages::NoHeadData);
            return check;
        }
        // Kept in readiness so that it reaches the caller with the pass given after the control; a
        // later refusal replaces the whole Readiness and resets it to false.
        check.readiness.headWithoutData = true;
    }
    if (const QStringList rows = rowsOfForbiddenKind(db, check.withData); !rows.isEmpty())
        check.readiness = refuseForbiddenKinds(messages::OutputNotFormed, rows);
    // Without a refusal, passed is still false here: the data are in order, but the control has
    // yet to run.
    return check;
}

// Does not look at a refusal already in check, so the caller must stop on one first, as
// checkOutputFileReadiness does.
Readiness checkOutputFileControl(data::Connection& db, OutputFileCheck check, const platform::StepProgress& progress)
{
    runControl(db, check.withData, progress);
    // Counts by form alone, which relies on runControl leaving only the findings of the
    // organisations in withData.
    if (findings(db, QStringLiteral("Form_ID = ?"), {FormId}) > 0)
        return refuse(messages::ProtocolNotEmpty, ProtocolView::AllOrganisations);
    check.readiness.passed = true;
    return check.readiness;
}

Readiness checkOutputFileReadiness(data::Connection& db, qlonglong headId, const platform::StepProgress& progress)
{
    OutputFileCheck check = checkOutputFileData(db, headId);
    if (check.readiness.refusal)
        return check.readiness;
    return checkOutputFileControl(db, std::move(check), progress);
}

Readiness checkBranchDataFileReadiness(data::Connection& db, qlonglong organisationId)
{
    if (!control::hasControlData(db, organisationId))
        return refuse(messages::NoBranchData);
    if (const QStringList rows = rowsOfForbiddenKind(db, {organisationId}); !rows.isEmpty())
        return refuseForbiddenKinds(messages::BranchNotFormed, rows);
    runControl(db, {organisationId}, {});
    // Narrowed to the branch as well as the form, matching the protocol view of a single
    // organisation that the refusal opens.
    if (findings(db, QStringLiteral("ID = ? AND Form_ID = ?"), {organisationId, FormId}) > 0)
        return refuse(messages::BranchProtocolNotEmpty, ProtocolView::Organisation);
    return {true, std::nullopt, ProtocolView::None, false};
}

} // namespace zorv::output
