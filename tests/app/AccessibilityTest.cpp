// What a screen reader reads of the windows, through their accessibility interfaces: every object that takes the
// keyboard has a name, a field is labelled by its caption, a cell tells its row, column, state and finding.

#include "app/ui/FolderChooser.h"
#include "app/ui/MainWindow.h"
#include "college/ui/HeadOverviewWindow.h"
#include "control/ui/ProtocolPanel.h"
#include "entry/KeyRules.h"
#include "entry/SectionDataModel.h"
#include "entry/TypedCells.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "help/ui/AboutBox.h"
#include "output/ui/BranchMergeWindow.h"
#include "platform/RecordingMessageService.h"
#include "reports/ui/ReportPreviewDialog.h"
#include "requisites/ui/RequisitesDialog.h"
#include "support/FilledOrganisation.h"
#include "support/ProtocolFindings.h"
#include "support/ShownMainWindow.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;

using zorv::test::TestHead;

namespace {

class Accessibility : public test::ShownMainWindow
{
protected:
    // The database is filled before the window is shown, so the window opens on data that is
    // already there. The 1.5 goes into section 1, row 1, column 3, the cell whose description is
    // read after a control run in ACellTellsItsRowColumnStateAndFinding.
    void SetUp() override
    {
        auto db = folder.open();
        test::insertFilledOrganisation(*db, TestHead, TestHead);
        test::setValue(*db, TestHead, 1, 1, 3, 1.5);
        showWindow({1366, 768});
    }

    // The widgets under `root` that take the keyboard and have no name for a screen reader.
    static std::string unnamedFocusable(QWidget* root)
    {
        // Collects class and object names instead of stopping at the first miss, so that a failed
        // comparison with the empty string lists all the nameless widgets at once.
        QStringList unnamed;
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            // isVisibleTo(root) asks whether the widget would be seen if root were shown, so the
            // check also works on dialogs that these tests never show; isVisible() would be false
            // there and skip all their children. A widget with a focus proxy hands the keyboard
            // on, so it is the proxy that needs the name.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(root) || widget->focusProxy())
                continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            // A widget without an accessibility interface counts as nameless, and so does one
            // whose name is only spaces.
            if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
        }
        return unnamed.join(QStringLiteral(", ")).toStdString();
    }

    // The interface of a grid's cell.
    static QAccessibleInterface* cellOf(entry::SectionGrid* grid, int row, int column)
    {
        // Gives null when the grid has no interface or does not present itself as a table. Callers
        // that use the result without a check rely on the grid being a table and on the row and
        // column lying inside it.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        return table && table->tableInterface() ? table->tableInterface()->cellAt(row, column) : nullptr;
    }
};

} // namespace

TEST_F(Accessibility, EveryObjectThatTakesTheKeyboardHasAName)
{
    // Running the control brings up the protocol panel, so its widgets are among those searched.
    // If the panel stayed hidden, isVisibleTo would leave them out and the check would pass
    // without having looked at them.
    window->commands().controlAction->trigger();
    ASSERT_TRUE(window->protocolPanel()->isVisible());
    window->page(1);
    EXPECT_EQ(unnamedFocusable(window.get()), "");

    requisites::RequisitesDialog requisites(folder.path());
    requisites.load();
    EXPECT_EQ(unnamedFocusable(&requisites), "");
    // A field is labelled by its caption.
    QWidget* inn = requisites.editor(QStringLiteral("INN"));
    ASSERT_NE(inn, nullptr);
    // Each relation is a pair of an interface and the kind of relation, so first.first is the
    // caption that labels the field. Exactly one is expected: with none the field has no caption
    // to be read, with two it is unclear which one names it.
    const auto labels = QAccessible::queryAccessibleInterface(inn)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("ИНН"));

    output::BranchMergeWindow merge(folder.path(), TestHead);
    college::HeadOverviewWindow overview(folder.path(), TestHead);
    help::AboutBox about(folder.path());
    FolderChooser chooser(folder.path(), FolderChooser::Backup, [](const QString&) { return std::nullopt; });
    auto report = test::protocolReportOf(test::plainFindings(3));
    // The report is laid out before it is handed over; after the move the preview owns it and this
    // pointer is empty.
    report->prepare();
    reports::ReportPreviewDialog preview(std::move(report), QStringLiteral("Протокол"), QStringLiteral("p"));
    for (QWidget* dialog : std::initializer_list<QWidget*>{&merge, &overview, &about, &chooser, &preview}) {
        EXPECT_EQ(unnamedFocusable(dialog), "") << dialog->objectName().toStdString();
        // findChildren returns descendants only, so unnamedFocusable says nothing about the dialog
        // itself and its own name is checked here.
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name).isEmpty())
            << dialog->objectName().toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&chooser)->text(QAccessible::Name), QStringLiteral("Выбор папки"));
}

