#pragma once

// The main window of a temporary program folder, shown and active as the clerk has it: the fixture of the tests
// that drive it by keys and clicks. A test fills the folder's database first, then shows the window; the
// messages the window shows are recorded.

#include "app/ui/MainWindow.h"
#include "entry/ui/SectionGrid.h"
#include "entry/ui/SectionPage.h"
#include "platform/RecordingMessageService.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

class ShownMainWindow : public ::testing::Test
{
protected:
    // The head organisation TestHead and its branch TestBranch, both filled completely and consistently.
    void fillHeadAndBranch()
    {
        auto db = folder.open();
        insertFilledOrganisation(*db, TestHead, TestHead);
        insertFilledOrganisation(*db, TestBranch, TestHead);
    }
    // Builds the window on the folder, not yet shown.
    void openWindow() { window = std::make_unique<app::MainWindow>(folder.path()); }
    // Builds and shows the window, at the size when one is given, and waits until it takes the keyboard.
    void showWindow(QSize size = {})
    {
        openWindow();
        if (size.isValid())
            window->resize(size);
        window->show();
        waitActive();
    }
    void waitActive() const
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    entry::SectionPage* sectionPage(int page) const { return qobject_cast<entry::SectionPage*>(window->page(page)); }
    // The main grid of the section page at the index, and of the page in view.
    entry::SectionGrid* grid(int page) const { return sectionPage(page)->mainGrid(); }
    entry::SectionGrid* shownGrid() const { return grid(window->pages()->currentIndex()); }

    // GRn of the row (ID_ROW) of a section as stored, of the organisation or of the one current in the window.
    double stored(int section, int row, int column, qlonglong organisation) const
    {
        return folder.open()
            ->scalar(
                QStringLiteral("SELECT GR%1 FROM T_DATA WHERE ID = ? AND ID_SECTION = ? AND ID_ROW = ?").arg(column),
                {organisation, section, row})
            .toDouble();
    }
    double stored(int section, int row, int column) const
    {
        return stored(section, row, column, window->currentOrganisation()->id);
    }

    // Keys to the widget that has the keyboard.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, key, modifiers);
        }
    }
    static void type(const char* keys)
    {
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
    }
    static void typeAndEnter(const char* keys)
    {
        type(keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    }

    platform::ScopedRecordingMessages messages;
    ProgramFolder folder;
    std::unique_ptr<app::MainWindow> window;
};

} // namespace zorv::test
