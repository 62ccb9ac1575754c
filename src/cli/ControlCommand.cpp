// control: the control command for one organisation.

#include "cli/Commands.h"
#include "control/ControlRun.h"
#include "data/ReportDatabase.h"

namespace zorv::cli {

int cmdControl(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id))
        return Failed;

    const control::ControlRunResult result = control::runControl(*db, id);
    // A refused run ends here without printing the protocol.
    if (result.refusal) {
        context.err << result.refusal->text << Qt::endl;
        return Refused;
    }
    // A completed run still gives Refused when the protocol has rows: none gives Done, three give
    // Refused.
    return printProtocol(context, *db) == 0 ? Done : Refused;
}

} // namespace zorv::cli
