// backup, restore: the report database as a whole.

#include "backup/Backup.h"
#include "cli/Commands.h"

#include <QDir>

namespace zorv::cli {

namespace {

// The whole list goes to one stream, chosen by the outcome: out when done, err when refused.
int report(Context& context, const backup::Outcome& outcome)
{
    for (const platform::Message& message : outcome.messages)
        (outcome.done ? context.out : context.err) << message.text << Qt::endl;
    return outcome.done ? Done : Refused;
}

} // namespace

int cmdBackup(Context& context, const QStringList& args)
{
    if (args.size() != 1)
        throw ArgumentError(QStringLiteral("usage: zorvctl backup FOLDER"));
    const int status = report(context, backup::backupDatabase(context.programDir, args[0]));
    // The archive path is printed only after success, so a script can take it from out.
    if (status == Done)
        context.out << QDir(args[0]).filePath(backup::BackupArchiveName) << Qt::endl;
    return status;
}

int cmdRestore(Context& context, const QStringList& args)
{
    if (args.size() != 1)
        throw ArgumentError(QStringLiteral("usage: zorvctl restore FILE"));
    // Errors thrown by the restore pass through to runCommand, which makes them Failed; Refused
    // comes only from an outcome that is not done.
    return report(context, backup::restoreDatabase(context.programDir, args[0]));
}

} // namespace zorv::cli