TEST_F(Accessibility, ACellTellsItsRowColumnStateAndFinding)
{
    // The control has to run before the cell is read, because the description is expected to carry
    // the finding on it.
    window->commands().controlAction->trigger();
    auto* page = qobject_cast<entry::SectionPage*>(window->page(0));
    entry::SectionGrid* grid = page->mainGrid();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(grid)->text(QAccessible::Name).startsWith(QStringLiteral("1.1")));
    // The form's row and column numbers are turned into model positions here. A negative position
    // would mean that the form has no such row or column, so the test stops before using one.
    const int row01 = grid->dataModel()->rowOf(1);
    const int column3 = grid->dataModel()->columnOf(3);
    ASSERT_GE(row01, 0);
    ASSERT_GE(column3, 0);

    QAccessibleInterface* cell = cellOf(grid, row01, column3);
    ASSERT_NE(cell, nullptr);
    // The name is just the text shown in the cell; where the cell is and what state it is in
    // belong to the description.
    EXPECT_EQ(cell->text(QAccessible::Name), grid->model()->index(row01, column3).data().toString());
    const QString description = cell->text(QAccessible::Description);
    // The parts are looked for separately, so their order and the text between them are free. The
    // space after "графа 3" matters: without it "графа 30" would match as well.
    for (const QString& part : {QStringLiteral("Строка 01 Основные фонды – всего"), QStringLiteral("графа 3 "),
                                QStringLiteral("по полной учетной стоимости"), QStringLiteral("вводится значение"),
                                QStringLiteral("ошибка контроля: ")})
        EXPECT_TRUE(description.contains(part)) << description.toStdString() << " / " << part.toStdString();

    // The row's own name cell is read-only; the row header is the row's code and name.
    EXPECT_TRUE(cellOf(grid, row01, 0)->text(QAccessible::Description).contains(QStringLiteral("только для чтения")));
    EXPECT_EQ(grid->model()->headerData(row01, Qt::Vertical, Qt::AccessibleTextRole).toString(),
              QStringLiteral("01 Основные фонды – всего (сумма строк 02, 03, 07–09)"));

    // A crossed-out cell says so, wherever the form has one.
    bool crossedOutFound = false;
    // The flag stands in all three loop conditions, so the search ends at the first crossed-out
    // cell and only that one is checked. Tabs that are not section pages are passed over.
    for (int index = 0; index < window->pages()->count() && !crossedOutFound; ++index) {
        auto* section = qobject_cast<entry::SectionPage*>(window->page(index));
        if (!section)
            continue;
        window->pages()->setCurrentIndex(index);
        const QAbstractItemModel* model = section->mainGrid()->model();
        for (int r = 0; r < model->rowCount() && !crossedOutFound; ++r) {
            for (int c = 0; c < model->columnCount() && !crossedOutFound; ++c) {
                if (model->index(r, c).data(entry::CellStateRole).toInt() !=
                    static_cast<int>(entry::CellState::CrossedOut))
                    continue;
                crossedOutFound = true;
                EXPECT_TRUE(cellOf(section->mainGrid(), r, c)
                                ->text(QAccessible::Description)
                                .contains(QStringLiteral("зачеркнута, не заполняется")));
            }
        }
    }
    // Without this the test would pass unnoticed if no page had a crossed-out cell, since the
    // check inside the loops would not have run.
    EXPECT_TRUE(crossedOutFound);
}

// A text refused in a cell is told in a message box, which a screen reader reads as the eye sees it, not in a
// tool tip that neither keeps.
TEST_F(Accessibility, ARefusedTextIsToldInAMessageBox)
{
    // QApplication::focusWidget() is null while no window of the program is active, and the keys
    // below are sent to whatever it returns.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (int index = 0; index < window->pages()->count(); ++index) {
        auto* section = qobject_cast<entry::SectionPage*>(window->page(index));
        if (!section)
            continue;
        window->pages()->setCurrentIndex(index);
        entry::SectionGrid* grid = section->mainGrid();
        const QAbstractItemModel* model = grid->model();
        if (!entry::takesWholeNumbersOnly(section->section(), 1)) // its row 01
            continue;
        // Takes the first editable cell of the top row; cells before it that refuse input, such as
        // the row's name, are stepped over.
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex cell = model->index(0, c);
            if (!(model->flags(cell) & Qt::ItemIsEditable))
                continue;
            grid->setFocus();
            grid->setCurrentIndex(cell);
            // The text typed is 7,5, a number with a fraction, which a cell for whole numbers has
            // to refuse. The focus widget is asked for again at each key because the first one may
            // open an editor that takes the keyboard, and Return must then go to that editor.
            for (const char key : {'7', ',', '5'})
                QTest::keyClick(QApplication::focusWidget(), key);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Also guards the next line: last() must not be called on an empty list.
            ASSERT_FALSE(messages.messages().isEmpty());
            EXPECT_EQ(messages.messages().last().text, entry::messages::WholeNumber);
            // One refused cell is enough. The FAIL below is reached only when no page offers an
            // editable cell in a top row that takes whole numbers only, so the test cannot pass
            // without having typed anything.
            return;
        }
    }
    FAIL() << "no cell takes whole numbers only";
}
