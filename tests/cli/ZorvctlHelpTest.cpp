// zorvctl's usage, version, errors of use and manual page, as a new user meets them.

#include "TestConfig.h"
#include "support/ProgramFolder.h"
#include "support/Zorvctl.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using zorv::test::runZorvctl;
using zorv::test::ZorvctlResult;

namespace {

// Holds no newline, because it is compared with one line of the standard error after that text has
// been split at its line ends.
const QString Hint = QStringLiteral("Try \"zorvctl --help\" for more information.");

// The commands of the usage with the arguments of their synopsis: "org" → {"ID", "FIELD=VALUE"}.
QList<std::pair<QString, QStringList>> commandsOfUsage(const QString& usage)
{
    QList<std::pair<QString, QStringList>> commands;
    // Takes what follows the heading up to the first blank line. Without the heading the section
    // is empty and splits into one empty line, so the result is a single entry with an empty name;
    // callers that need real commands have to check the count.
    const QString section = usage.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    for (const QString& line : section.split(QLatin1Char('\n'))) {
        // Trimming comes first, or the indentation would count as the wide gap that ends the
        // synopsis. From "  org ID [FIELD=VALUE...]  Shows it" the first pattern keeps "org ID
        // [FIELD=VALUE...]", and the second cuts at spaces, brackets, bars and dots, leaving
        // "org", "ID" and "FIELD=VALUE".
        const QStringList synopsis =
            line.trimmed()
                .section(QRegularExpression(QStringLiteral("\\s{2,}")), 0, 0)
                .split(QRegularExpression(QStringLiteral("[\\s\\[\\]|]+|\\.\\.\\.")), Qt::SkipEmptyParts);
        // value(0) gives an empty string when the line held no words, where an index would be out
        // of range; mid(1) is empty for a command without arguments.
        commands.append({synopsis.value(0), synopsis.mid(1)});
    }
    return commands;
}

TEST(ZorvctlHelp, UsageAndVersionGoToStandardOutput)
{
    // Nothing of the program folder is needed: not even one that exists.
    const QString nowhere = QStringLiteral("/nonexistent/zorv");
    const ZorvctlResult usage = runZorvctl(nowhere, {QStringLiteral("--help")});
    EXPECT_EQ(usage.status, 0);
    EXPECT_TRUE(usage.err.isEmpty());
    EXPECT_TRUE(usage.out.startsWith(QStringLiteral("Usage: zorvctl [--dir FOLDER] COMMAND [ARGUMENTS]\n")));
    // The leading newline ties a heading to the start of a line, so the same words inside a
    // sentence do not satisfy the check. The order of the sections is not checked.
    for (const char* part : {"\nCommands:\n", "\nOptions:\n  --dir FOLDER", "\nProgram folder:\n",
                             "~/.local/share/zorv", "\nExit status:\n  0 ", "\n  1 ", "\n  2 "})
        EXPECT_TRUE(usage.out.contains(QLatin1String(part))) << part;
    for (const char* same : {"-h", "help"}) {
        SCOPED_TRACE(same);
        const ZorvctlResult run = runZorvctl(nowhere, {QLatin1String(same)});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, usage.out);
    }

