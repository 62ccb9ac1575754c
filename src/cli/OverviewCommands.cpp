// overview, consolidated: a head organisation's college as a whole.

#include "cli/Commands.h"
#include "college/ConsolidatedReport.h"
#include "college/HeadOverview.h"
#include "college/SummedLines.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"

#include <optional>

namespace zorv::cli {

namespace {

// False, after saying so on err, when the organisation is no head organisation.
bool isHead(Context& context, data::Connection& db, qlonglong id)
{
    // The test for existence comes first, so that an unknown ID is not called a branch by the
    // message below.
    if (!organisationExists(context, db, id))
        return false;
    if (data::isHeadOrganisation(db, id))
        return true;
    context.err << "zorvctl: organisation " << id << " is a branch; give its head organisation's ID" << Qt::endl;
    return false;
}

void printRow(Context& context, int section, int row, qlonglong dicVal, const QStringList& values)
{
    // Fields are parted by TAB, and an empty string in values still takes its place, so later
    // columns do not move.
    context.out << section << '\t' << row << '\t' << dicVal << '\t' << values.join(QLatin1Char('\t')) << Qt::endl;
}

} // namespace

int cmdOverview(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!isHead(context, *db, id))
        return Failed;
    for (const college::OverviewLine& line : college::headOverview(*db, id)) {
        // The reason comes last on the line, after the readiness in words, so the fields before it
        // keep their positions whatever it says.
        context.out << line.id << '\t' << line.name << '\t' << line.filledSections << '\t' << line.requiredSections
                    << '\t' << line.findings << '\t'
                    << (line.ready ? QStringLiteral("готов") : QStringLiteral("не готов")) << '\t' << line.reason
                    << Qt::endl;
    }
    return Done;
}

int cmdConsolidated(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    // The file argument is judged before the database is opened. Without one the path stays empty,
    // and that emptiness selects the lines instead of the PDF below.
    const QString pdf = args.size() > 1 ? pdfArgument(args, 1) : QString();
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!isHead(context, *db, id))
        return Failed;
    if (!pdf.isEmpty()) {
        // The report is a temporary that lives until exportToFile returns; the path is printed
        // only after that.
        college::consolidatedReport(*db, id)->exportToFile(pdf);
        context.out << pdf << Qt::endl;
        return Done;
    }
    for (const college::SummedLine& line : college::summedLines(*db, id, data::ReportDatabase::FormId)) {
        QStringList values;
        // A sum that is absent gives an empty field, whereas a sum of zero is printed as a number;
        // the two must stay distinguishable.
        for (const std::optional<double>& value : line.values)
            values << (value ? fieldText(*value) : QString());
        printRow(context, line.section, line.row, line.dicVal, values);
    }
    return Done;
}

} // namespace zorv::cli
