/*
 * Drives the requisites dialog with key, mouse and wheel events and compares the outcome in three
 * places: the widgets, the database row and the recorded messages. The fixture fills a program
 * folder with a head and two branches; a test then opens the dialog on that folder, acts on its
 * editors and reads the row back over a connection of its own. Text edits are written when their
 * editor loses the focus, so the tests move the focus on before they look at the database. This
 * needs an active window, which openDialog waits for. Closing the dialog with accept also writes
 * what is pending.
 */
#include "requisites/ui/RequisitesDialog.h"

#include "data/ReportDatabase.h"
#include "platform/RecordingMessageService.h"
#include "platform/Settings.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <string_view>

namespace zorv::requisites {
namespace {

class RequisitesDialogTest : public ::testing::Test
{
protected:
    // The default argument lets the test framework create this fixture without arguments, while a
    // derived fixture can ask for another kind of installation.
    explicit RequisitesDialogTest(
        test::ProgramFolder::Installation installation = test::ProgramFolder::Installation::Head)
        : folder(installation)
    {
        // The connection is local to the constructor, so it is gone before a test opens the dialog
        // on the same folder.
        auto db = folder.open();
        // Inserted out of order: the dialog must look for ID 1, not take the first row.
        test::insertOrganisation(*db, 3, 1);
        test::insertOrganisation(*db, 1, 1);
        test::insertOrganisation(*db, 2, 1);
    }

    // The dialog as the user sees it: shown, active, with the stored values read.
    std::unique_ptr<RequisitesDialog> openDialog()
    {
        // The window is shown and active before load, because focus changes, on which saving
        // depends, take effect only in an active window. The wait is checked with EXPECT, since
        // ASSERT cannot be used in a function that returns a value.
        auto dialog = std::make_unique<RequisitesDialog>(folder.path());
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        dialog->load();
        return dialog;
    }

    QVariant stored(qlonglong id, const QString& column)
    {
        // Opens a new connection for each call, so the answer is what has been written to the
        // database and not what the dialog still holds. A placeholder can stand for a value but
        // not for a column, so the column name replaces the asterisk: OKPO gives SELECT OKPO FROM
        // T_INSTITUTION WHERE ID = ?.
        auto db = folder.open();
        return db->scalar(QStringLiteral("SELECT * FROM T_INSTITUTION WHERE ID = ?").replace(u'*', column), {id});
    }

    template <typename Editor> Editor* editorOf(RequisitesDialog& dialog, const char* column)
    {
        // The cast gives null when the column's editor is of another class, so each use also
        // checks which kind of widget the dialog made for that column.
        auto* editor = qobject_cast<Editor*>(dialog.editor(QString::fromLatin1(column)));
        EXPECT_NE(editor, nullptr) << column;
        return editor;
    }

    // Types into an editor and leaves it for another one, as the user does with the mouse.
    void typeAndLeave(RequisitesDialog& dialog, QWidget* editor, const QString& keys)
    {
        editor->setFocus();
        QTest::keyClicks(editor, keys);
        dialog.editor(QStringLiteral("Email"))->setFocus();
        // When the editor typed into is Email itself, focusing Email leaves nothing and no save
        // would follow; the focus then goes on to Website.
        if (editor == dialog.editor(QStringLiteral("Email")))
            dialog.editor(QStringLiteral("Website"))->setFocus();
    }

