// The first start of a branch installation: the branch's name is asked for and its record created.

#include "app/ui/AddBranchDialog.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OrganisationChooser.h"
#include "platform/RecordingMessageService.h"
#include "support/ProgramFolder.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;
using zorv::test::ProgramFolder;

namespace {

// Sends the text as key presses rather than setting it, so that the widget's own key handling is
// tested too.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // keyClick takes a Latin-1 character, and toLatin1() has none for Cyrillic. "г" is U+0433,
        // or 1075, so it goes the other way: as an event with an unknown key that carries the
        // letter as its text.
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class AddBranchDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<AddBranchDialog>(folder.path());
        dialog->show();
        dialog->activateWindow();
        // The box gets the keyboard only in an active window; if activation fails, the test body
        // is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        dialog->nameBox()->setFocus();
    }

    // Reads the table itself, not what the dialog believes it has saved. A row comes out as
    // "ID|PARENT_ID|NAME", so one string comparison covers all three values.
    QStringList organisations()
    {
        QStringList rows;
        data::Statement list = folder.open()->prepare(QStringLiteral("SELECT ID, PARENT_ID, NAME FROM T_INSTITUTION"));
        while (list.next())
            rows << QStringLiteral("%1|%2|%3")
                        .arg(list.value(0).toString(), list.value(1).toString(), list.value(2).toString());
        return rows;
    }

    // Members are destroyed in reverse order: the dialog goes first, while its folder and the
    // message recorder still exist.
    platform::ScopedRecordingMessages messages;
    ProgramFolder folder{ProgramFolder::Installation::Branch};
    std::unique_ptr<AddBranchDialog> dialog;
};

} // namespace

TEST_F(AddBranchDialogTest, SavingCreatesTheOwnBranchAndOpensTheMainWindow)
{
    type(dialog->nameBox(), QStringLiteral("  Филиал в г. Муроме"));
    QTest::keyClick(dialog->nameBox(), Qt::Key_Return); // no line break from the keyboard
    type(dialog->nameBox(), QStringLiteral(" (СПО)"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

    EXPECT_TRUE(messages.messages().isEmpty());
    // The two leading spaces are kept, and Return between the two typed parts has added nothing,
    // so they join into one line. The parent is 0.
    EXPECT_EQ(organisations(), QStringList{QStringLiteral("999000|0|  Филиал в г. Муроме (СПО)")});
    ASSERT_NE(dialog->mainWindow(), nullptr);
    EXPECT_TRUE(dialog->mainWindow()->isVisible());
    // The first window is hidden but not yet finished; its result is checked below, once the main
    // window has closed.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->mainWindow()->currentOrganisation()->id, 999000);

    // Closing the main window closes the hidden first window as well.
    dialog->mainWindow()->close();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(AddBranchDialogTest, ABlankNameIsRefusedAndCancelWritesNothing)
{
    // Three spaces leave the box non-empty, so this shows that a name of blanks counts as no name.
    type(dialog->nameBox(), QStringLiteral("   "));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0], (platform::Message{QStringLiteral("Ошибка"),
                                                         QStringLiteral("Не введено наименование филиала.\r\n"
                                                                        "Введите полное наименование филиала."),
                                                         platform::MessageIcon::Error}));
    // After the refusal the dialog stays open for another try, and no main window has been made.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->mainWindow(), nullptr);

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(organisations().isEmpty());
}
