/*
 * Runs the control of one organisation over a single in-memory data set that the requisite checks,
 * the presence check and the section formulas share. A run opens the protocol scope, reads the
 * set, adds the requisite findings, then adds the formula findings section by section and commits.
 * formulaFindings() goes through the same sections but returns the findings without any scope, so
 * it leaves the stored protocol alone.
 */
#include "control/ControlRun.h"

#include "control/ControlDataSet.h"
#include "control/RequisiteChecks.h"
#include "control/SectionCheck.h"
#include "data/Connection.h"
#include "data/FilledRows.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"

#include <QStringList>

#include <optional>

namespace zorv::control {

namespace {

using data::ReportDatabase::FormId;

constexpr int FirstSection = 1;
constexpr int LastSection = 17;

void appendTo(std::vector<ProtocolRow>& protocol, const std::vector<ProtocolRow>& rows)
{
    protocol.insert(protocol.end(), rows.begin(), rows.end());
}

// Section by section, so that a failure midway keeps the findings of the sections before it.
void checkFormulas(data::Connection& connection, qlonglong organisationId, const ControlDataSet& data,
                   ProtocolWriteScope& protocol)
{
    // Asked once here, since the answer concerns the organisation and is the same for all its
    // sections.
    const bool head = data::isHeadOrganisation(connection, organisationId);
    for (int section = FirstSection; section <= LastSection; ++section)
        protocol.add(checkSection(data, organisationId, FormId, section, head));
}

// The organisation's data set, its requisite findings added to the protocol first. They stay in the protocol
// when reading the set fails, taken by the requisite query then.
ControlDataSet readWithRequisites(data::Connection& connection, qlonglong organisationId, ProtocolWriteScope& protocol)
{
    // An optional lets the set be filled inside the try block and used after it, so that an
    // exception from the requisite checks below does not enter the catch block and run them a
    // second time.
    std::optional<ControlDataSet> data;
    try {
        data = ControlDataSet::read(connection, organisationId, FormId);
    } catch (...) {
        protocol.add(requisiteFindings(connection, organisationId, FormId));
        throw;
    }
    protocol.add(requisiteFindings(connection, organisationId, FormId, *data));
    // The set sits inside the optional, so without the move it would be copied on return.
    return std::move(*data);
}

} // namespace

std::vector<ProtocolRow> formulaFindings(data::Connection& connection, qlonglong organisationId)
{
    return formulaFindings(connection, organisationId, ControlDataSet::read(connection, organisationId, FormId));
}

std::vector<ProtocolRow> formulaFindings(data::Connection& connection, qlonglong organisationId,
                                         const ControlDataSet& data)
{
    const bool head = data::isHeadOrganisation(connection, organisationId);
    std::vector<ProtocolRow> findings;
    for (int section = FirstSection; section <= LastSection; ++section)
        appendTo(findings, checkSection(data, organisationId, FormId, section, head));
    return findings;
}

ControlRunResult runControl(data::Connection& connection, qlonglong organisationId)
{
    ControlRunResult result;
    // The scope must exist before the read: its transaction then covers the data being checked,
    // and its destructor saves the requisite findings if reading throws.
    ProtocolWriteScope protocol(connection);
    const ControlDataSet data = readWithRequisites(connection, organisationId, protocol);
    if (!hasControlData(connection, organisationId, data)) {
        // A refused run commits too, so the requisite findings replace the previous protocol
        // although no formula was checked.
        result.protocol = protocol.commit();
        result.refusal =
            platform::Message{platform::captions::Error, messages::NoDataForControl, platform::MessageIcon::Warning};
        return result;
    }
    checkFormulas(connection, organisationId, data, protocol);
    result.protocol = protocol.commit();
    return result;
}

void checkOrganisation(data::Connection& connection, qlonglong organisationId, ProtocolWriteScope& protocol)
{
    // The argument is evaluated before checkFormulas() starts, which puts the requisite findings
    // ahead of the formula findings. There is no presence check here: an organisation without data
    // goes through the formulas as well, and committing is left to the owner of the scope.
    checkFormulas(connection, organisationId, readWithRequisites(connection, organisationId, protocol), protocol);
}

QString dataPresenceSql()
{
    return QStringList{
        QStringLiteral("SELECT * FROM T_DATA"),
        QStringLiteral("WHERE ID=:ID AND ID_FORM=:ID_FORM AND ") + data::filledRowCondition(),
        QStringLiteral("ORDER BY ID, ID_FORM, ID_SECTION, ID_ROW;"),
    }
        .join(QLatin1Char('\n'));
}

bool hasControlData(data::Connection& connection, qlonglong organisationId)
{
    static const QString text = dataPresenceSql();
    data::Statement query = connection.prepare(text);
    query.bindAll({organisationId, FormId});
    // One fetched row is enough for the answer; the rest of the result is not read.
    return query.next();
}

bool hasControlData(data::Connection& connection, qlonglong organisationId, const ControlDataSet& data)
{
    // A filled record in the set settles the question without a query. The opposite needs the
    // database, because a filled building of a kind missing from the dictionary is not in the set.
    return data.hasFilledRecord() || hasControlData(connection, organisationId);
}

} // namespace zorv::control