    // Collects what the dialog tells the user. It keeps filling during a test, so a test that
    // counts messages in a loop clears it first.
    platform::ScopedRecordingMessages messages;
    test::ProgramFolder folder;
};

TEST_F(RequisitesDialogTest, OpensOnTheRememberedOrganisationOrElseOnTheFirstId)
{
    // This dialog is a temporary and is destroyed at the end of the statement, before Temp.txt is
    // written. The second dialog therefore has to find the remembered ID when it opens.
    EXPECT_EQ(openDialog()->selectedOrganisation(), 1);
    QFile temp(folder.file(QStringLiteral("Temp.txt")));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.write("3");
    // The text must reach the disk before the next dialog reads it; until the file is closed it
    // may sit in the buffer.
    temp.close();
    auto dialog = openDialog();
    EXPECT_EQ(dialog->selectedOrganisation(), 3);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Реквизиты"));
    // The button joins the head's name and the chosen branch's name with a full stop.
    EXPECT_EQ(dialog->chooserButton()->text(), QStringLiteral("Организация 1.Организация 3"));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RequisitesDialogTest, LeavingAnEditorSavesItsFilteredText)
{
    auto dialog = openDialog();
    auto* okpo = editorOf<QLineEdit>(*dialog, "OKPO");
    // The inserted organisation already has an OKPO, so the editor is emptied first. Of 12a3(4 the
    // letter and the bracket are dropped, leaving 1234; the phone below keeps its brackets, blank
    // and hyphen but loses the x.
    okpo->clear();
    typeAndLeave(*dialog, okpo, QStringLiteral("12a3(4"));
    EXPECT_EQ(stored(1, QStringLiteral("OKPO")).toString(), QStringLiteral("1234"));

    auto* phone = editorOf<QLineEdit>(*dialog, "Leader_Tel");
    typeAndLeave(*dialog, phone, QStringLiteral("(495) 12-3x"));
    EXPECT_EQ(stored(1, QStringLiteral("Leader_Tel")).toString(), QStringLiteral("(495) 12-3"));

    // Typed step by step instead of through typeAndLeave, because Return has to be pressed between
    // the two parts. It adds no line break, so they join into one line.
    auto* post = editorOf<QPlainTextEdit>(*dialog, "POST");
    post->setFocus();
    QTest::keyClicks(post, QStringLiteral("Tula"));
    QTest::keyClick(post, Qt::Key_Return);
    QTest::keyClicks(post, QStringLiteral(", Mira 1"));
    dialog->editor(QStringLiteral("Email"))->setFocus();
    EXPECT_EQ(stored(1, QStringLiteral("POST")).toString(), QStringLiteral("Tula, Mira 1"));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RequisitesDialogTest, HeadEditsTheCodesAndABranchItsName)
{
    auto dialog = openDialog();
    const QStringList codes{QStringLiteral("OKOPF"),  QStringLiteral("OKFS"),    QStringLiteral("OKOGU"),
                            QStringLiteral("VID_OU"), QStringLiteral("TYPE_OU"), QStringLiteral("KAT_OU")};
    for (const bool head : {true, false}) {
        // One dialog serves both rounds, so the editors must switch over when the organisation
        // changes, not only when the dialog opens. ID 1 is the head and ID 2 a branch.
        dialog->selectOrganisation(head ? 1 : 2);
        EXPECT_EQ(dialog->editor(QStringLiteral("NAME"))->isEnabled(), !head);
        for (const QString& code : codes) {
            EXPECT_EQ(dialog->editor(code)->isEnabled(), head) << code.toStdString();
            EXPECT_EQ(dialog->caption(code)->isEnabled(), head) << code.toStdString();
        }
        EXPECT_TRUE(dialog->editor(QStringLiteral("INN"))->isEnabled());
        // In this installation adding is offered for head and branch alike, deleting only while a
        // branch is chosen.
        EXPECT_TRUE(dialog->addBranchAction()->isVisible());
        EXPECT_EQ(dialog->deleteBranchAction()->isVisible(), !head);
    }
}

TEST_F(RequisitesDialogTest, ClearedBranchNameIsRefusedAndTheRecordReverts)
{
    auto dialog = openDialog();
    dialog->selectOrganisation(2);
    auto* name = editorOf<QLineEdit>(*dialog, "NAME");
    auto* inn = editorOf<QLineEdit>(*dialog, "INN");
    inn->setFocus();
    QTest::keyClicks(inn, QStringLiteral("9"));
    name->setFocus(); // leaving INN writes it
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    // Leaving the emptied name triggers the check. One message must appear, and both the database
    // and the editor must show the old name again.
    dialog->editor(QStringLiteral("Email"))->setFocus();

    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first(),
              (platform::Message{QStringLiteral("Ошибка"),
                                 QStringLiteral("Наименование образовательного учреждения не введено.\r\n"
                                                "Введите наименование образовательного учреждения."),
                                 platform::MessageIcon::Error}));
    EXPECT_EQ(stored(2, QStringLiteral("NAME")).toString(), QStringLiteral("Организация 2"));
    EXPECT_EQ(name->text(), QStringLiteral("Организация 2"));
    // The digit typed into INN survives the refusal: it was written when the focus moved to NAME,
    // before the name was emptied, and reverting restores the stored record, not the one the
    // dialog opened with.
    EXPECT_EQ(stored(2, QStringLiteral("INN")).toString(), test::validCodes::INN + QStringLiteral("9"));
}

// A short name of blanks is refused whichever way the clerk leaves it: another editor, another organisation,
// closing the dialog. The stored name stays.
TEST_F(RequisitesDialogTest, BlankBranchNameIsRefusedOnEveryWayOut)
{
    for (const char* way : {"another editor", "another organisation", "close"}) {
        SCOPED_TRACE(way);
        // Each round takes a new dialog, since the ways out leave the old one closed or on another
        // organisation. The refused name stays stored as it was, so the rounds start alike.
        auto dialog = openDialog();
        dialog->selectOrganisation(2);
        messages.clear();
        auto* name = editorOf<QLineEdit>(*dialog, "NAME");
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("   "));
        // Comparing with a string_view compares the characters; two plain char pointers would be
        // compared by address.
        if (way == std::string_view("another editor"))
            dialog->editor(QStringLiteral("Email"))->setFocus();
        else if (way == std::string_view("another organisation"))
            dialog->selectOrganisation(3);
        else
            dialog->accept();
        // Exactly one message: a way out that passes more than one point of saving, such as
        // closing while the name has the focus, must not repeat the refusal.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_TRUE(messages.messages().first().text.startsWith(
            QStringLiteral("Наименование образовательного учреждения не введено.")));
        EXPECT_EQ(stored(2, QStringLiteral("NAME")).toString(), QStringLiteral("Организация 2"));
    }
}

