// report, blank: the printed forms written as PDF.

#include "cli/Commands.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "printed_forms/PrintedForms.h"

#include <QDir>

namespace zorv::cli {

namespace {

// Returns the target as an absolute path, or throws ArgumentError when it is missing or has
// another ending. The ending is compared without regard to case, so "A.PDF" is accepted.
QString pdfArgument(const QStringList& args, int index)
{
    if (args.size() <= index)
        throw ArgumentError(QStringLiteral("zorvctl: the target FILE.pdf is missing"));
    if (!args[index].endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw ArgumentError(QStringLiteral("zorvctl: the target file must end in .pdf, not \"%1\"").arg(args[index]));
    return QDir(args[index]).absolutePath();
}

} // namespace

int cmdReport(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    // Both arguments are checked before the database is opened, so a wrong file name costs no
    // database access.
    const QString path = pdfArgument(args, 1);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id))
        return Failed;
    reports::printed::filledReport(*db, context.programDir, id)->exportToFile(path);
    // The path is printed only once the export has returned; an exception from it leaves the
    // output empty.
    context.out << path << Qt::endl;
    return Done;
}

int cmdBlank(Context& context, const QStringList& args)
{
    // The blank holds no organisation's data, so this command opens no database and takes the file
    // as its first argument.
    const QString path = pdfArgument(args, 0);
    reports::printed::blankForm(context.programDir)->exportToFile(path);
    context.out << path << Qt::endl;
    return Done;
}

} // namespace zorv::cli
