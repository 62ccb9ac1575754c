// zorvctl: the command-line companion of ЗОРВ for scripted checks and consolidation.

#include "cli/Commands.h"
#include "cli/Usage.h"
#include "platform/Error.h"
#include "platform/InstallationRecord.h"
#include "platform/ProgramVersion.h"
#include "platform/QtTranslations.h"
#include "platform/UserProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

// Help and version need neither the program folder nor the database: they are answered before zorvctl moves
// into the user's program folder. Nothing when the arguments ask for neither.
static std::optional<int> answerHelpOrVersion(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QLatin1String("--dir"))
        args = args.mid(2);
    if (args.isEmpty())
        return std::nullopt;
    QTextStream out(stdout);
    const QString& first = args[0];
    const auto isHelpOption = [](const QString& arg) {
        return arg == QLatin1String("--help") || arg == QLatin1String("-h");
    };
    if (isHelpOption(first) || (first == QLatin1String("help") && args.size() == 1)) {
        out << zorv::cli::programUsage();
        return zorv::cli::Done;
    }
    if (first == QLatin1String("--version")) {
        const QCoreApplication application(argc, argv);
        out << zorv::cli::versionText(zorv::platform::executableVersion());
        return zorv::cli::Done;
    }
    if (first == QLatin1String("help")) {
        const QString name = isHelpOption(args[1]) ? first : args[1];
        if (const zorv::cli::CommandUsage* command = zorv::cli::findCommandUsage(name)) {
            out << zorv::cli::commandUsage(*command);
            return zorv::cli::Done;
        }
        QTextStream(stderr) << "zorvctl: unknown command " << args[1] << '\n' << zorv::cli::UsageHint << '\n';
        return zorv::cli::Failed;
    }
    const zorv::cli::CommandUsage* command = zorv::cli::findCommandUsage(first);
    if (command && std::any_of(args.cbegin() + 1, args.cend(), isHelpOption)) {
        out << zorv::cli::commandUsage(*command);
        return zorv::cli::Done;
    }
    return std::nullopt;
}

static int usageError(const char* what)
{
    QTextStream(stderr) << "zorvctl: " << what << '\n' << zorv::cli::UsageHint << '\n';
    return zorv::cli::Failed;
}

// Qt's own warnings (a variable of the session not set, a font substituted) say nothing about the command: they
// stay off the standard error, which carries only zorvctl's answers. A fatal one still ends the program.
static void keepQtWarningsQuiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        QTextStream(stderr) << message << '\n';
}

// The printed documents lay out text and write PDF: they need fonts, hence a GUI application, without a display.
static bool needsGuiApplication(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--dir") {
            ++i;
            continue;
        }
        return arg == "report" || arg == "blank" || arg == "protocol" || (arg == "consolidated" && i + 2 < argc);
    }
    return false;
}

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv))
        return *answered;
    const QString notContinued = zorv::platform::continueInUserProgramFolder(argv);
    if (!notContinued.isEmpty()) {
        QTextStream(stderr) << "zorvctl: " << notContinued << '\n';
        return zorv::cli::Failed;
    }
    qInstallMessageHandler(keepQtWarningsQuiet);
    std::unique_ptr<QCoreApplication> application;
    if (needsGuiApplication(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // What Qt itself reports of refused data (the XML reader's findings) reads Russian like the rest.
    zorv::platform::installQtRussianTranslations();
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = application->arguments().mid(1);
    QString programDir;
    if (args.value(0) == QLatin1String("--dir")) {
        if (args.size() < 2)
            return usageError("--dir needs the program FOLDER");
        programDir = QDir(args[1]).absolutePath();
        args = args.mid(2);
    } else {
        try {
            programDir = zorv::platform::ownProgramFolder();
        } catch (const zorv::platform::Error& error) {
            err << "zorvctl: " << error.message() << Qt::endl;
            return zorv::cli::Failed;
        }
    }
    if (args.isEmpty())
        return usageError("a COMMAND is missing");
    const zorv::platform::InstallationAtStart installation = zorv::platform::checkInstallationAtStart(programDir);
    if (installation.message)
        err << installation.message->text << Qt::endl;
    if (!installation.mayContinue)
        return installation.message->icon == zorv::platform::MessageIcon::Error ? zorv::cli::Failed
                                                                                : zorv::cli::Refused;
    zorv::cli::Context context{programDir, in, out, err};
    return zorv::cli::runCommand(context, args[0], args.mid(1));
}
