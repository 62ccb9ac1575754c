// check: output files and branch data files, checked on their own figures.

#include "cli/Commands.h"
#include "data/ReportDatabase.h"
#include "output/DataFileCheck.h"
#include "platform/Settings.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace zorv::cli {

namespace {

using output::FileCheck;
using Verdict = FileCheck::Verdict;

// The archives of a folder and its subfolders, in the order of their paths.
QStringList archivesIn(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.zip"), QStringLiteral("*.ZIP")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // Sorting makes the order independent of how the file system lists the folder;
    // removeDuplicates keeps first occurrences, so the order holds.
    std::sort(found.begin(), found.end());
    found.removeDuplicates();
    return found;
}

// A line of the output carries no line break of a message.
QString oneLine(QString text)
{
    return text.replace(QLatin1String("\r"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// PATH<TAB>VERDICT<TAB>DETAIL: sound; findings and how many; unreadable and why.
QString verdictLine(const FileCheck& check)
{
    switch (check.verdict) {
    case Verdict::Sound:
        return check.path + QStringLiteral("\tsound\t");
    case Verdict::Findings:
        return check.path + QStringLiteral("\tfindings\t%1").arg(check.findings.size());
    case Verdict::Unreadable:
        // Leaves the switch for the return below, which also gives the function a result on every
        // path.
        break;
    }
    return check.path + QStringLiteral("\tunreadable\t") + oneLine(check.error);
}

// The statuses rise with severity, Done 0, Refused 1, Failed 2; cmdCheck relies on this both for
// the worst result and for its counters.
int status(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Sound:
        return Done;
    case Verdict::Findings:
        return Refused;
    case Verdict::Unreadable:
        break;
    }
    return Failed;
}

} // namespace

int cmdCheck(Context& context, const QStringList& args)
{
    if (args.isEmpty())
        throw ArgumentError(QStringLiteral("zorvctl: the FILE or FOLDER to check is missing"));
    QStringList paths;
    bool folderGiven = false;
    // Only folders are expanded. Any other argument, even a path that does not exist, goes on to
    // the check as a file.
    for (const QString& arg : args) {
        const QFileInfo info(arg);
        if (info.isDir()) {
            folderGiven = true;
            paths << archivesIn(info.absoluteFilePath());
        } else {
            paths << info.absoluteFilePath();
        }
    }
    // Reached only when every argument is a folder without archives, and before the database is
    // opened.
    if (paths.isEmpty()) {
        context.err << "zorvctl: no .zip archive to check in " << args.join(QLatin1Char(' ')) << Qt::endl;
        return Failed;
    }

    // The database handle lives only inside this lambda, so it is released before the files are
    // checked, which may take long with many archives.
    const output::CheckDictionaries dictionaries = [&context] {
        const auto db = data::ReportDatabase::open(context.programDir);
        return output::CheckDictionaries::read(*db);
    }();
    const QString password = platform::Settings(context.programDir).archivePassword();

    // The detailed form is for one file named directly. A folder holding a single archive still
    // gets the summary, so the form of the output does not depend on what the folder happens to
    // contain.
    if (paths.size() == 1 && !folderGiven) {
        const FileCheck check = output::checkDataFile(paths[0], password, dictionaries);
        for (const output::FileFinding& finding : check.findings)
            context.out << finding.organisation << '\t' << oneLine(finding.what) << '\t' << finding.where << Qt::endl;
        context.out << verdictLine(check) << Qt::endl;
        return status(check.verdict);
    }

    const QList<FileCheck> checks = output::checkDataFiles(paths, password, dictionaries);
    int worst = Done;
    // Indexed by exit status. Three sound files, one with findings and one unreadable give {3, 1,
    // 1}, and the command returns 2.
    int counts[3] = {0, 0, 0};
    for (const FileCheck& check : checks) {
        // Lines are not flushed one by one here; the Qt::endl of the summary does it.
        context.out << verdictLine(check) << '\n';
        const int fileStatus = status(check.verdict);
        ++counts[fileStatus];
        worst = std::max(worst, fileStatus);
    }
    context.out << "checked " << checks.size() << " files: " << counts[Done] << " sound, " << counts[Refused]
                << " with findings, " << counts[Failed] << " unreadable" << Qt::endl;
    return worst;
}

} // namespace zorv::cli
