// "Справка": the help window, the filling instructions and the about box.

#include "TestConfig.h"
#include "app/ui/MainWindow.h"
#include "help/ui/AboutBox.h"
#include "help/ui/HelpWindow.h"
#include "platform/RecordingMessageService.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Drives the help commands of the main window against a program folder set up for the test, and
// checks what they show or pass on to be opened. The commands look for their files in that folder,
// so shipHelp() has to run before a command that should succeed; without it the same commands
// report missing files. The about box is modal, so its checks are queued before the command is
// triggered. The last test opens no window: it reads the instructions from the build folder and
// decodes their RTF to plain text.
const QString Instructions = QStringLiteral("Указания по заполнению формы ЗОРВ.doc");

// SetUp() does not copy the help files, so a test sees a folder without them until it calls
// shipHelp().
class HelpTest : public test::ShownMainWindow
{
protected:
    void SetUp() override
    {
        // The organisation is its own parent (ID and PARENT_ID are both 1). It is stored before
        // showWindow(), so the window finds it when it opens.
        folder.open()->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Колледж')"));
        showWindow();
    }

    // The shipped help pages and instructions, as the build puts them into the program folder.
    void shipHelp()
    {
        const QDir bin(QStringLiteral(ZORV_BIN_DIR));
        // QFile::copy does not create folders. One mkpath for the deeper path makes both ZORVHELP
        // and its images folder.
        QDir(folder.path()).mkpath(QStringLiteral("ZORVHELP/images"));
        // entryList(QDir::Files) does not descend into subfolders, so the images folder is listed
        // as a second entry.
        for (const QString& sub : {QStringLiteral("ZORVHELP"), QStringLiteral("ZORVHELP/images")}) {
            for (const QString& name : QDir(bin.filePath(sub)).entryList(QDir::Files))
                QFile::copy(bin.filePath(sub + QLatin1Char('/') + name), folder.file(sub + QLatin1Char('/') + name));
        }
        QFile::copy(bin.filePath(Instructions), folder.file(Instructions));
    }

    // Runs the check on the open about box and then closes it. The box must be modal: the
    // references captured by the timer's lambda stay valid because trigger() does not return
    // before the box is closed.
    void showAboutBox(const std::function<void(help::AboutBox*)>& check)
    {
        // Queued before trigger(), the zero timer fires in the event loop of the modal box, when
        // activeModalWidget() can find it.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<help::AboutBox*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves the lambda, not the test, so a caller that needs proof that
            // its check ran has to look at a result afterwards.
            ASSERT_NE(about, nullptr);
            check(about);
            // Ends the modal loop; without it trigger() would not return and the test would hang.
            about->close();
        });
        window->commands().aboutAction->trigger();
    }
};

} // namespace

TEST_F(HelpTest, AMissingHelpOrInstructionsFileIsNamed)
{
    // shipHelp() is not called here, so both commands look for files that do not exist.
    window->commands().helpContentsAction->trigger();
    window->commands().fillingInstructionsAction->trigger();
    const auto missing = [](const QString& path) {
        return platform::Message{QStringLiteral("Ошибка"), QStringLiteral("Не найден файл ") + path,
                                 platform::MessageIcon::Error};
    };
    // The messages are compared as a list, so their order must be that of the two triggers. For
    // the help, the file named is the contents file ZORVHELP.hhc, not a page.
    EXPECT_EQ(messages.messages(),
              (QList<platform::Message>{missing(folder.file(QStringLiteral("ZORVHELP/ZORVHELP.hhc"))),
                                        missing(folder.file(Instructions))}));
    EXPECT_TRUE(messages.openedPaths().isEmpty());
    // A missing contents file must not leave an empty help window behind.
    EXPECT_EQ(window->findChild<help::HelpWindow*>(), nullptr);
}

