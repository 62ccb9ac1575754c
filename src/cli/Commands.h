#pragma once

#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zorv::data {
class Connection;
}

namespace zorv::cli {

// A wrong argument of a command: its message is followed by the hint to the usage.
class ArgumentError : public platform::Error
{
public:
    using platform::Error::Error;
};

// Exit statuses of zorvctl.
enum Status { Done = 0, Refused = 1, Failed = 2 };

struct Context
{
    QString programDir;
    QTextStream& in;
    QTextStream& out;
    QTextStream& err;
};

// Runs one command with its arguments; errors of the core are reported on err and give Failed.
int runCommand(Context& context, const QString& command, const QStringList& args);

int cmdInit(Context& context, const QStringList& args);
int cmdOrgs(Context& context, const QStringList& args);
int cmdOrg(Context& context, const QStringList& args);
int cmdValues(Context& context, const QStringList& args);
int cmdPut(Context& context, const QStringList& args);
int cmdOverview(Context& context, const QStringList& args);
int cmdConsolidated(Context& context, const QStringList& args);
int cmdControl(Context& context, const QStringList& args);
int cmdHash(Context& context, const QStringList& args);
int cmdOutput(Context& context, const QStringList& args);
int cmdBranchFile(Context& context, const QStringList& args);
int cmdMerge(Context& context, const QStringList& args);
int cmdBackup(Context& context, const QStringList& args);
int cmdRestore(Context& context, const QStringList& args);
// Need a QGuiApplication (fonts, PDF writer), as does cmdConsolidated given a FILE.pdf.
int cmdReport(Context& context, const QStringList& args);
int cmdBlank(Context& context, const QStringList& args);
int cmdProtocol(Context& context, const QStringList& args);
// Reads only the dictionaries of the database.
int cmdCheck(Context& context, const QStringList& args);

// Helpers shared by the commands.
qlonglong organisationArgument(const QStringList& args, int index);
QString fieldText(const QVariant& value);
// The absolute path of the PDF file argument at index; throws ArgumentError when it is missing or no .pdf.
QString pdfArgument(const QStringList& args, int index);
// False, after saying so on err, when no organisation has this ID.
bool organisationExists(Context& context, data::Connection& db, qlonglong id);
// Prints the rows of T_ERROR in the order written: ID, Form_ID, Section_ID, STRK, Name, ERR. Returns how many.
int printProtocol(Context& context, data::Connection& db);

} // namespace zorv::cli
