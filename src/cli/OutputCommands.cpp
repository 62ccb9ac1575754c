// hash, output, branch-file: the data hash, the output file and the branch data file.

#include "app/WorkingState.h"
#include "cli/Commands.h"
#include "control/ControlRun.h"
#include "data/DataHash.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "output/CheckedOutput.h"
#include "output/ReadinessChecks.h"
#include "platform/Error.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QDir>

namespace zorv::cli {

namespace {

QString folderArgument(const QStringList& args, int index)
{
    // Thrown before the callers open the database, so a missing argument costs no access to it.
    if (args.size() <= index)
        throw ArgumentError(QStringLiteral("zorvctl: the target FOLDER is missing"));
    // A relative folder is resolved against the current directory, which also makes the path
    // handed on independent of later changes of directory. Whether the folder exists is not asked
    // here.
    return QDir(args[index]).absolutePath();
}

// A refusal: its message, then the protocol rows that stand in the way.
int refused(Context& context, data::Connection& db, const output::Readiness& readiness)
{
    // Callers come here only when no file was made, and the readiness must then carry a refusal,
    // since it is read without a test. The protocol is printed only when the readiness names a
    // view of it.
    context.err << readiness.refusal->text << Qt::endl;
    if (readiness.protocol != output::ProtocolView::None)
        printProtocol(context, db);
    return Refused;
}

// The window offers the output file for a head organisation only and the branch data file for a branch only;
// zorvctl refuses the other kind as the window does not offer it.
bool allowed(Context& context, data::Connection& db, app::FileCommand command, qlonglong id)
{
    // Whether the organisation is a head is read from the database on each call; the message below
    // is then chosen by the command, as the command already tells which kind was expected.
    if (app::fileCommandAllowed(command, data::isHeadOrganisation(db, id)))
        return true;
    if (command == app::FileCommand::OutputFile)
        context.err << "zorvctl: organisation " << id << " is no head organisation" << Qt::endl;
    else
        context.err << "zorvctl: organisation " << id << " is a head organisation; the branch data file is a branch's"
                    << Qt::endl;
    return false;
}

} // namespace

int cmdHash(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    // The option is looked for after the ID only, in any position there.
    const bool consolidated = args.mid(1).contains(QStringLiteral("--consolidated"));
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id))
        return Failed;
    const QString text = data::dataHashText(*db, id, consolidated);
    // Two lines: the text, then the digest of that very string, so that the two can be compared
    // without computing the text again.
    context.out << text << Qt::endl << data::md5Digest(text) << Qt::endl;
    return Done;
}

int cmdOutput(Context& context, const QStringList& args)
{
    const qlonglong headId = organisationArgument(args, 0);
    const QString folder = folderArgument(args, 1);
    const auto db = data::ReportDatabase::open(context.programDir);
    // Existence comes before the kind: an unknown ID must be reported as such and not as an
    // organisation of the wrong kind.
    if (!organisationExists(context, *db, headId))
        return Failed;
    if (!allowed(context, *db, app::FileCommand::OutputFile, headId))
        return Failed;
    // The archive password comes from the settings of the same program folder as the database, and
    // the time is taken once, here, and passed in.
    const output::CheckedFile checked = output::writeCheckedOutputFile(
        *db, folder, headId, platform::Settings(context.programDir).archivePassword(), QDateTime::currentDateTime());
    // No file means the readiness check stood in the way, and its reasons are in the same result.
    // Otherwise the archive's path is the one line on standard output, ready for a script to take.
    if (!checked.file)
        return refused(context, *db, checked.readiness);
    context.out << checked.file->archivePath << Qt::endl;
    return Done;
}

int cmdBranchFile(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const QString folder = folderArgument(args, 1);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id) || !allowed(context, *db, app::FileCommand::BranchDataFile, id))
        return Failed;
    // Same course as cmdOutput, with the kind test turned round by the command passed to allowed:
    // here a head organisation is turned away.
    const output::CheckedFile checked = output::writeCheckedBranchDataFile(
        *db, folder, id, platform::Settings(context.programDir).archivePassword(), QDateTime::currentDateTime());
    if (!checked.file)
        return refused(context, *db, checked.readiness);
    context.out << checked.file->archivePath << Qt::endl;
    return Done;
}

} // namespace zorv::cli
