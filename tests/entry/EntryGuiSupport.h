/*
 * Builds the form's pages over the test database and shows them in a tab widget as the active
 * window, so simulated keys reach them. After SetUp, open() brings a section to the front and
 * loads it for an organisation; type() and press() then send keys to the focus widget. Messages
 * raised meanwhile are recorded for comparison.
 */
#pragma once

#include "entry/EntryTestSupport.h"
#include "entry/ui/EntryPage.h"
#include "platform/RecordingMessageService.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorv::test {

// The pages of the form in a page control on screen, as the main window holds them; keys go to whatever
// has the focus, as when a clerk types.
class EntryPages : public ::testing::Test, protected EntryFolder
{
protected:
    void SetUp() override
    {
        pages = entry::buildEntryPages(*db, Form, &tabs);
        for (entry::EntryPage* page : pages)
            tabs.addTab(page, page->caption());
        tabs.resize(1200, 700);
        tabs.show();
        QApplication::setActiveWindow(&tabs);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    }

    template <typename Page> Page* open(int section, qlonglong organisation = Organisation)
    {
        tabs.setCurrentIndex(section - 1);
        // Sections count from 1, pages from 0. An unknown section or a page of another class gives
        // null.
        auto* page = qobject_cast<Page*>(pages.value(section - 1));
        if (page)
            page->load(*db, organisation, Form);
        return page;
    }

    static void type(const QString& keys)
    {
        for (const QChar c : keys) {
            // Asked again for each key, since the first may open an editor that takes the focus.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (c.unicode() < 128)
                QTest::keyClick(focus, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    platform::ScopedRecordingMessages messages;
    QTabWidget tabs;
    QList<entry::EntryPage*> pages;
};

} // namespace zorv::test
