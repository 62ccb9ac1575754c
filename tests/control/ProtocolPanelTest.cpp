// The control-protocol panel driven like a user: protocols with and without findings, close, export.

#include "control/ui/ProtocolPanel.h"
#include "control/ProtocolReport.h"
#include "platform/Error.h"
#include "platform/RecordingMessageService.h"
#include "reports/Report.h"
#include "reports/ui/ReportPreview.h"
#include "support/PdfSheets.h"
#include "support/ProgramFolder.h"
#include "support/Zorvctl.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::control;
using zorv::test::ProgramFolder;

namespace {

// Fixture that shows the panel inside a real window, with its own program folder and database. A
// new object is built for each test, so findings added in one never reach another. The window is
// shown because Qt calls a child visible only when its ancestors are; isVisible() then tells the
// panel's own state.
class Panel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = folder.open();
        // Organisation 1 is its own parent, which makes it the head; organisation 2 points to 1
        // and is its branch. The tests of grouping and filtering depend on this pair.
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, ORG_TYPE) VALUES "
                                "(1, 1, 'Колледж', 'СПО'), (2, 1, 'Филиал колледжа', 'СПО')"));
        auto* layout = new QVBoxLayout(&window);
        panel = new ProtocolPanel(&window);
        layout->addWidget(panel);
        window.resize(900, 400);
        window.show();
    }

    // Adds one finding of form 447 straight to the table the panel reads. id is the organisation,
    // not a number of the finding, so several rows may share it. The values are bound, so texts go
    // in unchanged.
    void addFinding(qlonglong id, int section, int strk, const QString& name, const QString& err)
    {
        db->exec(QStringLiteral(
                     "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?, 447, ?, ?, ?, ?)"),
                 {id, section, strk, name, err});
    }

    // Three findings for the head and one for the branch. Their row column shows the rules for
    // strk: section 0 with strk 1 prints blank, section 1 with strk 5 prints "05", and strk 0
    // prints blank.
    void addFindings()
    {
        addFinding(1, 0, 1, QStringLiteral("Код ИНН"),
                   QStringLiteral("Не заполнено поле ИНН в реквизитах организации"));
        addFinding(1, 1, 5, QStringLiteral("Графа 3 строка 05 >=  Графа 4 строка 05"), QStringLiteral("2,0 >= 3,0"));
        addFinding(1, 1, 0, QStringLiteral("Строка 03 графа 4 >= Сумме строк (04+05) графы 4"),
                   QStringLiteral("5,0 >= 3,0+3,0"));
        addFinding(2, 3, 0, QStringLiteral("Cтрока 17 >= строка 18"), QStringLiteral("10 >= 12"));
    }

    // Ask again after each show or close instead of keeping the pointer: it is null once the
    // protocol has been closed or has failed to build.
    const reports::Report* shownReport() const { return panel->preview()->report(); }

    // Finds the button by its object name and sends it a real mouse click. The ASSERT leaves only
    // this helper: a missing button fails the test, but the test's next lines still run.
    void click(const char* button)
    {
        auto* widget = panel->toolBar()->findChild<QToolButton*>(QLatin1String(button));
        ASSERT_TRUE(widget) << button;
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // Records messages and opened files, and answers the file dialog. Declared first, so it is
    // destroyed last and outlives the panel that reports to it.
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    std::unique_ptr<data::Connection> db;
    // Declared after the connection and the folder, so the window and the panel in it are
    // destroyed before either of them.
    QWidget window;
    // Owned by window through Qt's parent link; never deleted here.
    ProtocolPanel* panel = nullptr;
};

// Compared whole, so the caption, the text and the icon must all match.
const platform::Message NoFindings{QStringLiteral("Сообщение"),
                                   QStringLiteral("Ошибки в протоколе контроля отсутствуют."),
                                   platform::MessageIcon::Information};

} // namespace

TEST_F(Panel, StartsHiddenWithItsToolBar)
{
    EXPECT_EQ(panel->objectName(), QStringLiteral("protocolPanel"));
    EXPECT_FALSE(panel->isVisible());
    QStringList layout;
    // Flattens the tool bar into one string, so a single comparison covers the order, object
    // names, captions and separators.
    for (QAction* action : panel->toolBar()->actions())
        layout.append(action->isSeparator() ? QStringLiteral("|")
                                            : action->objectName() + QLatin1Char(':') + action->text());
    EXPECT_EQ(layout.join(QLatin1Char(' ')),
              QStringLiteral("| printButton:Печать | exportButton:Экспорт | closeButton:Закрыть |"));
}

