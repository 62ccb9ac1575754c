#include "cli/Commands.h"

#include "platform/Error.h"
#include "platform/NumberText.h"

#include <QVariant>

#include <functional>
#include <map>

namespace zorv::cli {

int runCommand(Context& context, const QString& command, const QStringList& args)
{
    static const std::map<QString, std::function<int(Context&, const QStringList&)>> commands = {
        {QStringLiteral("init"), cmdInit},   {QStringLiteral("orgs"), cmdOrgs}, {QStringLiteral("org"), cmdOrg},
        {QStringLiteral("values"), cmdValues}, {QStringLiteral("put"), cmdPut},
        {QStringLiteral("control"), cmdControl},
        {QStringLiteral("hash"), cmdHash},     {QStringLiteral("output"), cmdOutput},
        {QStringLiteral("branch-file"), cmdBranchFile},
        {QStringLiteral("merge"), cmdMerge},
        {QStringLiteral("backup"), cmdBackup},   {QStringLiteral("restore"), cmdRestore},
    };
    const auto found = commands.find(command);
    if (found == commands.end()) {
        context.err << "zorvctl: unknown command " << command << Qt::endl;
        return Failed;
    }
    try {
        return found->second(context, args);
    } catch (const Error& error) {
        context.err << error.message() << Qt::endl;
        return Failed;
    }
}

qlonglong organisationArgument(const QStringList& args, int index)
{
    bool ok = false;
    const qlonglong id = args.value(index).toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("zorvctl: the organisation ID must be a whole number, not \"%1\"").arg(args.value(index)));
    return id;
}

QString fieldText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return numberText(value.toDouble());
    return value.toString();
}

} // namespace zorv::cli
