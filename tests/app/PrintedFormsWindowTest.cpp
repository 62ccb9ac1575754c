// "Отчет" and "Пустой бланк" driven from the main window: the preview, its pages, zoom, print and export, and
// the messages for a faulty template.

#include "app/ui/CommandBar.h"
#include "app/ui/MainWindow.h"
#include "platform/RecordingMessageService.h"
#include "reports/Report.h"
#include "reports/ui/ReportPreviewDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;
using zorv::reports::ReportPreviewDialog;

using zorv::test::TestHead;

namespace {

// Runs the two printing commands of the main window on a filled organisation and checks the
// preview, its exports and the messages for bad templates. The preview is modal, so each test
// passes its checks to runInPreview(), which schedules them before triggering the command and
// closes the preview afterwards. The outcome comes back in two ways: the return value tells
// whether a preview opened, and closedWithoutReport how it closed.
class PrintedFormsWindow : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        {
            // The inner block lets go of this connection before the window opens its own.
            auto db = folder.open();
            test::insertFilledOrganisation(*db, TestHead, TestHead);
        }
        showWindow();
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on an
        // organisation being chosen.
        ASSERT_TRUE(window->currentOrganisation());
    }

    // Triggers the command and runs `inPreview` on the preview it opens, then closes it with its own button.
    // False when no preview opened.
    bool runInPreview(QAction* command, const std::function<void(ReportPreviewDialog&)>& inPreview)
    {
        bool seen = false;
        // The progress window of a slow preparation may come first: wait past it for the preview.
        std::function<void()> check;
        // A std::function rather than an auto lambda, because the body has to name itself to be
        // scheduled again. It captures locals by reference, so it is meant to run only while
        // runInPreview() is still active.
        check = [&] {
            if (qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
                QTimer::singleShot(20, check);
                return;
            }
            auto* preview = qobject_cast<ReportPreviewDialog*>(QApplication::activeModalWidget());
            // With no modal window left there is nothing to wait for: no new timer is set and seen
            // stays false.
            if (!preview)
                return;
            seen = true;
            // A fatal assertion inside inPreview returns from that function only, so the close
            // below still runs and the modal loop can end.
            inPreview(*preview);
            preview->findChild<QAction*>(QStringLiteral("closeButton"))->trigger();
            // Read here because the preview object still exists at this point, before control goes
            // back to the command that opened it.
            closedWithoutReport = preview->report() == nullptr && !preview->isVisible();
        };
        // Must come before the trigger, which does not return while the preview is open; the timer
        // then fires in the preview's own event loop.
        QTimer::singleShot(0, check);
        command->trigger();
        // When the command opened no window, the timer is still pending; it fires here and finds
        // nothing.
        QApplication::processEvents();
        return seen;
    }

    // Replaces the report template with the given markup. The file is closed when the function
    // returns, so the text is on disk before a command reads it.
    void writeTemplate(const QString& html)
    {
        QFile file(folder.file(QStringLiteral("REPORT_ZORV.fr3")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(html.toUtf8());
    }

    // Set by runInPreview() after it closes a preview and not reset between calls, so it is
    // meaningful only after a run that returned true.
    bool closedWithoutReport = false;
};

} // namespace