// The panel builds its tool bar, list and preview when a protocol is first shown, so that the window's start does
// not wait for them; a close before that is harmless.
TEST_F(Panel, IsBuiltWhenAProtocolIsFirstShown)
{
    panel->closePanel();
    EXPECT_TRUE(panel->findChildren<QWidget*>().isEmpty());
    addFindings();
    // The spy must exist before the key press, as it records only what is emitted after it is
    // connected.
    QSignalSpy activated(panel, &ProtocolPanel::rowActivated);
    ASSERT_TRUE(panel->showProtocol(*db, 1, folder.path()));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->findChild<QToolBar*>()->isVisible());
    EXPECT_EQ(panel->findings()->topLevelItemCount(), 3);
    EXPECT_GE(panel->preview()->pageCount(), 1);
    panel->takeKeyboard();
    QTest::keyClick(panel->findings(), Qt::Key_Return);
    ASSERT_EQ(activated.size(), 1);
    // The signal carries the row's three columns. The first is empty although the finding was
    // stored with strk 1, because it belongs to section 0.
    EXPECT_EQ(activated.at(0).at(0).toStringList(),
              QStringList({QString(), QStringLiteral("Код ИНН"),
                           QStringLiteral("Не заполнено поле ИНН в реквизитах организации")}));
}

TEST_F(Panel, FindingsAreShownByOrganisationAndSection)
{
    addFindings();
    QSignalSpy visibility(panel, &ProtocolPanel::protocolVisibilityChanged);
    EXPECT_TRUE(panel->showProtocol(*db, 1, folder.path()));
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(panel->isVisible());
    // Exactly one signal per showing; a second one would make listeners react twice.
    ASSERT_EQ(visibility.size(), 1);
    EXPECT_TRUE(visibility.at(0).at(0).toBool());
    EXPECT_GE(panel->preview()->pageCount(), 1);

    const QString text = shownReport()->plainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.at(0), QStringLiteral("Протокол контроля"));
    // The count covers the protocol's own organisation: four findings are stored, three of them
    // for organisation 1. Only the end of this line is compared.
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral("Найдено ошибок: 3")));
    // Everything after the three heading lines must match exactly, tabs included. The last empty
    // entry comes from the line break that ends the text.
    EXPECT_EQ(lines.mid(3),
              QStringList({QStringLiteral("Строка\tОшибка\tЗначения"), QStringLiteral("Колледж"),
                           QStringLiteral("Реквизиты организации"),
                           QStringLiteral("\tКод ИНН\tНе заполнено поле ИНН в реквизитах организации"),
                           QStringLiteral("Раздел 1.1. Наличие основных фондов"),
                           QStringLiteral("05\tГрафа 3 строка 05 >=  Графа 4 строка 05\t2,0 >= 3,0"),
                           QStringLiteral("\tСтрока 03 графа 4 >= Сумме строк (04+05) графы 4\t5,0 >= 3,0+3,0"),
                           QString()})); // the branch's finding belongs to another protocol
}

TEST_F(Panel, ProtocolOfEveryOrganisationPutsBranchesAfterTheirHead)
{
    addFindings();
    EXPECT_TRUE(panel->showProtocolAll(*db, folder.path()));
    const QString text = shownReport()->plainText();
    // The line breaks around each name match a whole heading line and not the name inside some
    // other text.
    EXPECT_LT(text.indexOf(QStringLiteral("\nКолледж\n")), text.indexOf(QStringLiteral("\nФилиал колледжа\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nФилиал колледжа\nРаздел 1.3. Наличие и использование площадей\n"
                                             "\tCтрока 17 >= строка 18\t10 >= 12\n")));
}

TEST_F(Panel, ARunWithoutFindingsSaysSoAndHidesTheProtocol)
{
    // Before anything was shown: the message, the panel stays hidden.
    EXPECT_FALSE(panel->showProtocol(*db, 1, folder.path()));
    EXPECT_EQ(messages.messages(), QList<platform::Message>({NoFindings}));
    EXPECT_FALSE(panel->isVisible());

    addFindings();
    ASSERT_TRUE(panel->showProtocol(*db, 1, folder.path()));
    // Created after the protocol was shown, so it counts only the signal of the hiding.
    QSignalSpy visibility(panel, &ProtocolPanel::protocolVisibilityChanged);
    // The table is emptied while the old protocol is still on screen; the next run must take that
    // protocol away, not leave it beside the message.
    db->exec(QStringLiteral("DELETE FROM T_ERROR"));
    // Without this the first run's message would still be in the list compared below.
    messages.clear();

    EXPECT_FALSE(panel->showProtocol(*db, 1, folder.path()));
    EXPECT_EQ(messages.messages(), QList<platform::Message>({NoFindings}));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shownReport(), nullptr);
    EXPECT_EQ(panel->preview()->pageCount(), 0);
    ASSERT_EQ(visibility.size(), 1);
    EXPECT_FALSE(visibility.at(0).at(0).toBool());
}

