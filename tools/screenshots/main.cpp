// Takes the screenshots kept under docs/screenshots: run it under a virtual X display, once per screen size,
//   xvfb-run -a -s "-screen 0 1366x768x24" build/devtools/screenshots docs/screenshots
//   xvfb-run -a -s "-screen 0 1024x600x24" build/devtools/screenshots docs/screenshots/1024x600
// It works on a copy of the program folder with the demo organisations and realistic values.

#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "college/ui/ConsolidatedSectionView.h"
#include "college/ui/ConsolidatedSectionWindow.h"
#include "college/ui/HeadOverviewWindow.h"
#include "control/ui/ProtocolPanel.h"
#include "data/ReportDatabase.h"
#include "entry/SectionDataModel.h"
#include "entry/ui/BuildingsPage.h"
#include "entry/ui/GridView.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "help/ui/AboutBox.h"
#include "help/ui/HelpCommands.h"
#include "help/ui/HelpWindow.h"
#include "output/OutputXml.h"
#include "output/ui/BranchMergeWindow.h"
#include "platform/ProgramLocale.h"
#include "platform/ProgramVersion.h"
#include "platform/QtTranslations.h"
#include "platform/RecordingMessageService.h"
#include "platform/Settings.h"
#include "platform/UpdateInfoFile.h"
#include "platform/Windows1251.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"
#include "printed_forms/PrintedForms.h"
#include "reports/Report.h"
#include "reports/ui/ReportPreviewDialog.h"
#include "requisites/ui/RequisitesDialog.h"
#include "support/FilledOrganisation.h"
#include "support/TestHttpServer.h"
#include "updater/ui/UpdaterWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cstdio>

using namespace zorv;

namespace {

// Runs the event loop for 20 rounds with a 25 ms wait in each, about half a second. One pass would
// not be enough: handling an event can post further ones, and layouts or timers need real time to
// pass before a picture shows the final state.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QTest::qWait(25);
    }
}