// The code and phone editors judge typed characters only: Tab, Delete, Home/End and the clipboard work as in
// any editor, and Enter does not drop the organisation tree down.
TEST_F(RequisitesDialogTest, FilteredEditorsKeepTheirEditingKeys)
{
    auto dialog = openDialog();
    for (const char* column : {"OKPO", "Leader_Tel"}) {
        SCOPED_TRACE(column);
        auto* editor = editorOf<QLineEdit>(*dialog, column);
        editor->setFocus();
        // The digits suit both columns' filters. Home and Delete turn 1234 into 234, End and
        // Backspace turn that into 23.
        editor->setText(QStringLiteral("1234"));
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(editor->text(), QStringLiteral("23"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        // End drops the selection made for copying, so the paste appends and gives 2323; with the
        // text still selected it would replace 23 by itself and prove nothing.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), QStringLiteral("2323"));

        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(dialog->tree()->isVisible());
        // Tab must move the focus away and Backtab bring it back, so the filter may not swallow
        // either key.
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), editor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), editor);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RequisitesDialogTest, ChosenCodeIsWrittenWhenTheDialogCloses)
{
    auto dialog = openDialog();
    auto* okfs = editorOf<QComboBox>(*dialog, "OKFS");
    // Looks the item up by its data, the code's ID; the index returned is only its position in the
    // list.
    const int index = okfs->findData(14);
    ASSERT_GE(index, 0);
    okfs->setCurrentIndex(index);
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the test emits it itself. Even then nothing is written yet: the column stays null
    // until accept.
    emit okfs->activated(index);
    EXPECT_TRUE(stored(1, QStringLiteral("OKFS")).isNull());
    dialog->accept();
    EXPECT_EQ(stored(1, QStringLiteral("OKFS")).toLongLong(), 14);
}

