// init, orgs, org: the organisation table.

#include "app/OrganisationList.h"
#include "app/Startup.h"
#include "cli/Commands.h"
#include "data/DbError.h"
#include "data/ReportDatabase.h"
#include "data/TableColumns.h"
#include "requisites/RequisitesRecord.h"

#include <QDate>
#include <QMap>

namespace zorv::cli {

using data::TableColumns;

// Runs the start-up of the program folder and turns its result into one line of text and an exit
// status. A failure is reported first and ends the command, so the kind of installation and the
// count are read only when there is none.
int cmdInit(Context& context, const QStringList&)
{
    const app::StartupResult result = app::runStartup(context.programDir);
    if (result.failure) {
        context.err << result.failure->text << Qt::endl;
        // The status hangs on how the message begins: the connection prefix gives Failed, other
        // text gives Refused. A connection message that lost the prefix would change the status a
        // script sees.
        return result.failure->text.startsWith(data::messages::ConnectionFailedPrefix) ? Failed : Refused;
    }
    if (result.branchInstallation) {
        context.out << (result.window == app::FirstWindow::AddBranch
                            ? "branch installation: no organisation yet, zorv asks for the branch's name on its start"
                            : "branch installation: its organisation is in the database")
                    << Qt::endl;
    } else if (result.organisationsLoaded > 0) {
        // A count of 1 gives "1 organisation loaded from", 3 gives "3 organisations loaded from";
        // 0 falls through to the last branch.
        context.out << "head-organisation installation: " << result.organisationsLoaded
                    << (result.organisationsLoaded == 1 ? " organisation" : " organisations") << " loaded from "
                    << app::OrganisationListFileName << Qt::endl;
    } else {
        context.out << "head-organisation installation: the organisation list was loaded before" << Qt::endl;
    }
    return Done;
}

int cmdOrgs(Context& context, const QStringList&)
{
    const auto db = data::ReportDatabase::open(context.programDir);
    // The order of the SELECT fixes the indexes 0 to 3 read below. An empty table prints nothing
    // and still ends in Done.
    data::Statement list =
        db->prepare(QStringLiteral("SELECT ID, PARENT_ID, NAME, ORG_TYPE FROM T_INSTITUTION ORDER BY ID"));
    while (list.next()) {
        context.out << fieldText(list.value(0)) << '\t' << fieldText(list.value(1)) << '\t' << fieldText(list.value(2))
                    << '\t' << fieldText(list.value(3)) << Qt::endl;
    }
    return Done;
}

namespace {

QString shownValue(const TableColumns::Column& column, const QVariant& value)
{
    // A stored 2024-03-31 is shown as 31.03.2024. Text in another form makes an invalid QDate,
    // whose toString gives an empty field.
    if (column.type == TableColumns::Type::Date && !value.isNull())
        return QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd.MM.yyyy"));
    return fieldText(value);
}

} // namespace

// The ID alone prints the record; further arguments set fields. All pairs are parsed before they
// are judged, and judged before the save, so an error in the last pair leaves the record as it
// was.
int cmdOrg(Context& context, const QStringList& args)
{
    const qlonglong id = organisationArgument(args, 0);
    const auto db = data::ReportDatabase::open(context.programDir);
    const TableColumns columns = TableColumns::read(*db, QStringLiteral("T_INSTITUTION"));
    if (!organisationExists(context, *db, id))
        return Failed;

    if (args.size() == 1) {
        data::Statement row = db->prepare(QStringLiteral("SELECT * FROM T_INSTITUTION WHERE ID = ?"));
        row.bind(1, id);
        row.next();
        for (const TableColumns::Column& column : columns.columns())
            context.out << column.name << '\t' << shownValue(column, row.value(column.name)) << Qt::endl;
        return Done;
    }

    // The requisites are saved by the window's rules: a blank name refused, a date that is no date refused
    // rather than reverted (nothing is written then), and only what differs from the stored record written.
    QMap<QString, QVariant> typed;
    for (const QString& pair : args.mid(1)) {
        // Only the first "=" divides, so NAME=a=b sets a=b. Without any, indexOf gives -1 and
        // left(-1) is the whole argument, which the error then quotes.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const std::optional<TableColumns::Column> column = equals > 0 ? columns.find(pair.left(equals)) : std::nullopt;
        if (!column)
            throw data::DbError(QStringLiteral("zorvctl: no field %1 in T_INSTITUTION").arg(pair.left(equals)));
        const requisites::RequisiteField& field = requisites::requisiteOf(column->name);
        const QString value = pair.mid(equals + 1);
        // Bytes of an argument that are no UTF-8 arrive as replacement characters.
        if (value.contains(QChar::ReplacementCharacter))
            throw data::DbError(QStringLiteral("значение поля %1 не в кодировке UTF-8").arg(column->name));
        // A date goes through typedDate even when empty; for other kinds an empty value becomes a
        // null QVariant, so OKPO= clears the field. A field given twice keeps its last value, as
        // insert replaces.
        typed.insert(field.column, field.kind == requisites::EditorKind::Date ? requisites::typedDate(value)
                                   : value.isEmpty()                          ? QVariant()
                                                                              : QVariant(value));
    }
    const requisites::RequisiteEdits edits =
        requisites::judgeRequisiteEdits(requisites::readRequisites(*db, id), typed);
    // A refusal takes precedence over date errors, and of several bad dates only the first is
    // reported. Returning here keeps the save below from running.
    if (edits.refusal || !edits.revertedDates.isEmpty()) {
        context.err << (edits.refusal ? *edits.refusal : edits.revertedDates.first().second).text << Qt::endl;
        return Refused;
    }
    requisites::saveRequisites(*db, id, edits.changes);
    return Done;
}

} // namespace zorv::cli