TEST_F(Panel, CloseHidesAndReleasesTheProtocol)
{
    addFindings();
    ASSERT_TRUE(panel->showProtocol(*db, 1, folder.path()));
    QSignalSpy visibility(panel, &ProtocolPanel::protocolVisibilityChanged);
    click("closeButton");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shownReport(), nullptr);
    ASSERT_EQ(visibility.size(), 1);
    EXPECT_FALSE(visibility.at(0).at(0).toBool());
}

TEST_F(Panel, MissingTemplateIsAnErrorAndNoStaleProtocolStays)
{
    addFindings();
    ASSERT_TRUE(panel->showProtocol(*db, 1, folder.path()));
    // Removed only after one successful showing, so the second call has an old protocol to drop
    // and must notice that the file is gone.
    QFile::remove(folder.file(control::ProtocolTemplateFile));
    EXPECT_THROW(panel->showProtocol(*db, 1, folder.path()), platform::Error);
    // The exception reaches the caller, yet the panel has already been hidden and its report
    // released.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shownReport(), nullptr);
}

TEST_F(Panel, ExportWritesTheChosenFileAndOpensIt)
{
    addFindings();
    ASSERT_TRUE(panel->showProtocol(*db, 1, folder.path()));

    click("exportButton"); // cancelled: nothing written, nothing opened
    EXPECT_TRUE(messages.openedPaths().isEmpty());

    // The missing extension is completed: "протокол" is written and opened as "протокол.txt".
    messages.setNextFileName(folder.file(QStringLiteral("протокол"))); // no extension: text
    click("exportButton");
    const QString textFile = folder.file(QStringLiteral("протокол.txt"));
    EXPECT_EQ(messages.openedPaths(), QStringList(textFile));
    EXPECT_EQ(QString::fromUtf8(test::readFile(textFile)), shownReport()->plainText());

    // An upper-case extension must select PDF too; the leading bytes of the file prove the format,
    // not just the name.
    messages.setNextFileName(folder.file(QStringLiteral("протокол.PDF")));
    click("exportButton");
    EXPECT_TRUE(test::readFile(folder.file(QStringLiteral("протокол.PDF"))).startsWith("%PDF"));
    // The list grows over the whole test: the text file, then the PDF. It must still hold two
    // after the failed export below.
    EXPECT_EQ(messages.openedPaths().size(), 2);

    messages.setNextFileName(QStringLiteral("/nonexistent-folder/протокол.txt"));
    click("exportButton");
    EXPECT_EQ(messages.openedPaths().size(), 2);
    // A single message also proves that the cancelled export and both successful ones reported
    // nothing.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(messages.messages().at(0).icon, platform::MessageIcon::Error);
    EXPECT_TRUE(panel->isVisible());
}

namespace {

// The text of a printed protocol without the minute it was printed at.
QString withoutPrintedAt(const QString& text)
{
    // Matches a dotted day, month and year followed by the time, with one or two digits for the
    // hour. Static, so the pattern is built once.
    static const QRegularExpression printedAt(QStringLiteral(R"(\d\d\.\d\d\.\d{4} \d{1,2}:\d\d)"));
    return QString(text).replace(printedAt, QStringLiteral("<printed at>"));
}

} // namespace

// zorvctl protocol writes the PDF the panel's export writes; without findings it writes nothing and says why.
TEST_F(Panel, ZorvctlWritesTheProtocolThePanelPrints)
{
    const QString written = folder.file(QStringLiteral("zorvctl.pdf"));
    const QStringList command{QStringLiteral("protocol"), QStringLiteral("1"), written};
    // Run before any finding exists: status 1, the reason on the error output, and no file left at
    // the given path.
    const test::ZorvctlResult none = test::runZorvctl(folder.path(), command);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err.trimmed(), NoFindingsText);
    EXPECT_FALSE(QFile::exists(written));

    addFindings();
    ASSERT_TRUE(panel->showProtocol(*db, 1, folder.path()));
    const QString exported = folder.file(QStringLiteral("протокол.pdf"));
    messages.setNextFileName(exported);
    click("exportButton");
    const test::ZorvctlResult run = test::runZorvctl(folder.path(), command);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), written);

    // The texts are compared, not the bytes, and the print time is masked, because the two files
    // may be printed in different minutes.
    const QString printed = withoutPrintedAt(test::pdfText(exported));
    EXPECT_TRUE(printed.contains(QStringLiteral("2,0 >= 3,0"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("10 >= 12"))); // the branch's finding is not the head's
    EXPECT_EQ(withoutPrintedAt(test::pdfText(written)), printed);
}
