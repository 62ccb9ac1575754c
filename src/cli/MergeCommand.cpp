// merge: the branch data merge into a head organisation's database, answering yes to the question.

#include "cli/Commands.h"
#include "control/ControlRun.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "output/BranchMerge.h"
#include "platform/Error.h"
#include "platform/Settings.h"

#include <QDir>

namespace zorv::cli {

int cmdMerge(Context& context, const QStringList& args)
{
    // Both arguments are tested before the database is opened, so a wrong call ends without
    // touching it.
    const qlonglong headId = organisationArgument(args, 0);
    if (args.size() < 2)
        throw ArgumentError(QStringLiteral("zorvctl: the branch data FILE is missing"));
    const QString path = QDir(args[1]).absolutePath();
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!data::isHeadOrganisation(*db, headId)) {
        context.err << "zorvctl: organisation " << headId << " is no head organisation" << Qt::endl;
        return Failed;
    }

    output::BranchMerge merge(headId);
    merge.setBranches(output::readStoredBranches(*db));
    const QList<Message> shown = merge.loadFile(path, Settings(context.programDir).archivePassword());
    for (const Message& message : shown)
        context.err << message.text << Qt::endl;
    // Messages alone do not stop the merge, as loadFile may have something to say about a file it
    // accepts. Only a missing branch ends the command here.
    if (!merge.branchFound())
        return Refused;

    // The question can itself be a refusal, which must be tested before replace is called.
    // Otherwise it is printed for the record and taken as answered with yes; nothing is read from
    // the input.
    const output::BranchMerge::Question question = merge.replaceQuestion(*db);
    if (question.refused) {
        context.err << question.message.text << Qt::endl;
        return Refused;
    }
    context.out << question.message.text << Qt::endl;
    context.out << merge.replace(*db).text << Qt::endl;
    return Done;
}

} // namespace zorv::cli
