#include "output/CheckedOutput.h"

#include "data/Transaction.h"

namespace zorv::output {

namespace {

std::function<void()>& afterCheckHook()
{
    static std::function<void()> hook;
    return hook;
}

template <typename Check, typename Write>
CheckedFile writeChecked(data::Connection& db, qlonglong organisationId, const std::optional<PassedCheck>& earlier,
                         Check check, Write write)
{
    data::Transaction transaction(db);
    const bool unchanged = earlier && earlier->organisationId == organisationId && earlier->readiness.passed &&
                           db.dataState() == earlier->state;
    CheckedFile result{unchanged ? earlier->readiness : check(), std::nullopt};
    if (result.readiness.passed) {
        if (afterCheckHook())
            afterCheckHook()();
        result.file = write(result.readiness);
    }
    transaction.commit();
    return result;
}

} // namespace

CheckedFile writeCheckedOutputFile(data::Connection& db, const QString& folder, qlonglong headId,
                                   const QString& archivePassword, const QDateTime& now, const StepProgress& progress,
                                   const std::optional<PassedCheck>& earlier)
{
    return writeChecked(
        db, headId, earlier, [&] { return checkOutputFileReadiness(db, headId, stageOf(progress, 0, 2)); },
        [&](const Readiness& readiness) {
            return createOutputFile(db, folder, headId, readiness.headWithoutData, archivePassword, now,
                                    stageOf(progress, 1, 2));
        });
}

CheckedFile writeCheckedBranchDataFile(data::Connection& db, const QString& folder, qlonglong organisationId,
                                       const QString& archivePassword, const QDateTime& now,
                                       const std::optional<PassedCheck>& earlier)
{
    return writeChecked(
        db, organisationId, earlier, [&] { return checkBranchDataFileReadiness(db, organisationId); },
        [&](const Readiness&) { return createBranchDataFile(db, folder, organisationId, archivePassword, now); });
}

void setAfterCheckHook(std::function<void()> hook)
{
    afterCheckHook() = std::move(hook);
}

} // namespace zorv::output
