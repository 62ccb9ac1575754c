/*
 * Builds the help texts of zorvctl from one table of commands, so that the program's usage and a
 * command's own usage show the same synopsis and summary. The table is made on the first request
 * and then shared read-only; the lookup by name hands out pointers into it. The program's usage
 * walks the whole table and sets synopsis beside summary, while a command's usage takes one entry
 * and splits its parameters at the TAB into a name column and a wrapped explanation. Nothing is
 * printed here: callers get finished text that ends in a line feed.
 */
#include "cli/Usage.h"

#include "data/ValueColumns.h"

namespace zorv::cli {

namespace {

// Width of the synopsis column in the program's usage, gap included. With the two leading blanks
// the summaries begin after 29 characters, which is also where the option explanations typed out
// in programUsage begin; change both together.
constexpr int SynopsisWidth = 27;
// Width of the argument column in a command's usage. The longest name in the table,
// --consolidated, has 14 characters and fills the 16 exactly with its two blanks; a longer one
// would push its first line out of step with the continuation lines.
constexpr int ParameterWidth = 16;
// Holds for the wrapped parameter texts alone; summaries, examples and the fixed text of the
// program's usage are not broken by it.
constexpr int LineWidth = 100;

// "GR3 ... GR13": the value columns of a line of values.
QString valueColumnRange()
{
    // Both ends come from the constants by which put reads its input, so the help follows when the
    // range of columns changes.
    return data::valueColumnName(data::FirstValueColumn) + QStringLiteral(" ... ") +
           data::valueColumnName(data::LastValueColumn);
}

// Nothing is cut when text is too long. For width 27, "org ID [FIELD=VALUE ...]" has 24 characters
// and is filled up to 27, whereas "merge HEAD_ID FILE [--branch ID]" has 32, comes out 34 wide and
// moves its summary 7 columns to the right.
QString padded(const QString& text, int width)
{
    // Two blanks at least before what follows, so that the columns stay apart.
    return text.size() + 2 <= width ? text.leftJustified(width) : text + QStringLiteral("  ");
}

// The words of text in lines that fit LineWidth after an indent of `indent` blanks.
QString wrapped(const QString& text, int indent)
{
    // One empty line stands ready from the start, so last() is valid at the first word, and text
    // without words gives an empty string.
    QStringList lines{QString()};
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. With the indent of 18 used for parameters, a line
        // takes up to 82 characters. The test for an empty line lets a longer word stand alone on
        // its line; without it such a word at the start would leave an empty line before it.
        if (!lines.last().isEmpty() && indent + lines.last().size() + 1 + word.size() > LineWidth)
            lines << QString();
        lines.last() += (lines.last().isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The indent goes between lines only: the first line continues after the argument's name,
    // which the caller has already padded to the same column.
    return lines.join(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
}

QString synopsis(const CommandUsage& command)
{
    // A command without arguments, such as init, gives its bare name, with no trailing blank.
    return command.arguments.isEmpty() ? command.name : command.name + QLatin1Char(' ') + command.arguments;
}

} // namespace

const QList<CommandUsage>& commandUsages()
{
    // Filled once, on the first call. The braces follow the member order of CommandUsage, and {}
    // in second place means no arguments. In a parameter the first TAB character divides name from
    // explanation; separators meant for the reader are spelled <TAB>. The doubled backslashes in
    // the example of put come out single, as the shell's printf needs them. A new entry shows up
    // in the program's usage and in the lookup with no other change in these functions.
    static const QList<CommandUsage> commands = {
        {QStringLiteral("init"),
         {},
         QStringLiteral("first-start loading of the organisation list"),
         {QStringLiteral(
             "(none)\treads InfoScriptGenerate.xml of the program folder with the rules and messages of "
             "the first start of zorv, and prints the kind of installation and how many organisations were loaded")},
         QStringLiteral("zorvctl init")},
        {QStringLiteral("orgs"),
         {},
         QStringLiteral("ID, PARENT_ID, NAME, ORG_TYPE of every organisation"),
         {QStringLiteral("(none)\tone line per organisation")},
         QStringLiteral("zorvctl orgs")},
        {QStringLiteral("org"),
         QStringLiteral("ID [FIELD=VALUE ...]"),
         QStringLiteral("show an organisation's requisites, or set them as the requisites window does (empty "
                        "VALUE = NULL)"),
         {QStringLiteral("ID\tthe organisation's ID, as zorvctl orgs lists it"),
          QStringLiteral("FIELD=VALUE\ta requisite the window edits (its column of T_INSTITUTION) and its new value; "
                         "a blank NAME or a Data that is no date is refused and nothing is written; without pairs, "
                         "one line FIELD<TAB>VALUE per column is printed")},
         QStringLiteral("zorvctl org 1002 Leader_Fio=\"Иванова Мария Петровна\" OKPO=")},
        {QStringLiteral("values"),
         QStringLiteral("ID"),
         QStringLiteral("the organisation's values of form 447"),
         {QStringLiteral("ID\tthe organisation; one line per row: SECTION, ROW, DIC_VAL, ") + valueColumnRange()},
         QStringLiteral("zorvctl values 1001 > values.tsv")},
        {QStringLiteral("put"),
         QStringLiteral("ID"),
         QStringLiteral("write the organisation's values read from standard input"),
         {QStringLiteral(
              "ID\tthe organisation whose rows are written, one line each: SECTION<TAB>ROW<TAB>DIC_VAL<TAB>") +
          valueColumnRange() +
          QStringLiteral(" (decimal point or comma); a row with the same key is replaced, missing "
                         "trailing values are 0. DIC_VAL is a building kind of the dictionary in section 2 and "
                         "empty or 0 elsewhere; values are what typing gives: not negative, at most 10 digits "
                         "before the decimal mark")},
         QStringLiteral("printf '3\\t13\\t0\\t2,5\\n' | zorvctl put 1001")},
        {QStringLiteral("overview"),
         QStringLiteral("ID"),
         QStringLiteral("the head organisation's overview of itself and its branches"),
         {QStringLiteral("ID\tthe head organisation; one line per organisation: ID, NAME, sections holding data, "
                         "sections the output file requires, control findings, \"готов\" or \"не готов\", and why "
                         "not; the protocol is left as it is")},
         QStringLiteral("zorvctl overview 1001")},
        {QStringLiteral("consolidated"),
         QStringLiteral("ID [FILE.pdf]"),
         QStringLiteral("the values of form 447 summed over the head organisation and its branches"),
         {QStringLiteral("ID\tthe head organisation; lines as \"values\" prints them, code cells empty, and in "
                         "section 2 every organisation's buildings as they are"),
          QStringLiteral("FILE.pdf\tin place of the lines, the summed sections as the overview prints them, "
                         "written as PDF")},
         QStringLiteral("zorvctl consolidated 1001 > college.tsv")},
        {QStringLiteral("control"),
         QStringLiteral("ID"),
         QStringLiteral("the control of one organisation; prints the protocol rows"),
         {QStringLiteral("ID\tthe organisation; rows ID, Form_ID, Section_ID, STRK, Name, ERR")},
         QStringLiteral("zorvctl control 1001")},
        {QStringLiteral("protocol"),
         QStringLiteral("ID FILE.pdf"),
         QStringLiteral("the protocol of organisation ID's last control as PDF"),
         {QStringLiteral("ID\tthe organisation; without findings nothing is written and the exit status is 1"),
          QStringLiteral("FILE.pdf\tthe PDF file written")},
         QStringLiteral("zorvctl control 1001; zorvctl protocol 1001 protocol-1001.pdf")},
        {QStringLiteral("hash"),
         QStringLiteral("ID [--consolidated]"),
         QStringLiteral("the hash text and its MD5 digest"),
         {QStringLiteral("ID\tthe organisation"),
          QStringLiteral("--consolidated\tthe sums over the head organisation ID and its branches")},
         QStringLiteral("zorvctl hash 1001 --consolidated")},
        {QStringLiteral("output"),
         QStringLiteral("ID FOLDER"),
         QStringLiteral("readiness check, then the output file of head organisation ID"),
         {QStringLiteral("ID\tthe head organisation"),
          QStringLiteral("FOLDER\twhere the output file is written; its path is printed")},
         QStringLiteral("zorvctl output 1001 /media/stick")},
        {QStringLiteral("branch-file"),
         QStringLiteral("ID FOLDER"),
         QStringLiteral("readiness check, then the branch data file of branch ID"),
         {QStringLiteral("ID\tthe branch; a head organisation writes the output file instead"),
          QStringLiteral("FOLDER\twhere DBZORVf.zip is written; its path is printed")},
         QStringLiteral("zorvctl branch-file 1002 /media/stick")},
        {QStringLiteral("merge"),
         QStringLiteral("HEAD_ID FILE [--branch ID]"),
         QStringLiteral("merges the branch data file FILE into the database, answering yes"),
         {QStringLiteral("HEAD_ID\tthe head organisation whose branch is replaced"),
          QStringLiteral("FILE\tthe branch data file DBZORVf.zip; requisites it leaves empty keep their stored values"),
          QStringLiteral("--branch\tthe branch to replace is named, as the clerk chooses it in the merge window"),
          QStringLiteral("ID\tthe branch the file replaces; without --branch, the branch of the file's ID or the "
                         "single branch of its INN and KPP, else the branches are listed")},
         QStringLiteral("zorvctl merge 1001 /media/stick/DBZORVf.zip --branch 1003")},
        {QStringLiteral("backup"),
         QStringLiteral("FOLDER"),
         QStringLiteral("writes FOLDER/DBZORV.zip"),
         {QStringLiteral("FOLDER\twhere the backup archive DBZORV.zip is written")},
         QStringLiteral("zorvctl backup /media/stick")},
        {QStringLiteral("restore"),
         QStringLiteral("FILE"),
         QStringLiteral("restores the database from the backup archive FILE"),
         {QStringLiteral("FILE\ta backup archive written by zorvctl backup or by zorv")},
         QStringLiteral("zorvctl restore /media/stick/DBZORV.zip")},
        {QStringLiteral("report"),
         QStringLiteral("ID FILE.pdf"),
         QStringLiteral("the printed report of organisation ID as PDF"),
         {QStringLiteral("ID\tthe organisation"), QStringLiteral("FILE.pdf\tthe PDF file written")},
         QStringLiteral("zorvctl report 1001 report-1001.pdf")},
        {QStringLiteral("blank"),
         QStringLiteral("FILE.pdf"),
         QStringLiteral("the empty blank of the form as PDF"),
         {QStringLiteral("FILE.pdf\tthe PDF file written")},
         QStringLiteral("zorvctl blank blank.pdf")},
        {QStringLiteral("check"),
         QStringLiteral("FILE|FOLDER ..."),
         QStringLiteral("checks output and branch data files, without the database's figures"),
         {QStringLiteral("FILE\tan output file or a branch data file: prints a line per finding (organisation, "
                         "what, where), then its verdict"),
          QStringLiteral("FOLDER\tevery .zip archive in it and its subfolders; with several files too, one verdict "
                         "line per file and a closing count; the exit status is the worst")},
         QStringLiteral("zorvctl check /media/stick/DBZORVf.zip")},
        {QStringLiteral("help"),
         QStringLiteral("[COMMAND]"),
         QStringLiteral("this usage, or a command's usage with an example"),
         {QStringLiteral("COMMAND\tthe command whose usage is printed")},
         QStringLiteral("zorvctl help check")},
    };
    return commands;
}

// Compares the whole name, case included, so neither "Check" nor "branch" finds a command. The
// result points into the static table: it stays valid while the program runs, and the caller must
// not delete it.
const CommandUsage* findCommandUsage(const QString& name)
{
    for (const CommandUsage& command : commandUsages()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString programUsage()
{
    QString text = QStringLiteral(
        "Usage: zorvctl [--dir FOLDER] COMMAND [ARGUMENTS]\n"
        "  or:  zorvctl help [COMMAND]\n"
        "The command-line companion of zorv for form 447: scripted checks, consolidation and data files.\n"
        "\n"
        "Commands:\n");
    // Summaries are appended without wrapping, so a new one has to be short enough for a single
    // line after its synopsis.
    for (const CommandUsage& command : commandUsages())
        text += QStringLiteral("  ") + padded(synopsis(command), SynopsisWidth) + command.summary + QLatin1Char('\n');
    // This part is laid out by hand: lines are broken where the literals break, and the options
    // are spaced to match the summaries above. The statuses described here have to agree with what
    // the commands return.
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  --dir FOLDER               the program folder to work in\n"
        "  -h, --help                 print this usage and exit\n"
        "  --version                  print the program's version and exit\n"
        "\n"
        "Program folder:\n"
        "  Without --dir, zorvctl works in the program folder of zorv: installed from the package, the user's own\n"
        "  copy in ~/.local/share/zorv ($XDG_DATA_HOME/zorv when that is set), made on the first start; run from\n"
        "  the build tree, the folder of zorvctl itself. It holds the database DBZORV.mdb and the settings zorv.ini.\n"
        "\n"
        "Output:\n"
        "  UTF-8, one record per line, fields separated by TAB, NULL as an empty field, numbers with a decimal\n"
        "  comma; messages go to standard error.\n"
        "\n"
        "Exit status:\n"
        "  0  done, or nothing found\n"
        "  1  refused, or findings\n"
        "  2  error: a wrong command or argument, or a file or database that cannot be read\n"
        "\n"
        "Run \"zorvctl help COMMAND\" or \"zorvctl COMMAND --help\" for a command's arguments and an example.\n");
    return text;
}

QString commandUsage(const CommandUsage& command)
{
    // The opening line repeats the synopsis of the program's usage, through the same helper, with
    // the general option put before it.
    QString text = QStringLiteral("Usage: zorvctl [--dir FOLDER] ") + synopsis(command) + QLatin1Char('\n') +
                   command.summary + QStringLiteral("\n\n");
    for (const QString& parameter : command.parameters) {
        // Section 0 is the name before the first TAB. The explanation is taken from section 1 to
        // the end, so a further TAB would stay in it instead of cutting it short.
        const QString name = parameter.section(QLatin1Char('\t'), 0, 0);
        // The indent of 18 is the two leading blanks plus the name column, which puts continuation
        // lines under the first word of the explanation.
        text += QStringLiteral("  ") + padded(name, ParameterWidth) +
                wrapped(parameter.section(QLatin1Char('\t'), 1), 2 + ParameterWidth) + QLatin1Char('\n');
    }
    return text + QStringLiteral("\nExample:\n  ") + command.example + QLatin1Char('\n');
}

QString versionText(const QString& version)
{
    // The version is handed in by the caller and put in unchanged.
    return QStringLiteral("zorvctl ") + version + QLatin1Char('\n');
}

} // namespace zorv::cli
