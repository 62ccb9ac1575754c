// merge: the branch data merge into a head organisation's database, answering yes to the question.

#include "cli/Commands.h"
#include "control/ControlRun.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "output/BranchMerge.h"
#include "platform/Error.h"
#include "platform/Settings.h"

#include <QDir>

#include <optional>

namespace zorv::cli {

namespace {

// The branch the file is for, when the clerk names it: --branch ID anywhere after the head organisation.
std::optional<qlonglong> branchOption(QStringList& args)
{
    // The option and its ID are cut out of args, so the arguments left can be read by position: "7
    // --branch 12 file.zip" becomes "7 file.zip". This has to happen before any of them is read by
    // index.
    const qsizetype at = args.indexOf(QStringLiteral("--branch"));
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // When --branch is the last argument, value() gives an empty string and the conversion fails,
    // so a missing ID is refused like a malformed one.
    const qlonglong id = args.value(at + 1).toLongLong(&ok);
    if (!ok)
        throw ArgumentError(QStringLiteral("zorvctl: --branch needs the ID of the branch to replace"));
    args.remove(at, 2);
    return id;
}

void printBranches(Context& context, const QList<output::StoredBranch>& branches)
{
    context.err << "zorvctl: choose the branch to replace with --branch ID; the branches (ID, NAME, INN, KPP):"
                << Qt::endl;
    for (const output::StoredBranch& branch : branches)
        context.err << branch.id << '\t' << branch.name << '\t' << branch.inn << '\t' << branch.kpp << Qt::endl;
}

} // namespace

int cmdMerge(Context& context, const QStringList& arguments)
{
    // A copy, because branchOption removes what it reads.
    QStringList args = arguments;
    const std::optional<qlonglong> chosen = branchOption(args);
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
    const QList<platform::Message> shown =
        merge.loadFile(path, platform::Settings(context.programDir).archivePassword());
    // Shown before the result is judged, so whatever loadFile had to say reaches the user even
    // when the merge is then refused.
    for (const platform::Message& message : shown)
        context.err << message.text << Qt::endl;
    if (merge.branches().isEmpty() || !merge.details())
        return Refused;
    // Without a choice only what needs none is merged: the file's ID, or a single branch of its ИНН and КПП.
    using By = output::BranchMatch::By;
    const bool matched = merge.match().by == By::Id || merge.match().by == By::Codes;
    // A given choice decides alone: chooseBranch must accept it, even where the file matched a
    // branch by itself. Without one, a match by anything other than ID or codes lists the branches
    // and stops.
    if (chosen ? !merge.chooseBranch(*chosen) : !matched) {
        context.err << output::messages::UnknownBranch << Qt::endl;
        printBranches(context, merge.branches());
        return Refused;
    }

    const output::BranchMerge::Question question = merge.replaceQuestion(*db);
    // A refusal of the question ends the command before replace is called, so the merge is not
    // carried out.
    if (question.refused) {
        context.err << question.message.text << Qt::endl;
        return Refused;
    }
    // The question is printed for the record only; nothing is read from in, and the command goes
    // straight on.
    context.out << question.message.text << Qt::endl;
    // The changes must be listed before replace runs, while the database still holds the values
    // shown on the left of the arrow.
    for (const output::RequisiteChange& change : merge.mergedRequisites(*db).changes)
        context.out << change.caption << ": " << change.now << " -> " << change.file << Qt::endl;
    context.out << merge.replace(*db).text << Qt::endl;
    return Done;
}

} // namespace zorv::cli
