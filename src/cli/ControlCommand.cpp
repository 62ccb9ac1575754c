// control: the control command for one organisation.

#include "cli/Commands.h"
#include "control/ControlRun.h"
#include "data/ReportDatabase.h"

namespace zorv::cli {

int cmdControl(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (db->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION WHERE ID = ?"), {id}).toLongLong() == 0) {
        context.err << "zorvctl: no organisation with ID " << id << Qt::endl;
        return Failed;
    }

    const control::ControlRunResult result = control::runControl(*db, id);
    if (result.refusal) {
        context.err << result.refusal->text << Qt::endl;
        return Refused;
    }
    const std::vector<control::ProtocolRow> protocol = control::ProtocolTable::read(*db);
    for (const control::ProtocolRow& row : protocol) {
        context.out << row.id << '\t' << row.formId << '\t' << row.sectionId << '\t' << row.strk << '\t' << row.name
                    << '\t' << row.err << Qt::endl;
    }
    return protocol.empty() ? Done : Refused;
}

} // namespace zorv::cli
