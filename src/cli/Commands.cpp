/*
 * Runs zorvctl commands by name and holds the helpers they share. runCommand looks the name up in
 * a table of handlers and returns the handler's result as the exit status. Handlers and argument
 * helpers signal failure by throwing, which ends here as a message on err and Failed.
 * organisationExists differs: it writes its own message and returns false, so its caller must stop
 * by itself.
 */
#include "cli/Commands.h"

#include "cli/Usage.h"
#include "control/ProtocolTable.h"
#include "data/Connection.h"
#include "platform/Error.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QVariant>

#include <functional>
#include <map>

namespace zorv::cli {

int runCommand(Context& context, const QString& command, const QStringList& args)
{
    static const std::map<QString, std::function<int(Context&, const QStringList&)>> commands = {
        {QStringLiteral("init"), cmdInit},         {QStringLiteral("orgs"), cmdOrgs},
        {QStringLiteral("org"), cmdOrg},           {QStringLiteral("values"), cmdValues},
        {QStringLiteral("overview"), cmdOverview}, {QStringLiteral("consolidated"), cmdConsolidated},
        {QStringLiteral("put"), cmdPut},           {QStringLiteral("control"), cmdControl},
        {QStringLiteral("protocol"), cmdProtocol}, {QStringLiteral("hash"), cmdHash},
        {QStringLiteral("output"), cmdOutput},     {QStringLiteral("branch-file"), cmdBranchFile},
        {QStringLiteral("merge"), cmdMerge},       {QStringLiteral("backup"), cmdBackup},
        {QStringLiteral("restore"), cmdRestore},   {QStringLiteral("report"), cmdReport},
        {QStringLiteral("blank"), cmdBlank},       {QStringLiteral("check"), cmdCheck},
    };
    const auto found = commands.find(command);
    if (found == commands.end()) {
        context.err << "zorvctl: unknown command " << command << Qt::endl << UsageHint << Qt::endl;
        return Failed;
    }
    // ArgumentError derives from platform::Error, so it must be caught first; in the other order
    // the usage hint would never be printed. Exceptions of other types pass through.
    try {
        return found->second(context, args);
    } catch (const ArgumentError& error) {
        context.err << error.message() << Qt::endl << UsageHint << Qt::endl;
        return Failed;
    } catch (const platform::Error& error) {
        context.err << error.message() << Qt::endl;
        return Failed;
    }
}

qlonglong organisationArgument(const QStringList& args, int index)
{
    bool ok = false;
    // value() gives an empty string past the end of the list, which does not convert, so a missing
    // ID and a malformed one meet the same error.
    const qlonglong id = args.value(index).toLongLong(&ok);
    if (!ok)
        throw ArgumentError(
            QStringLiteral("zorvctl: the organisation ID must be a whole number, not \"%1\"").arg(args.value(index)));
    return id;
}

QString fieldText(const QVariant& value)
{
    // Tested before the type, since a null Double would otherwise be written as the number 0
    // rather than as an empty field.
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return number::fileText(value.toDouble());
    return value.toString();
}

QString pdfArgument(const QStringList& args, int index)
{
    if (args.size() <= index)
        throw ArgumentError(QStringLiteral("zorvctl: the target FILE.pdf is missing"));
    // The case of the ending is ignored: "Form.PDF" passes.
    if (!args[index].endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw ArgumentError(QStringLiteral("zorvctl: the target file must end in .pdf, not \"%1\"").arg(args[index]));
    // A relative path is resolved against the current directory; the file need not exist yet.
    return QDir(args[index]).absolutePath();
}

bool organisationExists(Context& context, data::Connection& db, qlonglong id)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION WHERE ID = ?"), {id}).toLongLong() > 0)
        return true;
    context.err << "zorvctl: no organisation with ID " << id << Qt::endl;
    return false;
}

// Prints what the table holds now and runs no control itself. Zero returned means there were no
// rows, which cmdControl takes for success.
int printProtocol(Context& context, data::Connection& db)
{
    const std::vector<control::ProtocolRow> protocol = control::ProtocolTable::read(db);
    for (const control::ProtocolRow& row : protocol) {
        context.out << row.id << '\t' << row.formId << '\t' << row.sectionId << '\t' << row.strk << '\t' << row.name
                    << '\t' << row.err << Qt::endl;
    }
    return static_cast<int>(protocol.size());
}

} // namespace zorv::cli
