#pragma once

#include "control/ProtocolTable.h"
#include "platform/MessageService.h"

#include <optional>
#include <vector>

namespace zorv::data {
class Connection;
}

namespace zorv::control {

class ControlDataSet;

namespace messages {
// The refusal of a control run for an organisation without data (caption "Ошибка", warning icon).
inline const QString NoDataForControl = QStringLiteral("Невозможно провести проверку по формулам контроля, т.к.\r\n"
                                                       "отсутствуют данные по выбранной образовательной организации.");
} // namespace messages

struct ControlRunResult
{
    // Set when the run was refused for lack of data; the window shows it.
    std::optional<platform::Message> refusal;
    // The rows the run wrote to T_ERROR, in the order written.
    std::vector<ProtocolRow> protocol;
};

// The control command for one organisation, run by the main window after the pending edit is saved and before
// the protocol is shown: runs the requisite code checks, refuses an organisation without data, and runs the
// control formulas of sections 1 to 17; their findings replace the whole protocol.
ControlRunResult runControl(data::Connection& connection, qlonglong organisationId);

// For the readiness checks, which check each organisation in turn and then write the protocol once: adds the
// requisite findings and the formula findings of sections 1 to 17 of one organisation to the protocol.
void checkOrganisation(data::Connection& connection, qlonglong organisationId, ProtocolWriteScope& protocol);

// The findings of the control formulas of sections 1 to 17 for one organisation, in the order the control
// writes them, with the cells each compared; nothing is written (the marks in the grids follow edits with it).
std::vector<ProtocolRow> formulaFindings(data::Connection& connection, qlonglong organisationId);
// The same over the organisation's data set read already.
std::vector<ProtocolRow> formulaFindings(data::Connection& connection, qlonglong organisationId,
                                         const ControlDataSet& data);

// Whether the organisation has a filled row of form 447 (the data-presence query).
bool hasControlData(data::Connection& connection, qlonglong organisationId);
// The same, asking the database only when its data set read already has no filled record.
bool hasControlData(data::Connection& connection, qlonglong organisationId, const ControlDataSet& data);
// The data-presence query, its lines joined by line breaks; parameters :ID and :ID_FORM bound by position.
QString dataPresenceSql();

} // namespace zorv::control