TEST_F(HelpTest, TheHelpWindowFollowsLinksSearchesAndGoesBack)
{
    shipHelp();
    window->commands().helpContentsAction->trigger();
    auto* help = window->findChild<help::HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(help->currentPage(), QStringLiteral("index.html"));
    EXPECT_EQ(help->contentsTree()->topLevelItem(0)->text(0), QStringLiteral("Программа ЗОРВ"));
    // A lower bound, so that adding help topics does not break the test.
    EXPECT_GE(help->contentsTree()->topLevelItem(0)->childCount(), 10);

    // The first link of the start page, reached by Tab and followed by Enter.
    help->browser()->setFocus();
    QTest::keyClick(help->browser(), Qt::Key_Tab);
    QTest::keyClick(help->browser(), Qt::Key_Return);
    EXPECT_EQ(help->currentPage(), QStringLiteral("data_entry.html"));
    EXPECT_TRUE(help->browser()->toPlainText().startsWith(QStringLiteral("Ввод данных")));
    QTest::mouseClick(help->backButton(), Qt::LeftButton);
    EXPECT_EQ(help->currentPage(), QStringLiteral("index.html"));
    QTest::mouseClick(help->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(help->currentPage(), QStringLiteral("data_entry.html"));

    // The letters are sent as event text, since Cyrillic has no plain key code here. The query is
    // in capitals, and neither word stands in that form in the title "Резервная копия БД", so a
    // hit cannot come from comparing it with the title letter by letter.
    for (const QChar c : QStringLiteral("РЕЗЕРВНУЮ архив"))
        QTest::sendKeyEvent(QTest::Click, help->searchField(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(help->searchField(), Qt::Key_Return);
    ASSERT_EQ(help->searchResults()->count(), 1);
    EXPECT_EQ(help->searchResults()->item(0)->text(), QStringLiteral("Резервная копия БД"));
    // The results must be on the visible tab before the click, because the click position is
    // computed from the item's rectangle on screen.
    help->findChild<QTabWidget*>()->setCurrentIndex(1);
    QTest::mouseClick(help->searchResults()->viewport(), Qt::LeftButton, {},
                      help->searchResults()->visualItemRect(help->searchResults()->item(0)).center());
    EXPECT_EQ(help->currentPage(), QStringLiteral("backup.html"));

    // Asked again, the same window comes forward.
    window->commands().helpContentsAction->trigger();
    EXPECT_EQ(window->findChildren<help::HelpWindow*>().size(), 1);

    window->commands().fillingInstructionsAction->trigger();
    // The list holds one path although the help was asked for twice: the help window is the
    // program's own, while the instructions are handed over to be opened outside it.
    EXPECT_EQ(messages.openedPaths(), QStringList{folder.file(Instructions)});
}

TEST_F(HelpTest, TheAboutBoxShowsTheVersionAndOnlyTheContactsThatAreSet)
{
    // Filled inside the check and compared after it. If the box never appeared, the string would
    // stay empty and the comparison would fail.
    QString version;
    showAboutBox([&](help::AboutBox* about) {
        EXPECT_EQ(about->windowTitle(), QStringLiteral("О программе"));
        version = about->versionLabel()->text();
        EXPECT_FALSE(about->siteLink()->isVisible());
        EXPECT_FALSE(about->mailLink()->isVisible());
        // Looks through all labels of the box, so neither the caption "Сайт:" nor a placeholder
        // with "не задано" may stay visible beside a hidden link.
        const auto texts = about->findChildren<QLabel*>();
        for (const QLabel* label : texts)
            EXPECT_FALSE(label->isVisible() && (label->text() == QStringLiteral("Сайт:") ||
                                                label->text().contains(QStringLiteral("не задано"))))
                << label->text().toStdString();
        // The links are clicked although hidden: without an address they must open nothing, which
        // openedPaths() confirms below.
        QTest::mouseClick(about->siteLink(), Qt::LeftButton);
        QTest::mouseClick(about->mailLink(), Qt::LeftButton);
    });
    EXPECT_EQ(version, QStringLiteral(ZORV_PROJECT_VERSION));
    EXPECT_TRUE(messages.openedPaths().isEmpty());

    {
        // The block ends the life of the QSettings object, whose destructor writes the file,
        // before the box is opened again.
        QSettings ini(folder.file(QStringLiteral("zorv.ini")), QSettings::IniFormat);
        // Site/Shown is the text of the link and Site/Url is what a click opens. They differ here,
        // so mixing them up would be noticed.
        ini.setValue(QStringLiteral("Site/Shown"), QStringLiteral("www.maker.test"));
        ini.setValue(QStringLiteral("Site/Url"), QStringLiteral("https://www.maker.test/zorv"));
        ini.setValue(QStringLiteral("Support/Mail"), QStringLiteral("help@maker.test"));
    }
    showAboutBox([&](help::AboutBox* about) {
        EXPECT_EQ(about->siteLink()->text(), QStringLiteral("www.maker.test"));
        QTest::mouseClick(about->siteLink(), Qt::LeftButton);
        QTest::mouseClick(about->mailLink(), Qt::LeftButton);
    });
    EXPECT_EQ(messages.openedPaths(),
              (QStringList{QStringLiteral("https://www.maker.test/zorv"), QStringLiteral("mailto:help@maker.test")}));
}

TEST(FillingInstructions, DescribeEverySectionAndTheRelationsTheControlChecks)
{
    QFile file(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(Instructions));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // RTF keeps non-ASCII text as escapes, so the file is read as bytes and decoded below.
    const QByteArray rtf = file.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    // The text as a word processor shows it: bytes of the declared code page and Unicode escapes decoded, line
    // and paragraph ends as line breaks.
    QString text;
    QStringDecoder windows1251("windows-1251");
    // Alternatives are tried from left to right: a hex byte, a Unicode escape, a line or paragraph
    // end, another control word, a plain character. The \b keeps \pard from being taken for \par;
    // it falls to the general control word. Braces match nothing and are skipped.
    static const QRegularExpression token(
        QStringLiteral(R"re(\\'([0-9a-f]{2})|\\u(-?\d+)\?|\\(par|line)\b ?|\\[a-z]+-?\d* ?|([^\\{}]))re"));
    for (auto match = token.globalMatch(QString::fromLatin1(rtf)); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (!m.captured(1).isEmpty())
            text += windows1251.decode(QByteArray::fromHex(m.captured(1).toLatin1()));
        else if (!m.captured(2).isEmpty())
            text += QChar(static_cast<char16_t>(m.captured(2).toInt()));
        else if (!m.captured(3).isEmpty())
            text += QLatin1Char('\n');
        else
            text += m.captured(4);
    }
    // A trailing line break in an expected text also checks that the line ends there; the text
    // without one is the beginning of a longer line.
    for (const QString& expected :
         {QStringLiteral("Раздел 1.1. Наличие основных фондов\n"), QStringLiteral("Строка 01 – Основные фонды – всего"),
          QStringLiteral("Раздел 3.5. Сведения о численности обучающихся\n"),
          QStringLiteral("Графа 3 строка 03 >= графа 4 строка 03\n"),
          QStringLiteral("Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3\n")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}