TEST_F(RequisitesDialogTest, BranchCommandsOnlyRefuse)
{
    auto dialog = openDialog();
    dialog->selectOrganisation(2);
    dialog->deleteBranchAction()->trigger();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0],
              (platform::Message{QStringLiteral("Сообщение"), QStringLiteral("Запрещено удаление филиала из списка."),
                                 platform::MessageIcon::Warning}));
    // The command must not only show its refusal but also leave all three organisations in the
    // table.
    EXPECT_EQ(folder.open()->scalar(QStringLiteral("SELECT COUNT(*) FROM T_INSTITUTION")).toInt(), 3);

    // A support contact that the settings leave empty is left out with the words that would name it.
    const QString head = QStringLiteral("Запрещено добавление (удаление) филиала(ов).");
    const QString absent = QStringLiteral("\r\nВ случае отсутствия филиала(ов) в списке - ");
    const struct
    {
        const char* phone;
        const char* mail;
        // The rows cover each combination of phone and mail being empty or filled. With both empty
        // the whole second sentence goes; with one, only its own words remain, closed by a full
        // stop.
        QString text;
    } cases[] = {
        {"", "", head},
        {"8 (812) 111-22-33", "help@college.test",
         head + absent +
             QStringLiteral("звонить в ЛУРМА по тел.8 (812) 111-22-33\r\nили отправить письмо на эл.адрес "
                            "help@college.test.")},
        {"8 (812) 111-22-33", "", head + absent + QStringLiteral("звонить в ЛУРМА по тел.8 (812) 111-22-33.")},
        {"", "help@college.test", head + absent + QStringLiteral("отправить письмо на эл.адрес help@college.test.")},
    };
    for (const auto& c : cases) {
        {
            // The inner block destroys the QSettings object, which writes its values to the file,
            // before the command runs. The dialog stays open throughout, so it has to read the
            // contacts anew at each trigger.
            QSettings ini(folder.file(platform::Settings::FileName), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Support/Phone"), QString::fromUtf8(c.phone));
            ini.setValue(QStringLiteral("Support/Mail"), QString::fromUtf8(c.mail));
        }
        dialog->addBranchAction()->trigger();
        // Messages are not cleared between the rounds, so the newest one is compared.
        EXPECT_EQ(messages.messages().last(),
                  (platform::Message{QStringLiteral("Ошибка"), c.text, platform::MessageIcon::Warning}));
    }
}

TEST_F(RequisitesDialogTest, TreeChoosesAnOrganisationAndShowsLinesOnlyForSeveral)
{
    auto dialog = openDialog();
    QTest::mouseClick(dialog->chooserButton(), Qt::LeftButton);
    QTreeWidget* tree = dialog->tree();
    ASSERT_TRUE(tree->isVisible());
    EXPECT_TRUE(tree->rootIsDecorated());
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The head is the only top item and the branches hang below it. The test takes the second
    // branch without assuming which ID that is, and later compares the selection with the ID kept
    // in the item's data.
    QTreeWidgetItem* branch = tree->topLevelItem(0)->child(1);
    ASSERT_NE(branch, nullptr);
    emit tree->itemClicked(branch, 0);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(dialog->selectedOrganisation(), branch->data(0, Qt::UserRole).toLongLong());

    // Rows are removed behind the dialog's back. Opening the tree again must read the
    // organisations afresh, and with one left there are no branch lines to draw.
    folder.open()->exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID <> 1"));
    QTest::mouseClick(dialog->chooserButton(), Qt::LeftButton);
    EXPECT_FALSE(tree->rootIsDecorated());
}

