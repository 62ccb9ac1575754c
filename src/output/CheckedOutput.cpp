#include "output/CheckedOutput.h"

#include "data/Transaction.h"

#include <exception>
#include <future>

namespace zorv::output {

namespace {

std::function<void()>& afterCheckHook()
{
    static std::function<void()> hook;
    return hook;
}

// Whether a check that passed earlier stands for this organisation: the data are in the state it passed on.
bool stillHolds(data::Connection& db, qlonglong organisationId, const PassedCheck& earlier)
{
    return earlier.organisationId == organisationId && earlier.readiness.passed && db.dataState() == earlier.state;
}

template <typename Check, typename Write>
CheckedFile writeChecked(data::Connection& db, qlonglong organisationId, const std::optional<PassedCheck>& earlier,
                         Check check, Write write)
{
    data::Transaction transaction(db);
    const bool unchanged = earlier && stillHolds(db, organisationId, *earlier);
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
                                   const QString& archivePassword, const QDateTime& now,
                                   const platform::StepProgress& progress, const std::optional<PassedCheck>& earlier)
{
    data::Transaction transaction(db);
    CheckedFile result;
    if (earlier && stillHolds(db, headId, *earlier)) {
        result.readiness = earlier->readiness;
        if (afterCheckHook())
            afterCheckHook()();
        result.file = createOutputFile(db, folder, headId, result.readiness.headWithoutData, archivePassword, now,
                                       platform::stageOf(progress, 1, 2));
        transaction.commit();
        return result;
    }
    OutputFileCheck check = checkOutputFileData(db, headId);
    if (check.readiness.refusal) {
        result.readiness = check.readiness;
        transaction.commit();
        return result;
    }
    // The document and its archive depend on the data alone, which the transaction holds still: the document is
    // read before the control, and its archive is deflated on a thread of its own while the control runs, which
    // takes about as long. A document that cannot be made is told only when the control lets the file through.
    std::exception_ptr failure;
    std::future<QByteArray> archive;
    OutputDocument prepared;
    try {
        prepared = prepareOutputDocument(db, headId, check.readiness.headWithoutData, archivePassword, now,
                                         platform::stageOf(progress, 0, 2));
        archive = std::async(std::launch::async, [folder, prepared, archivePassword] {
            return archiveOfOutput(folder, prepared, archivePassword);
        });
    } catch (...) {
        failure = std::current_exception();
    }
    result.readiness = checkOutputFileControl(db, std::move(check), platform::stageOf(progress, 1, 2));
    QByteArray bytes;
    try {
        if (archive.valid())
            bytes = archive.get();
    } catch (...) {
        failure = std::current_exception();
    }
    if (result.readiness.passed) {
        if (failure)
            std::rethrow_exception(failure);
        if (afterCheckHook())
            afterCheckHook()();
        result.file = writeOutputArchive(folder, prepared.name, bytes);
        if (progress)
            progress(2, 2);
    }
    transaction.commit();
    return result;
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
