// The undo history of the cell edits behind the window's undo and redo commands, with the restore the window gives
// it recorded: what is stored again, when, and which steps stay.

#include "entry/ui/EditHistory.h"

#include <QAction>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <vector>

using namespace zorv::entry;

namespace {

class EditHistoryTest : public ::testing::Test
{
protected:
    static CellEdit edit(qlonglong organisation, double value)
    {
        return {organisation, 1, 0, {CellChange{1, 3, 0, value, 0}}};
    }

    // What each restore was asked for: the edit's later value and whether its earlier one was to be stored.
    struct Asked
    {
        double value = 0;
        bool before = false;
        bool operator==(const Asked&) const = default;
    };
    std::vector<Asked> asked;
    bool restoreStores = true;
    bool pendingStored = true;

    QObject owner;
    QAction undo;
    QAction redo;
    EditHistory history{&undo, &redo,
                        [this](const CellEdit& step, bool before) {
                            asked.push_back({step.changes.front().after, before});
                            return restoreStores;
                        },
                        [this] { return pendingStored; }, &owner};
};

TEST_F(EditHistoryTest, UndoAndRedoStoreTheEarlierAndLaterValuesWhileTheCommandsAreOffered)
{
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());
    history.record(edit(1, 5));
    history.record(edit(1, 7));
    // The edits had happened: recording stores nothing.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(undo.isEnabled());

    undo.trigger();
    undo.trigger();
    EXPECT_FALSE(undo.isEnabled());
    redo.trigger();
    EXPECT_EQ(asked, (std::vector<Asked>{{7, true}, {5, true}, {5, false}}));
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_TRUE(redo.isEnabled());

    // A cell whose typed text was refused is the newest step not taken: nothing is undone past it.
    pendingStored = false;
    undo.trigger();
    redo.trigger();
    EXPECT_EQ(asked.size(), 3U);
}

TEST_F(EditHistoryTest, AStepThatCannotBeStoredLeavesTheHistory)
{
    history.record(edit(1, 5));
    history.record(edit(1, 7));
    restoreStores = false;
    undo.trigger();
    EXPECT_EQ(history.steps()->count(), 1);
    restoreStores = true;
    undo.trigger();
    EXPECT_EQ(asked, (std::vector<Asked>{{7, true}, {5, true}}));
    EXPECT_FALSE(undo.isEnabled());
}

TEST_F(EditHistoryTest, TheHistoryIsOneOrganisations)
{
    history.record(edit(1, 5));
    history.follow(1);
    EXPECT_EQ(history.steps()->count(), 1);
    // An edit stored as the chooser moves on belongs to the organisation it was typed for.
    history.record(edit(2, 7));
    EXPECT_EQ(history.steps()->count(), 1);
    history.follow(1);
    EXPECT_EQ(history.steps()->count(), 0);
    EXPECT_FALSE(undo.isEnabled());

    history.record(edit(1, 5));
    history.clear();
    EXPECT_EQ(history.steps()->count(), 0);
    history.record(edit(1, 7));
    undo.trigger();
    EXPECT_EQ(asked, (std::vector<Asked>{{7, true}}));
}

} // namespace