TEST_F(PrintedFormsWindow, ReportPreviewPagesZoomExportAndPrint)
{
    // A home of its own, without a documents folder yet.
    QTemporaryDir home;
    // The environment belongs to the whole process, so the old values are kept for the tests that
    // follow.
    const QByteArray realHome = qgetenv("HOME");
    const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Qt looks up the user's folders in the configuration directory; with this variable unset,
    // that directory lies under the new HOME.
    qunsetenv("XDG_CONFIG_HOME");
    // Runs on every way out, a failed ASSERT included, and before the temporary home is deleted,
    // since it was declared later.
    const auto restoreHome = qScopeGuard([&] {
        qputenv("HOME", realHome);
        if (!realConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", realConfig);
    });
    const QString text = folder.file(QStringLiteral("report.txt"));
    const QString rtf = folder.file(QStringLiteral("report.rtf"));
    // Given without an extension on purpose: the export is expected to add ".pdf" itself.
    const QString pdf = folder.file(QStringLiteral("report"));
    bool printDialogSeen = false;
    const bool shown = runInPreview(window->commands().reportAction, [&](ReportPreviewDialog& preview) {
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("Отчет"));
        ASSERT_TRUE(preview.report());
        EXPECT_EQ(preview.pageCount(), 13);
        EXPECT_FALSE(preview.report()->variables().value(QStringLiteral("R1_S1_C3")).isEmpty());
        EXPECT_EQ(preview.currentPage(), 1);

        preview.findChild<QAction*>(QStringLiteral("nextPageButton"))->trigger();
        EXPECT_EQ(preview.currentPage(), 2);
        preview.findChild<QAction*>(QStringLiteral("lastPageButton"))->trigger();
        EXPECT_EQ(preview.currentPage(), 13);
        // On the last page the command has no further effect: 13 stays 13.
        preview.findChild<QAction*>(QStringLiteral("nextPageButton"))->trigger();
        EXPECT_EQ(preview.currentPage(), 13);
        preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"))->setValue(5);
        EXPECT_EQ(preview.currentPage(), 5);

        const int zoom = preview.zoomPercent();
        preview.findChild<QAction*>(QStringLiteral("zoomInButton"))->trigger();
        EXPECT_GT(preview.zoomPercent(), zoom);
        // The first step out can merely undo the step in; the second is needed to get below the
        // starting zoom.
        preview.findChild<QAction*>(QStringLiteral("zoomOutButton"))->trigger();
        preview.findChild<QAction*>(QStringLiteral("zoomOutButton"))->trigger();
        EXPECT_LT(preview.zoomPercent(), zoom);

        for (const QString& path : {text, rtf, pdf}) {
            // The name answers the file dialog of the export triggered next, so it is set before
            // each trigger.
            messages.setNextFileName(path);
            preview.findChild<QAction*>(QStringLiteral("exportButton"))->trigger();
        }

        // Scheduled ahead of the print command because the print dialog is modal too; rejecting it
        // means nothing is printed.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                printDialogSeen = true;
                dialog->reject();
            }
        });
        preview.findChild<QAction*>(QStringLiteral("printButton"))->trigger();
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(closedWithoutReport);
    EXPECT_TRUE(printDialogSeen);
    // Each export says where the file went.
    ASSERT_EQ(messages.messages().size(), 3);
    // Messages follow the order of the exports, so index 2 is the PDF, reported under its
    // completed name.
    EXPECT_EQ(messages.messages()[2], (platform::Message{QStringLiteral("Сообщение"),
                                                         QStringLiteral("Отчет сохранен в файл\r\n") +
                                                             QDir::toNativeSeparators(pdf + QStringLiteral(".pdf")),
                                                         platform::MessageIcon::Information}));
    // The export dialog starts in the documents folder, which the export makes when the desktop has not.
    ASSERT_FALSE(messages.fileDialogStarts().isEmpty());
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    EXPECT_EQ(QFileInfo(messages.fileDialogStarts()[0]).absolutePath(), documents);
    EXPECT_TRUE(QFileInfo(documents).isDir());

    EXPECT_TRUE(test::readFile(text).contains("Раздел 3.5"));
    EXPECT_TRUE(test::readFile(rtf).startsWith("{\\rtf1"));
    // One picture for each of the 13 pages seen in the preview.
    EXPECT_EQ(test::readFile(rtf).count("\\pict"), 13);
    EXPECT_TRUE(test::readFile(pdf + QStringLiteral(".pdf")).startsWith("%PDF"));
    EXPECT_EQ(messages.openedPaths(), QStringList{text}); // the text file alone is opened afterwards
}

TEST_F(PrintedFormsWindow, BlankPreviewShowsTheFormWithoutValues)
{
    const bool shown = runInPreview(window->commands().emptyBlankAction, [](ReportPreviewDialog& preview) {
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("Пустой бланк"));
        ASSERT_TRUE(preview.report());
        EXPECT_EQ(preview.pageCount(), 14); // section 1.3, its rows high enough for handwriting, takes two sheets
        // A blank carries neither figures nor barcodes, whatever the chosen organisation has
        // stored.
        EXPECT_TRUE(preview.report()->variables().isEmpty());
        EXPECT_TRUE(preview.report()->barcodeNames().isEmpty());
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedWithoutReport);
}

TEST_F(PrintedFormsWindow, FaultyTemplatesGiveAMessageNamingTheFile)
{
    const QString path = folder.file(QStringLiteral("REPORT_ZORV.fr3"));
    // The window is already open, so this also shows that the template is looked for when the
    // command runs.
    QFile::remove(path);
    EXPECT_FALSE(runInPreview(window->commands().reportAction, [](ReportPreviewDialog&) {}));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().caption, platform::captions::Error);
    EXPECT_TRUE(messages.messages().first().text.contains(path)) << messages.messages().first().text.toStdString();

    // Emptied before each new case, so that the count of one below belongs to that case alone.
    messages.clear();
    QString html;
    for (int n = 1; n <= 13; ++n) {
        // Every barcode is present except number 7, so the message has to single out Barcode7 and
        // not merely call the template faulty.
        if (n != 7)
            html += QStringLiteral("<img src=\"barcode:Barcode%1\">").arg(n);
    }
    writeTemplate(html + QStringLiteral("<img src=\"barcode:BarCode_ID\">"));
    EXPECT_FALSE(runInPreview(window->commands().reportAction, [](ReportPreviewDialog&) {}));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.contains(path));
    EXPECT_TRUE(messages.messages().first().text.contains(QStringLiteral("Barcode7")));

    messages.clear();
    // The blank has a template of its own: the faulty report template is still in place, yet the
    // message must name this file.
    QFile::remove(folder.file(QStringLiteral("REPORT_ZORV_Empty.fr3")));
    EXPECT_FALSE(runInPreview(window->commands().emptyBlankAction, [](ReportPreviewDialog&) {}));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().first().text.contains(QStringLiteral("REPORT_ZORV_Empty.fr3")));
}
