// The buildings page and the building-kind classifier driven like a user.

#include "entry/ui/BuildingsPage.h"
#include "entry/BuildingModel.h"
#include "entry/ClassifierModel.h"
#include "entry/EntryGuiSupport.h"
#include "entry/ui/BuildingKindDialog.h"
#include "entry/ui/CellDelegate.h"
#include "entry/ui/GridView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <functional>

using namespace zorv;
using namespace zorv::entry;

namespace {

// The tests compare whole messages, so a changed caption, wording or icon on the page fails them
// just as a missing question does.
const platform::Message DeleteQuestion{platform::captions::Notice, QStringLiteral("Удалить запись?"),
                                       platform::MessageIcon::Information};
// The year rule in words: 0, or 1700 to 2018 with both ends included. The wording is spelled out
// here, so a change of the text shown to the user is noticed.
const platform::Message BadYear{platform::captions::Notice,
                                QStringLiteral("Некорректное значение. Год: 0 или от 1700 до 2018"),
                                platform::MessageIcon::Error};

// Fixture for the buildings page, which is section 2 of the form. The tests work the page through
// clicks and keys, then check both the grid's model and the rows of T_DATA behind it.
class BuildingsPages : public test::EntryPages
{
protected:
    // Loads the page that SetUp already built, so a second call in one test reloads the same
    // widget for another organisation. The result is null when the page at that position is of
    // another class.
    BuildingsPage* openBuildings(qlonglong organisation = Organisation) { return open<BuildingsPage>(2, organisation); }

    // Clicks "Добавить" and, once the classifier is shown, works in it; the classifier is closed at the end.
    static void inClassifier(BuildingsPage* page, const std::function<void(BuildingKindDialog*)>& work)
    {
        bool opened = false;
        // The dialog is modal, so the click further down does not return until it closes. The work
        // is therefore queued beforehand and runs from the dialog's own event loop.
        QTimer::singleShot(0, page, [&] {
            auto* classifier = qobject_cast<BuildingKindDialog*>(QApplication::activeModalWidget());
            if (!classifier)
                return;
            // Set only once the dialog is really there. Without this flag a classifier that did
            // not appear would skip every check in the work and the test would still pass.
            opened = true;
            // Keys reach the dialog's widgets only while its window is active, so the work waits
            // for that.
            QApplication::setActiveWindow(classifier);
            EXPECT_TRUE(QTest::qWaitForWindowActive(classifier));
            work(classifier);
            // The work may have closed the classifier itself, as the test with no kinds left does.
            // If it is still open it must be closed here, or the click that opened it would not
            // return.
            if (classifier->isVisible())
                QTest::mouseClick(classifier->findChild<QPushButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
        });
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("addBuildingButton")), Qt::LeftButton);
        EXPECT_TRUE(opened);
    }

    // Makes the kind current without adding it; the caller then presses the button or Enter. A
    // failed assertion leaves only this helper, and the calling test goes on.
    static void choose(BuildingKindDialog* classifier, const QString& kind)
    {
        // findName looks for a part of the name from the given row down and returns -1 when
        // nothing matches, so the assertion guards the index built from it.
        const int row = classifier->kinds()->findName(kind, 0);
        ASSERT_GE(row, 0) << kind.toStdString();
        classifier->grid()->setCurrentIndex(classifier->kinds()->index(row, ClassifierModel::Name));
    }

    // Gives the display texts of any column from top to bottom. The tests use it for the row
    // number column as well as for the names.
    static QStringList kindNames(const QAbstractItemModel* model, int column)
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, column).data().toString();
        return names;
    }

    // Reads the kinds from the database, not from the model, so it proves what was stored. Row 1
    // holds the teaching buildings and row 2 the dormitories; ordering by kind makes the list
    // comparable whatever order they were added in.
    QStringList storedKinds(int row, qlonglong organisation = Organisation) const
    {
        QStringList kinds;
        data::Statement query = db->prepare(QStringLiteral("SELECT Dic_Val FROM T_DATA WHERE ID = ? AND ID_FORM = 447 "
                                                           "AND ID_SECTION = 2 AND ID_ROW = ? ORDER BY Dic_Val"));
        // The values follow the order of the question marks in the statement: first the
        // organisation, then the row.
        query.bindAll({organisation, row});
        while (query.next())
            kinds << query.value(0).toString();
        return kinds;
    }

    // Puts a building straight into the table, past the page and its model. Call it before
    // openBuildings, as the page shows what it read when it was loaded.
    void addBuilding(int row, int kind, qlonglong organisation = Organisation) const
    {
        db->exec(
            QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) VALUES (?, 447, 2, ?, ?)"),
            {organisation, row, kind});
    }
};

} // namespace

