#pragma once

#include "data/Connection.h"
#include "output/OutputXml.h"
#include "output/ReadinessChecks.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace zorv::output {

struct CheckedFile
{
    Readiness readiness;
    // Written exactly when the check passed.
    std::optional<OutputFile> file;
};

// A readiness check that passed before the folder was chosen, with the state of the data it passed on.
struct PassedCheck
{
    qlonglong organisationId = 0;
    Readiness readiness;
    data::Connection::DataState state;
};

// The readiness check and the file it lets through, taken from one state of the data: both run in one
// transaction that holds the database's write lock (the check rewrites the control protocol), so a program
// writing meanwhile waits until the file is complete, and the file's hashes and figures are the ones the
// check passed. The protocol the check wrote stays, also on a refusal. `progress` is told the steps of the check
// and of the file, as one work. A check that passed earlier for the same organisation stands for the check when
// the data are in the state it passed on (nothing written since, by this connection or another): the control of a
// big college then runs once.
CheckedFile writeCheckedOutputFile(data::Connection& db, const QString& folder, qlonglong headId,
                                   const QString& archivePassword, const QDateTime& now,
                                   const platform::StepProgress& progress = {},
                                   const std::optional<PassedCheck>& earlier = {});
CheckedFile writeCheckedBranchDataFile(data::Connection& db, const QString& folder, qlonglong organisationId,
                                       const QString& archivePassword, const QDateTime& now,
                                       const std::optional<PassedCheck>& earlier = {});

// Called between a passed check and the writing of its file; tests use it to try another program's write there.
void setAfterCheckHook(std::function<void()> hook);

} // namespace zorv::output