// Turning the wheel over the dialog scrolls it; a drop-down or date under the pointer keeps its value unless the
// clerk has clicked or tabbed into it.
TEST_F(RequisitesDialogTest, WheelScrollsTheDialogAndChangesOnlyTheEditorInUse)
{
    auto dialog = openDialog();
    dialog->resize(700, 400);
    auto* okogu = editorOf<QComboBox>(*dialog, "OKOGU");
    // An item from the middle of the list leaves room both ways; at the end of the list a wheel
    // turn could change nothing even if the drop-down took it.
    okogu->setCurrentIndex(okogu->count() / 2);
    emit okogu->activated(okogu->currentIndex());
    const int chosen = okogu->currentIndex();
    dialog->editor(QStringLiteral("INN"))->setFocus();
    // Marked as coming from the window system, as QTest marks its mouse events: such a turn passes on to the
    // parents when ignored.
    const auto turn = [](QWidget* under, int notches) {
        for (int i = 0; i < notches; ++i) {
            // A vertical delta of -120 is one notch of a usual wheel turned towards the user,
            // which moves a drop-down on to its next item.
            QWheelEvent wheel(QPointF(5, 5), under->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QApplication::sendEvent(under, &wheel);
        }
    };
    // The focus is in INN, so ten notches over the drop-down must leave its choice alone, and
    // accept must then store that very item.
    turn(okogu, 10);
    EXPECT_EQ(okogu->currentIndex(), chosen);
    dialog->accept();
    EXPECT_EQ(stored(1, QStringLiteral("OKOGU")).toLongLong(), okogu->itemData(chosen).toLongLong());

    auto again = openDialog();
    auto* okfs = editorOf<QComboBox>(*again, "OKFS");
    // The opposite case: with the keyboard focus in the drop-down, a single notch has to change
    // it.
    okfs->setFocus();
    const int before = okfs->currentIndex();
    turn(okfs, 1);
    EXPECT_NE(okfs->currentIndex(), before) << "the drop-down with the keyboard takes the wheel";
}

// A date is typed whole and stored as typed; a text that is no date is refused and nothing is written.
TEST_F(RequisitesDialogTest, TypedDateIsStoredWholeAndANonDateIsRefused)
{
    auto dialog = openDialog();
    QWidget* date = dialog->editor(QStringLiteral("Data"));
    struct Case
    {
        const char* keys;
        QVariant stored;
        bool refused;
    };
    // The rows run in order on one record. The two refused texts therefore expect the date left by
    // the second row, 2018-12-07. Eight digits without dots are accepted as a full date, but
    // 5.1.2018 is not, because day and month need two digits.
    const Case cases[] = {
        {"25.12.2018", QStringLiteral("2018-12-25"), false},
        {"07122018", QStringLiteral("2018-12-07"), false},
        {"31.02.2018", QStringLiteral("2018-12-07"), true},
        {"5.1.2018", QStringLiteral("2018-12-07"), true},
    };
    for (const Case& c : cases) {
        messages.clear();
        date->setFocus();
        // Selecting everything first makes the typed text replace the old date instead of being
        // added to it.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, QString::fromLatin1(c.keys));
        dialog->editor(QStringLiteral("Email"))->setFocus();
        // Only the first ten characters, the length of an ISO date, are compared, so a time part
        // after them would not matter.
        EXPECT_EQ(stored(1, QStringLiteral("Data")).toString().left(10), c.stored.toString()) << c.keys;
        EXPECT_EQ(messages.messages().size(), c.refused ? 1 : 0) << c.keys;
    }
    // The recorder was last cleared at the start of the final round, so it still holds the message
    // for 5.1.2018. Should it be empty, value(0) gives a default message and the comparison fails
    // without reading past the end.
    EXPECT_EQ(messages.messages().value(0).text,
              QStringLiteral("Дата составления документа 5.1.2018 не существует.\r\n"
                             "Введите дату полностью в виде ДД.ММ.ГГГГ, например 25.12.2018."));

    // Emptied, the date is no date at all.
    date->setFocus();
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(date, Qt::Key_Delete);
    dialog->editor(QStringLiteral("Email"))->setFocus();
    EXPECT_TRUE(stored(1, QStringLiteral("Data")).isNull());
}

TEST_F(RequisitesDialogTest, EscapeClosesTheTreeAndKeepsTheDialog)
{
    auto dialog = openDialog();
    QTest::mouseClick(dialog->chooserButton(), Qt::LeftButton);
    QTreeWidget* tree = dialog->tree();
    ASSERT_TRUE(tree->isVisible());
    // Down moves the highlight in the tree, and Escape must not turn that into a choice. A QDialog
    // normally closes on Escape, so the key has to be used up by the tree before it reaches the
    // dialog.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->selectedOrganisation(), 1);
}

class RequisitesDialogBranchInstallationTest : public RequisitesDialogTest
{
protected:
    // Passes the other kind of installation to the base fixture; the three organisations are the
    // same.
    RequisitesDialogBranchInstallationTest()
        : RequisitesDialogTest(test::ProgramFolder::Installation::Branch)
    {
    }
};

TEST_F(RequisitesDialogBranchInstallationTest, HidesTheBranchCommands)
{
    auto dialog = openDialog();
    // Both the head and a branch are tried, since in a head installation the visibility of
    // deleting depends on which is chosen. Here neither command may appear for either.
    for (const qlonglong id : {1, 2}) {
        dialog->selectOrganisation(id);
        EXPECT_FALSE(dialog->addBranchAction()->isVisible());
        EXPECT_FALSE(dialog->deleteBranchAction()->isVisible());
    }
}

} // namespace
} // namespace zorv::requisites