// Goes through the three ways to add a kind: the button and Enter on the first tab, a double click
// on the second. The classifier must stay open between additions.
TEST_F(BuildingsPages, AddingFromEachTabThroughTheClassifier)
{
    BuildingsPage* page = openBuildings();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->caption(), QStringLiteral("Раздел 1.2"));
    EXPECT_EQ(page->tabs()->tabText(0), QStringLiteral("Учебно-лабораторные здания (корпуса) (стр. 01)"));
    EXPECT_EQ(page->tabs()->tabText(1), QStringLiteral("Общежития (стр. 02)"));

    inClassifier(page, [&](BuildingKindDialog* classifier) {
        EXPECT_EQ(classifier->windowTitle(), QStringLiteral("Учебно-лабораторные здания (корпуса)"));
        // With no building stored yet, the whole dictionary of 16 kinds is on offer.
        EXPECT_EQ(classifier->kinds()->rowCount(), 16);
        choose(classifier, QStringLiteral("Учебный корпус"));
        QTest::mouseClick(classifier->findChild<QPushButton*>(QStringLiteral("addButton")), Qt::LeftButton);
        // The grid shows the building at once; the classifier stays open with a fresh list.
        EXPECT_EQ(kindNames(page->buildings(), BuildingModel::Bilding), QStringList{QStringLiteral("Учебный корпус")});
        EXPECT_TRUE(classifier->isVisible());
        // A kind already added is not offered again: 16 less the one just added leaves 15.
        EXPECT_EQ(classifier->kinds()->rowCount(), 15);
        // Enter adds the current kind as well.
        choose(classifier, QStringLiteral("Спортивный зал"));
        QTest::keyClick(classifier->grid(), Qt::Key_Enter);
    });
    // Both buildings lie under the same row number 1 and are told apart by their kind, here 1 and
    // 8.
    EXPECT_EQ(storedKinds(1), (QStringList{QStringLiteral("1"), QStringLiteral("8")}));
    EXPECT_EQ(page->buildings()->rowCount(), 2);

    // The page has one buildings model that follows the current tab, so the two teaching buildings
    // disappear from it here and are back after the return to tab 0.
    page->tabs()->setCurrentIndex(1);
    EXPECT_EQ(page->buildings()->rowCount(), 0);
    inClassifier(page, [&](BuildingKindDialog* classifier) {
        EXPECT_EQ(classifier->windowTitle(), QStringLiteral("Общежития"));
        EXPECT_EQ(classifier->grid()->model()->headerData(ClassifierModel::Name, Qt::Horizontal).toString(),
                  QStringLiteral("Общежития"));
        const int row = classifier->kinds()->findName(QStringLiteral("Общежитие секционного типа"), 0);
        // visualRect answers in viewport coordinates, so the clicks go to the viewport and not to
        // the grid itself.
        const QRect cell = classifier->grid()->visualRect(classifier->kinds()->index(row, ClassifierModel::Name));
        // The single click makes the kind current, then the double click adds it.
        QTest::mouseClick(classifier->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(classifier->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    });
    // The tab decides the row number: the same classifier stores under row 2 when it is opened
    // from the dormitories.
    EXPECT_EQ(storedKinds(2), QStringList{QStringLiteral("15")});
    EXPECT_EQ(kindNames(page->buildings(), BuildingModel::IdRow), QStringList{QStringLiteral("02")});
    // The dormitories' column 8 offers their own Wi-Fi codes.
    ASSERT_EQ(page->buildings()->rowCount(), 1);
    EXPECT_EQ(page->buildings()->codesOf(page->buildings()->index(0, BuildingModel::Gr8))->size(), 3);

    page->tabs()->setCurrentIndex(0);
    EXPECT_EQ(kindNames(page->buildings(), BuildingModel::Bilding),
              (QStringList{QStringLiteral("Учебный корпус"), QStringLiteral("Спортивный зал")}));
}

TEST_F(BuildingsPages, AnEmptyClassifierClosesOnAdd)
{
    // The classifier leaves out the kinds stored for its row, so storing 1 to 16 leaves nothing to
    // offer.
    for (int kind = 1; kind <= 16; ++kind)
        addBuilding(1, kind);
    BuildingsPage* page = openBuildings();
    inClassifier(page, [&](BuildingKindDialog* classifier) {
        EXPECT_EQ(classifier->kinds()->rowCount(), 0);
        QTest::mouseClick(classifier->findChild<QPushButton*>(QStringLiteral("addButton")), Qt::LeftButton);
        // Adding with no current kind closes the dialog quietly: no message is recorded and no
        // building is added.
        EXPECT_FALSE(classifier->isVisible());
    });
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(BuildingsPages, ClassifierSortsOnTitleClicksAndFindsWithCtrlF)
{
    BuildingsPage* page = openBuildings();
    inClassifier(page, [&](BuildingKindDialog* classifier) {
        QHeaderView* header = classifier->grid()->horizontalHeader();
        // The point lies 10 pixels inside the section, away from its border, where a press would
        // start resizing the column instead of sorting it.
        const QPoint title(header->sectionViewportPosition(ClassifierModel::Name) + 10, header->height() / 2);
        // The first click brings the alphabetically last name to the top, the second one the first
        // name.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, title);
        EXPECT_EQ(classifier->kinds()->index(0, ClassifierModel::Name).data().toString(),
                  QStringLiteral("Учебный корпус"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, title);
        EXPECT_EQ(classifier->kinds()->index(0, ClassifierModel::Name).data().toString(),
                  QStringLiteral("Административный корпус"));

        // Ctrl+F is sent to the grid, and the find field must then take the focus by itself,
        // because type() sends its keys to whatever widget has it.
        classifier->grid()->setFocus();
        QTest::keyClick(classifier->grid(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(classifier->findEdit()->isVisible());
        EXPECT_TRUE(classifier->findEdit()->hasFocus());
        type(QStringLiteral("бассейн"));
        // The text is found inside the name and without regard to case, and the grid's current
        // cell moves to the match while typing.
        EXPECT_EQ(classifier->grid()->currentIndex().data().toString(), QStringLiteral("Плавательный бассейн"));
        // Escape must be used up by the find field. If it went on to the dialog, it would close
        // the classifier, as it does in any QDialog.
        press(Qt::Key_Escape);
        EXPECT_FALSE(classifier->findEdit()->isVisible());
        EXPECT_TRUE(classifier->isVisible());
    });
}

TEST_F(BuildingsPages, DeletingAsksFirst)
{
    addBuilding(1, 3);
    addBuilding(1, 9);
    BuildingsPage* page = openBuildings();
    QPushButton* remove = page->findChild<QPushButton*>(QStringLiteral("deleteBuildingButton"));
    // Rows are ordered by kind, so row 1 is the building of kind 9, and that one must go while
    // kind 3 stays.
    page->grid(0)->setCurrentIndex(page->buildings()->index(1, BuildingModel::Gr3));

    // The recording service answers the next question with this value, so No is tried first and
    // must leave both buildings stored.
    messages.setNextAnswer(false);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(messages.questions(), QList<platform::Message>{DeleteQuestion});
    // No is the default answer, so an Enter pressed without reading keeps the building.
    EXPECT_EQ(messages.defaultAnswers(), QList<platform::DefaultAnswer>{platform::DefaultAnswer::No});
    EXPECT_EQ(storedKinds(1), (QStringList{QStringLiteral("3"), QStringLiteral("9")}));

    messages.setNextAnswer(true);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(storedKinds(1), QStringList{QStringLiteral("3")});
    EXPECT_EQ(page->buildings()->rowCount(), 1);

    // With no building shown, nothing happens after the confirmation.
    page->tabs()->setCurrentIndex(1);
    // The answer is yes again, so it is the empty tab and not a refusal that leaves kind 3 stored.
    messages.setNextAnswer(true);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(storedKinds(1), QStringList{QStringLiteral("3")});
}

// After "Добавить" the keyboard is on the new building's first value cell, after a deletion on the neighbour's:
// the digits typed next land there, never on the button or on another building.
TEST_F(BuildingsPages, TheKeyboardGoesToTheBuildingAddedOrLeft)
{
    // Kind 9 is there first, so the added kind 1 goes in above it. A cursor left on the old
    // building would then show up as a wrong cell.
    addBuilding(1, 9);
    BuildingsPage* page = openBuildings();
    inClassifier(page, [&](BuildingKindDialog* classifier) {
        choose(classifier, QStringLiteral("Учебный корпус"));
        QTest::keyClick(classifier->grid(), Qt::Key_Enter);
    });
    GridView* grid = page->grid(0);
    const int added = page->buildings()->rowOfBuilding(QStringLiteral("Учебный корпус"));
    ASSERT_GE(added, 0);
    // The classifier had been the active window; the page's window must be active again before a
    // focus widget can be expected in it.
    QApplication::setActiveWindow(&tabs);
    // The focus may arrive only after further events, so the check is repeated for a while.
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex(), page->buildings()->index(added, BuildingModel::Gr3));
    type(QStringLiteral("2"));
    auto* combo = qobject_cast<QComboBox*>(grid->cellDelegate()->openEditor());
    ASSERT_NE(combo, nullptr);
    // Typing the digit opens the list with its code chosen, and Enter goes to the popup's view,
    // which must be visible first.
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    // Looks the building up by kind, as both share row number 1. The typed 2 must be found with
    // kind 1 and not with kind 9.
    const auto gr3Of = [&](int kind) {
        return db
            ->scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID = ? AND ID_SECTION = 2 AND Dic_Val = ?"),
                     {Organisation, kind})
            .toDouble();
    };
    EXPECT_EQ(gr3Of(1), 2);
    EXPECT_EQ(gr3Of(9), 0);

    messages.setNextAnswer(true);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("deleteBuildingButton")), Qt::LeftButton);
    // The deleted building was the current one, kind 1 in row 0, so kind 9 moves up to row 0 and
    // takes the cursor.
    ASSERT_EQ(page->buildings()->rowCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex(), page->buildings()->index(0, BuildingModel::Gr3));
}

TEST_F(BuildingsPages, YearsOutsideTheRuleAreRefusedAndTheCellStaysInEditing)
{
    addBuilding(1, 2);
    BuildingsPage* page = openBuildings();
    GridView* grid = page->grid(0);
    // The cases sit on the edges of the rule: 1699 and 2019 are refused, 1700 and 2018 taken. 5
    // shows that only 0 is allowed below the range. In "1-9e90" the sign and the letter are
    // dropped and 1990 remains.
    const struct
    {
        int column;
        const char* keys;
        bool accepted;
    } cases[] = {
        {BuildingModel::Gr6, "1699", false}, {BuildingModel::Gr6, "2019", false},  {BuildingModel::Gr7, "5", false},
        {BuildingModel::Gr6, "1700", true},  {BuildingModel::Gr6, "2018", true},   {BuildingModel::Gr7, "0", true},
        {BuildingModel::Gr7, "1990", true},  {BuildingModel::Gr7, "1-9e90", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Both years start from values that no case types, so a write and a missing write can be
        // told apart afterwards. The page is loaded again because this update goes past its model.
        db->exec(QStringLiteral("UPDATE T_DATA SET GR6 = 1950, GR7 = 1960 WHERE ID = ? AND ID_SECTION = 2"),
                 {Organisation});
        page->load(*db, Organisation, Form);
        messages.clear();
        grid->setFocus();
        grid->setCurrentIndex(page->buildings()->index(0, c.column));
        type(QString::fromLatin1(c.keys));
        press(Qt::Key_Enter);
        // Turns the model column into the number of the GR column, which starts from 3: Gr3 gives
        // 3, Gr6 gives 6 and Gr7 gives 7.
        const double stored = value(2, 1, c.column - BuildingModel::Gr3 + 3);
        if (c.accepted) {
            EXPECT_TRUE(messages.messages().isEmpty());
            EXPECT_EQ(grid->cellDelegate()->openEditor(), nullptr);
            EXPECT_NE(stored, c.column == BuildingModel::Gr6 ? 1950 : 1960);
        } else {
            EXPECT_EQ(messages.messages(), QList<platform::Message>{BadYear});
            // A refused year leaves the editor open and the stored year as it was.
            EXPECT_NE(grid->cellDelegate()->openEditor(), nullptr);
            EXPECT_EQ(stored, c.column == BuildingModel::Gr6 ? 1950 : 1960);
            // Escape drops the refused text, so the next case starts without an open editor.
            press(Qt::Key_Escape);
        }
    }
    // Signs and letters never reach a year: "1-9e90" typed 1990.
    EXPECT_EQ(value(2, 1, 7), 1990);
}

// A refused year stays in the cell selected: the digits typed next replace it, not extend it.
TEST_F(BuildingsPages, RefusedYearIsReplacedByTheNextTyping)
{
    addBuilding(1, 2);
    BuildingsPage* page = openBuildings();
    GridView* grid = page->grid(0);
    grid->setFocus();
    grid->setCurrentIndex(page->buildings()->index(0, BuildingModel::Gr6));
    type(QStringLiteral("1699"));
    press(Qt::Key_Enter);
    EXPECT_EQ(messages.messages(), QList<platform::Message>{BadYear});
    auto* editor = qobject_cast<QLineEdit*>(grid->cellDelegate()->openEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("1699"));
    type(QStringLiteral("1985"));
    press(Qt::Key_Enter);
    EXPECT_EQ(value(2, 1, 6), 1985);
    // Only the first year raised a message; had 1985 been appended to 1699, a second refusal would
    // be recorded.
    EXPECT_EQ(messages.messages().size(), 1);
}

TEST_F(BuildingsPages, CommitEditPostsTheOpenYear)
{
    addBuilding(1, 2);
    BuildingsPage* page = openBuildings();
    GridView* grid = page->grid(0);
    grid->setFocus();
    grid->setCurrentIndex(page->buildings()->index(0, BuildingModel::Gr6));
    type(QStringLiteral("1990"));
    // Stores the typed year without Enter. The result tells the caller whether the edit went
    // through, and false means that the editor is still open.
    EXPECT_TRUE(page->commitEdit());
    EXPECT_EQ(value(2, 1, 6), 1990);

    // The cursor stayed on the year after the commit, so typing opens the same cell again.
    type(QStringLiteral("3000"));
    EXPECT_FALSE(page->commitEdit());
    EXPECT_EQ(messages.messages(), QList<platform::Message>{BadYear});
    EXPECT_NE(grid->cellDelegate()->openEditor(), nullptr);
    EXPECT_EQ(value(2, 1, 6), 1990);
}

TEST_F(BuildingsPages, CodesAreChosenFromTheirLists)
{
    addBuilding(1, 2);
    BuildingsPage* page = openBuildings();
    GridView* grid = page->grid(0);
    grid->setFocus();
    grid->setCurrentIndex(page->buildings()->index(0, BuildingModel::Gr4));
    type(QStringLiteral("2"));
    auto* combo = qobject_cast<QComboBox*>(grid->cellDelegate()->openEditor());
    ASSERT_NE(combo, nullptr);
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Enter);
    EXPECT_EQ(value(2, 1, 4), 2);
    // The table holds the bare code 2, while the grid shows the text of the list for it.
    EXPECT_EQ(page->buildings()->index(0, BuildingModel::Gr4).data().toString(), QStringLiteral("нет - 2"));
}

TEST_F(BuildingsPages, EachOrganisationSeesItsOwnBuildings)
{
    addBuilding(1, 4);
    addBuilding(1, 6, OtherOrganisation);
    addBuilding(1, 7, OtherOrganisation);
    // The same page is loaded three times. The counts 1 and 2 and the name of kind 4 at the end
    // show that each load replaces the rows of the one before.
    BuildingsPage* page = openBuildings();
    EXPECT_EQ(page->buildings()->rowCount(), 1);
    page = openBuildings(OtherOrganisation);
    EXPECT_EQ(page->buildings()->rowCount(), 2);
    page = openBuildings();
    EXPECT_EQ(kindNames(page->buildings(), BuildingModel::Bilding),
              QStringList{QStringLiteral("Учебно-производственные мастерские")});
}

// Without a mouse: Insert opens the classifier from the grid, Ctrl+Delete deletes the current building after the
// question, and Tab reaches both buttons, whose tool tips name the keys.
TEST_F(BuildingsPages, InsertAddsAndCtrlDeleteDeletesFromTheGrid)
{
    addBuilding(1, 3);
    addBuilding(1, 9);
    BuildingsPage* page = openBuildings();
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    GridView* grid = page->grid(0);
    grid->setFocus();
    // Rows are in order of kind, so the keys act on kind 9 and kind 3 remains.
    grid->setCurrentIndex(page->buildings()->index(1, BuildingModel::Gr3));

    messages.setNextAnswer(true);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.questions(), QList<platform::Message>{DeleteQuestion});
    EXPECT_EQ(storedKinds(1), QStringList{QStringLiteral("3")});

    bool opened = false;
    // inClassifier would press the button, and here the key itself must open the dialog. The
    // queued call closes it at once, as the key press does not return while it is open.
    QTimer::singleShot(0, page, [&] {
        if (auto* classifier = qobject_cast<BuildingKindDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            classifier->reject();
        }
    });
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_TRUE(opened);

    auto* add = page->findChild<QPushButton*>(QStringLiteral("addBuildingButton"));
    auto* remove = page->findChild<QPushButton*>(QStringLiteral("deleteBuildingButton"));
    // Tab focus is one bit of the policy, so a button that also takes the focus by a click passes
    // too.
    for (QPushButton* button : {add, remove})
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->text().toStdString();
    EXPECT_EQ(add->toolTip(), QStringLiteral("Добавить (Ins)"));
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Удалить (Ctrl+Del)"));
}
