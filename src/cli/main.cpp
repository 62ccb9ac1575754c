// zorvctl: the command-line companion of ЗОРВ for scripted checks and consolidation.

#include "cli/Commands.h"
#include "platform/UpdateInProgress.h"
#include "platform/UserProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

static void printUsage(QTextStream& err)
{
    err << "usage: zorvctl [--dir FOLDER] COMMAND ARGS\n"
           "  init                       first-start loading of the organisation list\n"
           "  orgs                       ID, PARENT_ID, NAME, ORG_TYPE of every organisation\n"
           "  org ID [FIELD=VALUE ...]   show an organisation's requisites, or set them (empty VALUE = NULL)\n"
           "  values ID                  the organisation's values of form 447\n"
           "  put ID                     write values read from standard input:\n"
           "                             SECTION<TAB>ROW<TAB>DIC_VAL<TAB>GR3 ... GR13\n"
           "  control ID                 the control of one organisation; prints the protocol rows\n"
           "  hash ID [--consolidated]   the hash text and its MD5 digest\n"
           "  output ID FOLDER           readiness check, then the output file of head organisation ID\n"
           "  branch-file ID FOLDER      readiness check, then the branch data file of organisation ID\n"
           "  merge HEAD_ID FILE         merges the branch data file FILE into the database, answering yes\n"
           "  backup FOLDER              writes FOLDER/DBZORV.zip\n"
           "  restore FILE               restores the database from the backup archive FILE\n"
           "  report ID FILE.pdf         the printed report of organisation ID as PDF\n"
           "  blank FILE.pdf             the empty blank of the form as PDF\n";
    err.flush();
}

// The printed forms lay out text and write PDF: they need fonts, hence a GUI application, without a display.
static bool needsGuiApplication(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--dir") {
            ++i;
            continue;
        }
        return arg == "report" || arg == "blank";
    }
    return false;
}

int main(int argc, char** argv)
{
    const QString notContinued = zorv::continueInUserProgramFolder(argv);
    if (!notContinued.isEmpty()) {
        QTextStream(stderr) << "zorvctl: " << notContinued << '\n';
        return zorv::cli::Failed;
    }
    std::unique_ptr<QCoreApplication> application;
    if (needsGuiApplication(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = application->arguments().mid(1);
    QString programDir = QCoreApplication::applicationDirPath();
    if (args.value(0) == QLatin1String("--dir")) {
        if (args.size() < 2) {
            printUsage(err);
            return zorv::cli::Failed;
        }
        programDir = QDir(args[1]).absolutePath();
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        printUsage(err);
        return zorv::cli::Failed;
    }
    if (zorv::updateInProgress(programDir)) {
        err << zorv::messages::UpdateInProgress << Qt::endl;
        return zorv::cli::Refused;
    }
    zorv::cli::Context context{programDir, in, out, err};
    return zorv::cli::runCommand(context, args[0], args.mid(1));
}
