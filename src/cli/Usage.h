#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::cli {

// How one command is called: the text of its usage, and of the program's usage, is made from this.
struct CommandUsage
{
    QString name;
    QString arguments;      // the synopsis after the name, as "ID FOLDER"
    QString summary;        // one line on what it does
    QStringList parameters; // "ARGUMENT<TAB>what it is", one per argument
    QString example;
};

// The commands in the order the usage lists them.
const QList<CommandUsage>& commandUsages();
// nullptr for a name that is no command.
const CommandUsage* findCommandUsage(const QString& name);

// The program's usage (zorvctl --help); the manual page zorvctl(1) is made from it too.
QString programUsage();
// One command's usage with an example (zorvctl help COMMAND, zorvctl COMMAND --help).
QString commandUsage(const CommandUsage& command);
// The first line of zorvctl --version.
QString versionText(const QString& version);

// Printed on standard error after every wrong command or argument.
inline const QString UsageHint = QStringLiteral("Try \"zorvctl --help\" for more information.");

} // namespace zorv::cli
