// control, protocol: the control of one organisation and its protocol as printed.

#include "cli/Commands.h"
#include "control/ControlRun.h"
#include "control/ProtocolReport.h"
#include "data/ReportDatabase.h"

namespace zorv::cli {

int cmdControl(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id))
        return Failed;

    const control::ControlRunResult result = control::runControl(*db, id);
    // A refused run leaves before the protocol is printed, so rows already in the table are not
    // shown as its result.
    if (result.refusal) {
        context.err << result.refusal->text << Qt::endl;
        return Refused;
    }
    // The call prints the rows as well as counting them: no rows give Done, one or more give
    // Refused.
    return printProtocol(context, *db) == 0 ? Done : Refused;
}

int cmdProtocol(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    // Both arguments are checked before the database is opened, so a wrong file name costs
    // nothing.
    const QString path = pdfArgument(args, 1);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!organisationExists(context, *db, id))
        return Failed;

    const reports::ReportDataSet findings = control::organisationFindings(*db, id);
    // Without findings no report is built and the target file is not touched.
    if (findings.rows.isEmpty()) {
        context.err << control::NoFindingsText << Qt::endl;
        return Refused;
    }
    const std::unique_ptr<reports::Report> report = control::protocolReport(context.programDir, findings);
    report->prepare();
    report->exportToFile(path);
    // Printed after the export, so an export that throws leaves no path on out.
    context.out << path << Qt::endl;
    return Done;
}

} // namespace zorv::cli
