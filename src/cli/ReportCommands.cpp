// report, blank: the printed forms written as PDF.

#include "cli/Commands.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "printed_forms/PrintedForms.h"

namespace zorv::cli {

int cmdReport(Context& context, const QStringList& args)
{
    // Both arguments are parsed before the database is opened, so a wrong call ends without
    // touching it.
    const qlonglong id = organisationArgument(args, 0);
    const QString path = pdfArgument(args, 1);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id))
        return Failed;
    printed_forms::filledReport(*db, context.programDir, id)->exportToFile(path);
    // Reached only when the export has returned without throwing, so a printed path stands for a
    // finished export.
    context.out << path << Qt::endl;
    return Done;
}

int cmdBlank(Context& context, const QStringList& args)
{
    const QString path = pdfArgument(args, 0);
    // The blank needs the program folder alone: no organisation is named and no database is opened
    // here.
    printed_forms::blankForm(context.programDir)->exportToFile(path);
    context.out << path << Qt::endl;
    return Done;
}

} // namespace zorv::cli
