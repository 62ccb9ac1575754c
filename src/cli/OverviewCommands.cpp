// overview, consolidated: a head organisation's college as a whole.

#include "cli/Commands.h"
#include "college/ConsolidatedPages.h"
#include "college/ConsolidatedReport.h"
#include "college/Consolidation.h"
#include "college/HeadOverview.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "data/ValueColumns.h"
#include "entry/NumberPicture.h"

namespace zorv::cli {

namespace {

// False, after saying so on err, when the organisation is no head organisation.
bool isHead(Context& context, data::Connection& db, qlonglong id)
{
    if (!organisationExists(context, db, id))
        return false;
    if (data::isHeadOrganisation(db, id))
        return true;
    context.err << "zorvctl: organisation " << id << " is a branch; give its head organisation's ID" << Qt::endl;
    return false;
}

void printRow(Context& context, int section, int row, qlonglong dicVal, const QStringList& values)
{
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
    const QString pdf = args.size() > 1 ? pdfArgument(args, 1) : QString();
    const auto db = data::ReportDatabase::open(context.programDir);
    if (!isHead(context, *db, id))
        return Failed;
    if (!pdf.isEmpty()) {
        college::consolidatedReport(*db, id)->exportToFile(pdf);
        context.out << pdf << Qt::endl;
        return Done;
    }
    const college::Consolidation consolidation = college::Consolidation::read(*db, id, data::ReportDatabase::FormId);
    const college::SummedPictures pictures = college::SummedPictures::read(*db, data::ReportDatabase::FormId);
    // The buildings keep their place among the sections, each organisation's as it stands.
    bool buildingsPrinted = false;
    const auto printBuildings = [&] {
        for (const college::ConsolidatedBuilding& building : consolidation.buildings()) {
            QStringList values;
            for (const double value : building.values)
                values << fieldText(value);
            printRow(context, data::BuildingsSection, building.row, building.kind, values);
        }
        buildingsPrinted = true;
    };
    for (const college::ConsolidatedRow& row : consolidation.rows()) {
        if (!buildingsPrinted && row.section > data::BuildingsSection)
            printBuildings();
        // Each sum as the window shows it, to the decimals of its column's picture.
        QStringList values;
        for (int i = 0; i < data::ValueColumnCount; ++i) {
            const college::ConsolidatedCell& cell = row.cells[i];
            const QString picture = pictures.of(row.section, row.row, data::FirstValueColumn + i);
            values << (cell.codes ? QString() : fieldText(entry::roundedToPicture(cell.sum, picture)));
        }
        printRow(context, row.section, row.row, row.dicVal, values);
    }
    if (!buildingsPrinted)
        printBuildings();
    return Done;
}

} // namespace zorv::cli