    const ZorvctlResult version = runZorvctl(nowhere, {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The version macro is a string literal that the compiler joins with its neighbours, so it has
    // to stay a quoted literal. The comparison is exact: one line, nothing after it.
    EXPECT_EQ(version.out, QStringLiteral("zorvctl " ZORV_PROJECT_VERSION "\n"));
}

TEST(ZorvctlHelp, EveryCommandsUsageNamesItsArgumentsAndShowsAnExample)
{
    const QString usage = runZorvctl(QStringLiteral("/nonexistent/zorv"), {QStringLiteral("--help")}).out;
    const auto commands = commandsOfUsage(usage);
    // Stops the test when the usage could not be parsed, as the loop below would otherwise pass
    // over next to nothing. A lower bound lets new commands be added without touching the test.
    ASSERT_GE(commands.size(), 16);
    for (const auto& [command, arguments] : commands) {
        SCOPED_TRACE(command.toStdString());
        const ZorvctlResult help = runZorvctl(QStringLiteral("/nonexistent/zorv"), {QStringLiteral("help"), command});
        EXPECT_EQ(help.status, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: zorvctl [--dir FOLDER] ") + command));
        // Without the example heading, section() returns an empty text and contains() fails, so
        // this one check covers both the heading and the command in its example.
        EXPECT_TRUE(
            help.out.section(QStringLiteral("\nExample:\n  "), 1).contains(QStringLiteral("zorvctl ") + command));
        // An argument has to open an indented line and be followed by a space; the space keeps
        // "ID" from being satisfied by a longer name that begins with it.
        for (const QString& argument : arguments)
            EXPECT_TRUE(help.out.contains(QStringLiteral("\n  ") + argument + QLatin1Char(' ')))
                << argument.toStdString();
        // The command's own --help says the same, and does nothing else (put would wait for its input).
        const ZorvctlResult own = runZorvctl(QStringLiteral("/nonexistent/zorv"), {command, QStringLiteral("--help")});
        EXPECT_EQ(own.status, 0);
        EXPECT_EQ(own.out, help.out);
    }
}

TEST(ZorvctlHelp, WrongUseIsOneLineAndTheHintOnStandardError)
{
    // The folder is complete and initialised, so status 2 below comes from the arguments and not
    // from a missing organisation list.
    zorv::test::ProgramFolder folder;
    folder.addDemoOrganisationList();
    ASSERT_EQ(runZorvctl(folder.path(), {QStringLiteral("init")}).status, 0);
    // The empty list runs the program with no command at all. The others are an unknown command,
    // also as the subject of help, and known commands whose arguments do not fit.
    const QList<QStringList> wrong = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("help"), QStringLiteral("frobnicate")},
        {QStringLiteral("values"), QStringLiteral("first")},
        {QStringLiteral("output"), QStringLiteral("1001")},
        {QStringLiteral("merge"), QStringLiteral("1001")},
        {QStringLiteral("backup")},
        {QStringLiteral("report"), QStringLiteral("1001"), QStringLiteral("report.txt")},
        {QStringLiteral("protocol"), QStringLiteral("1001")},
        {QStringLiteral("consolidated"), QStringLiteral("1001"), QStringLiteral("college.tsv")},
        {QStringLiteral("check")},
    };
    for (const QStringList& args : wrong) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ZorvctlResult run = runZorvctl(folder.path(), args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An ASSERT, since both lines are indexed next. The empty part after the last newline was
        // skipped in the split, so two printed lines count as 2.
        ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
        // The message comes first and says something of its own; without this check the hint
        // printed twice would pass.
        EXPECT_NE(lines[0], Hint);
        EXPECT_EQ(lines[1], Hint);
    }
}

TEST(ZorvctlHelp, ManualPageIsMadeFromTheUsage)
{
    // The page's own hyphens are escaped.
    const QString page =
        QString::fromUtf8(
            zorv::test::readFile(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("../man/zorvctl.1"))))
            .replace(QStringLiteral("\\-"), QStringLiteral("-"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains(QStringLiteral(".TH ZORVCTL \"1\"")));
    EXPECT_TRUE(page.contains(QStringLiteral(ZORV_PROJECT_VERSION)));
    // The commands come from the running program, so a command that is in its usage but not in the
    // manual page fails here.
    const QString usage = runZorvctl(QStringLiteral("/nonexistent/zorv"), {QStringLiteral("--help")}).out;
    for (const auto& [command, arguments] : commandsOfUsage(usage))
        EXPECT_TRUE(page.contains(QStringLiteral("\n") + command)) << command.toStdString();
}

} // namespace
