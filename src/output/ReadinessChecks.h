#pragma once

#include "data/Connection.h"
#include "platform/MessageService.h"
#include "platform/StepProgress.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorv::control {
class ControlDataSet;
}

namespace zorv::output {

namespace messages {
// The reasons of a refusal, which the head organisation's overview shows on their own.
inline const QString NoDataReason =
    QStringLiteral("Отсутствуют данные по головной образовательной организации и/или филиалу(-ам).");
inline const QString NoHeadDataReason = QStringLiteral("Отсутствуют данные по головной образовательной организации.");
inline const QString SectionsNotFilledReason =
    QStringLiteral("Не заполнены следующие разделы по головной образовательной организации:");
inline const QString ProtocolNotEmptyReason = QStringLiteral("Наличие ошибок в протоколе контроля.");
inline const QString NoBranchDataReason = QStringLiteral("Отсутствуют данные по филиалу.");
// Followed by LF CR and the rows, one a line.
inline const QString ForbiddenKindReason = QStringLiteral("Недопустимый вид здания (DIC_VAL) в строках:");

// First and second lines are separated by LF CR, as the program has always stored these texts.
inline const QString OutputNotFormed = QStringLiteral("Выходной файл не формируется.");
inline const QString NoData = OutputNotFormed + QStringLiteral("\n\r") + NoDataReason;
inline const QString NoHeadData = OutputNotFormed + QStringLiteral("\n\r") + NoHeadDataReason;
// Followed by LF CR and the short names of the sections, joined by ", ".
inline const QString SectionsNotFilled = OutputNotFormed + QStringLiteral("\n\r") + SectionsNotFilledReason;
inline const QString ProtocolNotEmpty = OutputNotFormed + QStringLiteral("\n\r") + ProtocolNotEmptyReason;
inline const QString BranchNotFormed =
    QStringLiteral("Данные для головной образовательной организации не формируются.");
inline const QString NoBranchData = BranchNotFormed + QStringLiteral("\n\r") + NoBranchDataReason;
inline const QString BranchProtocolNotEmpty = BranchNotFormed + QStringLiteral("\n\r") + ProtocolNotEmptyReason;
} // namespace messages

// Which control protocol the protocol panel shows after a refusal.
enum class ProtocolView {
    None,
    AllOrganisations, // saved query Q_Err_Rep_All_OU with the form, "447"
    Organisation,     // saved query Q_Err_Rep with the organisation and the form, "447"
};

struct Readiness
{
    bool passed = false;
    // Shown when refused: caption "Сообщение", warning icon.
    std::optional<platform::Message> refusal;
    ProtocolView protocol = ProtocolView::None;
    // On a pass of the output file check: the head organisation has no data of its own and reports through its
    // branches only (higher education); the output file then lists it with an empty hash.
    bool headWithoutData = false;
};

// The sections of the form the output file requires filled (InRep), by ID_SECTION.
QSet<int> requiredSections(data::Connection& db);
// The short names of the sections the output file requires (InRep) in which the organisation has no filled
// row, by section.
QStringList unfilledSections(data::Connection& db, qlonglong organisationId);
// The same, asking the database only of the sections in which the organisation's data set read already has
// no filled record.
QStringList unfilledSections(data::Connection& db, qlonglong organisationId, const control::ControlDataSet& data);

// The rows of these organisations with a building kind they may not carry, which a file would carry on and the
// check of the file refuses: one line each, "организация 1001, раздел 1.1, строка 10: …", the first ten.
QStringList rowsOfForbiddenKind(data::Connection& db, const QList<qlonglong>& organisations);

// Whether the output file of head organisation headId may be written: some organisation has data; the head
// organisation has data (or is of higher education); it has filled every section that must be filled; the
// rows of the organisations with data carry only the building kinds they may; the control of every organisation
// with data leaves the protocol empty. Rewrites T_ERROR once the data checks pass.
// `progress` is told of each organisation controlled.
Readiness checkOutputFileReadiness(data::Connection& db, qlonglong headId, const platform::StepProgress& progress = {});

// The same check in its two steps, so that the file can be prepared between them: the checks of the data (all
// but the control), then the control. `readiness` holds the refusal of the first step, if any; passed is set by
// the second only.
struct OutputFileCheck
{
    Readiness readiness;
    QList<qlonglong> withData; // the organisations the control looks at
};
OutputFileCheck checkOutputFileData(data::Connection& db, qlonglong headId);
Readiness checkOutputFileControl(data::Connection& db, OutputFileCheck check,
                                 const platform::StepProgress& progress = {});

// Whether the branch data file of organisation organisationId may be written: it has data, its rows carry only
// the building kinds they may, and its control leaves no finding.
Readiness checkBranchDataFileReadiness(data::Connection& db, qlonglong organisationId);

} // namespace zorv::output