// Grabs the whole screen rather than a widget, so that drop-down lists, tool tips and dialogs,
// which are top-level windows of their own, come out together with the window beneath them.
// Whatever belongs in the picture must already be shown, and whatever does not must be hidden or
// closed. A failed save is reported and the run goes on.
void shoot(const QString& folder, const QString& name)
{
    settle();
    const QPixmap screen = QApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(folder).filePath(name);
    if (!screen.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// A single window, as the help pages show it.
void shootWindow(const QString& folder, const QString& name, QWidget& window)
{
    // The widget is rendered by itself here, so other windows lying over it do not matter, but its
    // layout still has to be finished first.
    settle();
    const QString path = QDir(folder).filePath(name);
    if (!window.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Translates a database ID into a position in the chooser, which selects by index. An ID that is
// not in the list leaves the selection as it was.
void choose(app::MainWindow& window, qlonglong id)
{
    const auto& list = window.organisationChooser()->organisations();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            window.organisationChooser()->setCurrentOrganisation(i);
    }
    // Runs whether or not the loop found a match, so a call for the organisation already selected
    // reloads the page as well.
    window.reloadPage();
}

// Every page of the printed report and the first page of the blank, as they come out of the printer.
void savePrintedPages(const QString& folder, const QString& programDir, data::Connection& db, qlonglong id)
{
    // At 90 dots per inch an A4 page comes to about 744 by 1052 pixels.
    constexpr int Dpi = 90;
    const auto report = printed_forms::filledReport(db, programDir, id);
    for (int page = 0; page < report->pageCount(); ++page) {
        // The report counts its pages from 0 and the file names from 1, padded to two digits so
        // that they sort in page order: page 0 becomes printed-report-page-01.png and page 9
        // becomes printed-report-page-10.png.
        const QString path =
            QDir(folder).filePath(QStringLiteral("printed-report-page-%1.png").arg(page + 1, 2, 10, QLatin1Char('0')));
        if (report->renderPage(page, Dpi).save(path))
            std::printf("%s\n", qPrintable(path));
    }
    const QString blank = QDir(folder).filePath(QStringLiteral("printed-blank-page-01.png"));
    // The blank is built from the program folder alone; it takes neither a connection nor an
    // organisation.
    if (printed_forms::blankForm(programDir)->renderPage(0, Dpi).save(blank))
        std::printf("%s\n", qPrintable(blank));
}

} // namespace

// Stages one scene after another in a single process. The order matters: the database is filled
// before the main window opens, later scenes build on the organisation and page left by earlier
// ones, and dialogs are closed before the next whole-screen picture. Returns 2 without an output
// folder, 1 when startup fails and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Locale and translations come before the first window, because widgets take their texts while
    // they are being built.
    platform::setProgramLocale();
    platform::installQtRussianTranslations();
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(output);

    // A program folder of our own, from the build's.
    QTemporaryDir programDir;
    // The build's program folder lies beside the tool's own: from build/devtools the path leads to
    // build/bin.
    const QDir bin(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    // The rows and slips written below go into this copy, so the build's database keeps its
    // contents. The temporary folder is deleted together with programDir when main ends.
    for (const QString& name : bin.entryList({QStringLiteral("DBZORV.mdb"), QStringLiteral("zorv.ini"),
                                              QStringLiteral("*.fr3"), QStringLiteral("InfoScriptGenerate.xml")},
                                             QDir::Files))
        QFile::copy(bin.filePath(name), QDir(programDir.path()).filePath(name));
    const app::StartupResult start = app::runStartup(programDir.path());
    if (start.failure) {
        std::fprintf(stderr, "%s\n", qPrintable(start.failure->text));
        return 1;
    }
    // Has to live as long as the scenes below, since it also supplies the file names that the
    // merge window would otherwise ask the clerk for.
    platform::ScopedRecordingMessages messages; // the control's own messages are not wanted on the pictures
    {
        // The block ends the use of this connection before the main window is created, which then
        // finds the finished rows.
        auto db = data::ReportDatabase::open(programDir.path());
        // Organisation 1001 keeps figures that agree and serves the ordinary pages; 1002 is filled
        // in the same way and then spoiled for the protocol.
        test::writeRows(*db, 1001, test::consistentForm(4));
        test::writeRows(*db, 1002, test::consistentForm(2));
        // A few slips a clerk makes, for the protocol.
        test::setValue(*db, 1002, 1, 1, 3, 100);
        test::setValue(*db, 1002, 6, 2, 3, 999);
        test::setValue(*db, 1002, 13, 1, 4, 1);
    }

    app::MainWindow window(programDir.path());
    window.setGeometry(QApplication::primaryScreen()->availableGeometry());
    window.show();
    settle();
    choose(window, 1001);

    // Tabs count from 0 and section ids from 1: tab 2 is id 3, labelled 1.3, and tab 12 is id 13,
    // labelled 3.1.
    window.pages()->setCurrentIndex(2);
    shoot(output, QStringLiteral("main-section-1.3.png"));
    window.pages()->setCurrentIndex(12);
    shoot(output, QStringLiteral("main-section-3.1.png"));

    window.pages()->setCurrentIndex(7);
    if (auto* page = qobject_cast<entry::SectionPage*>(window.page(7))) {
        entry::SectionGrid* grid = page->mainGrid();
        // rowOf turns the form's row number into the model's row, so the code does not depend on
        // where the model places row 1.
        const QModelIndex cell = grid->model()->index(grid->dataModel()->rowOf(1), 2);
        // The grid needs the focus and a current cell before editing starts; the Escape presses
        // below go to whatever widget holds the focus.
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
    }
    shoot(output, QStringLiteral("section-2.3-speed-dropdown.png"));
    // Escape cancels without entering a value, once for the open list and once for the cell's
    // editor. The focus widget is looked up again for the second press, as the first can move the
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    window.pages()->setCurrentIndex(1);
    shoot(output, QStringLiteral("buildings-page.png"));

    choose(window, 1002);
    window.pages()->setCurrentIndex(0);
    // Triggering the command's own action runs the control for 1002, the organisation with the
    // slips, just as a clerk would.
    window.commands().controlAction->trigger();
    // The protocol as it opens: its share of the page, the grid keeping a few rows above it.
    shoot(output, QStringLiteral("control-protocol.png"));

    // The findings' marks on the page, one of them with its tool tip.
    if (auto* page = qobject_cast<entry::SectionPage*>(window.page(0))) {
        entry::SectionGrid* grid = page->mainGrid();
        const QModelIndex cell = grid->model()->index(grid->dataModel()->rowOf(1), 2);
        const QRect rect = grid->visualRect(cell);
        // Pending events are handled before the tool tip appears, because some of them could hide
        // it again.
        settle();
        // No mouse hovers over the cell, so the tip is shown by hand with the text of the cell's
        // mark. Its 60000 ms outlast the half second that shoot waits.
        QToolTip::showText(grid->viewport()->mapToGlobal(rect.center()), cell.data(entry::MarkRole).toString(),
                           grid->viewport(), rect, 60000);
    }
    shoot(output, QStringLiteral("control-marks.png"));
    // Without this the tip would still be on the screen for the following pictures.
    QToolTip::hideText();

    choose(window, 1001);
    // The preview is modal, so the trigger below does not return until it closes. The timer is
    // queued beforehand, fires inside the dialog's event loop, takes the picture there and accepts
    // the dialog to let the trigger return.
    QTimer::singleShot(0, [&output] {
        if (auto* preview = qobject_cast<reports::ReportPreviewDialog*>(QApplication::activeModalWidget())) {
            preview->setGeometry(QApplication::primaryScreen()->availableGeometry());
            preview->showPage(4);
            shoot(output, QStringLiteral("printed-report-preview.png"));
            preview->accept();
        }
    });
    window.commands().reportAction->trigger();
    if (window.connection())
        savePrintedPages(output, programDir.path(), *window.connection(), 1001);

    help::AboutBox about(programDir.path(), &window);
    about.show();
    shootWindow(output, QStringLiteral("about-box.png"), about);
    about.close();

    {
        requisites::RequisitesDialog dialog(programDir.path(), &window);
        // Maximised, as the program opens it; without a window manager that takes the screen's size.
        dialog.setGeometry(QApplication::primaryScreen()->availableGeometry());
        dialog.load();
        dialog.show();
        dialog.selectOrganisation(1002);
        shoot(output, QStringLiteral("requisites-dialog.png"));
    }

    // The restore command's file dialog, as it opens on the backup folder.
    QFileDialog files(&window, QString(), programDir.path(), QStringLiteral("Архив ZIP (dbzorv.zip)"));
    // Set before the dialog is shown, since that is when Qt decides between its own dialog and the
    // platform's. Qt's own is an ordinary widget with the translations installed above.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setFileMode(QFileDialog::ExistingFile);
    files.show();
    shoot(output, QStringLiteral("file-dialog.png"));
    files.close();

    // The help window over the pages the build puts into the program folder.
    const QString pages = bin.filePath(help::HelpPagesFolder);
    // Read from the build's folder, because the copy took only the database, the settings, the
    // *.fr3 files and one XML file.
    QFile contents(QDir(pages).filePath(help::HelpContentsFileName));
    contents.open(QIODevice::ReadOnly);
    help::HelpWindow helpWindow(pages, help::parseHelpContents(QString::fromUtf8(contents.readAll())));
    helpWindow.show();
    helpWindow.openPage(QStringLiteral("main_window.html"));
    shootWindow(output, QStringLiteral("help-window.png"), helpWindow);
    helpWindow.close();

    // The branch data merge before and after the clerk chose a branch's file.
    {
        QTemporaryDir outbox;
        const QString file = output::createBranchDataFile(*window.connection(), outbox.path(), 1002,
                                                          platform::Settings(programDir.path()).archivePassword(),
                                                          QDateTime::currentDateTime())
                                 .archivePath;
        output::BranchMergeWindow merge(programDir.path(), 1001, &window);
        merge.show();
        shoot(output, QStringLiteral("merge-window.png"));
        // The recording service hands out this name when the window asks for a file, so selectFile
        // runs without a dialog.
        messages.setNextFileName(file);
        merge.selectFile();
        shoot(output, QStringLiteral("merge-window-file-chosen.png"));

        // A branch installation's file: the ID every such installation gives its own organisation, the codes
        // its clerk was never asked for left empty, a name and an address of its own. The clerk chooses the
        // branch and sees the requisites the file changes.
        const QString password = platform::Settings(programDir.path()).archivePassword();
        // The document is edited as raw bytes and never parsed, so each search text below must
        // match what was written byte for byte.
        QByteArray document = zip::readFirstEntry(file, password, platform::xmlLimits::MaxDocumentBytes).content;
        // Encodes the element as the document is encoded, which lets Cyrillic names match too. The
        // tag name fills both places of %1.
        const auto element = [](const char* name, const QString& text) {
            return platform::encodeXmlWindows1251(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), text));
        };
        // The value now stored for 1002 is the text to look for in the document. The column name
        // becomes part of the SQL, so only fixed names are passed.
        const auto stored = [&](const char* column) {
            return window.connection()
                ->scalar(QStringLiteral("SELECT %1 FROM T_INSTITUTION WHERE ID = 1002").arg(QLatin1String(column)))
                .toString();
        };
        // The ID occurs both as an element and as an attribute, and both have to change for the
        // file to name one organisation.
        document.replace(element("ID", QStringLiteral("1002")), element("ID", QStringLiteral("999000")))
            .replace("INSTITUTION_ID=\"1002\"", "INSTITUTION_ID=\"999000\"");
        // A code that is already empty in the database is replaced by itself.
        for (const char* code : {"INN", "KPP", "OKPO", "OGRN"})
            document.replace(element(code, stored(code)), element(code, {}));
        document.replace(element("NAME", stored("NAME")), element("NAME", QStringLiteral("Филиал в г. Коврове")))
            .replace(element("POST", stored("POST")),
                     element("POST", QStringLiteral("601900, Владимирская обл., г. Ковров, ул. Абельмана, д. 6")));
        QTemporaryDir installation;
        const QString own = QDir(installation.path()).filePath(QStringLiteral("DBZORVf.zip"));
        // Packed with the password the first file was read with, as the merge window has to open
        // this one too.
        zip::writeEntry(own, QStringLiteral("DBZORVf.xml"), document, password);
        messages.setNextFileName(own);
        merge.selectFile();
        QComboBox* choice = merge.branchChoice();
        // Finds the entry by the organisation ID stored with it, whatever its position in the
        // list.
        const int branch = choice->findData(1002);
        choice->setCurrentIndex(branch);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is emitted by hand to run what follows a clerk's choice.
        emit choice->activated(branch);
        shoot(output, QStringLiteral("merge-window-branch-choice.png"));
        merge.close();
    }

    // The head organisation's overview, and a section summed over the college with one cell's contributions.
    choose(window, 1001);
    window.commands().headOverviewAction->trigger();
    if (college::HeadOverviewWindow* overview = window.headOverview()) {
        shoot(output, QStringLiteral("head-overview.png"));
        college::ConsolidatedSectionWindow summed(programDir.path(), 1001, 3, overview);
        summed.show();
        entry::GridView* grid = summed.view()->mainGrid();
        // Passes over the cells of the first row that hold no value, shows the tool tip of the
        // first one that does, and stops there.
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QModelIndex cell = grid->model()->index(0, column);
            if (!cell.data(entry::ValueRole).isValid())
                continue;
            const QRect rect = grid->visualRect(cell);
            settle();
            QToolTip::showText(grid->viewport()->mapToGlobal(rect.center()), cell.data(Qt::ToolTipRole).toString(),
                               grid->viewport(), rect, 60000);
            break;
        }
        shoot(output, QStringLiteral("summed-section-1.3.png"));
        QToolTip::hideText();
        summed.close();
        overview->close();
    }
    window.close();

    // The updater half-way through a download from a server on this machine.
    QTemporaryDir updaterDir;
    // The archive password is read from this file below, so it has to be in the folder before the
    // update information is written.
    QFile::copy(bin.filePath(platform::Settings::FileName),
                QDir(updaterDir.path()).filePath(platform::Settings::FileName));
    test::TestHttpServer server;
    QByteArray archive(16 * 1024 * 1024, Qt::Uninitialized);
    // Fills all 16777216 bytes as 4194304 words of 32 bits. The fixed seed gives the same archive
    // on each run.
    QRandomGenerator(447).fillRange(reinterpret_cast<quint32*>(archive.data()), archive.size() / 4);
    server.answer("/update.zip", {200, archive, {}});
    // The address comes from the running server, which is why the server is set up first.
    platform::writeUpdateInfoFile(updaterDir.path(),
                                  {QStringLiteral("447"), data::CurrentForm.windowTitle.toString(),
                                   data::ReportDatabase::FileName, data::CurrentForm.codeTemplate.toString(),
                                   server.url(QStringLiteral("/update.zip")), platform::executableVersion(),
                                   platform::updateInfoDate(QDateTime::currentDateTime())},
                                  platform::Settings(updaterDir.path()).archivePassword());
    updater::UpdaterWindow updaterWindow(updaterDir.path());
    updaterWindow.show();
    bool shot = false;
    // Connected before runUpdate, so that no progress is missed. With a maximum of 100 the picture
    // is taken at the first value above 33.
    QObject::connect(updaterWindow.progressBar(), &QProgressBar::valueChanged, &updaterWindow, [&](int value) {
        if (!shot && value > updaterWindow.progressBar()->maximum() / 3) {
            // Set before the picture is taken: shootWindow runs the event loop, where further
            // progress can call this handler again.
            shot = true;
            shootWindow(output, QStringLiteral("updater-download.png"), updaterWindow);
        }
    });
    updaterWindow.runUpdate();
    return 0;
}
