// The road the program exists for: a branch installation starts, types its figures and writes its branch data
// file; the head merges it as the branch its clerk chooses and writes the output file, which passes the check.

#include "app/AddBranch.h"
#include "college/HeadOverview.h"
#include "data/FilledRows.h"
#include "output/ui/BranchMergeWindow.h"
#include "platform/RecordingMessageService.h"
#include "support/MergeFixture.h"
#include "support/Zorvctl.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::output;
using namespace zorv::test;

namespace {

const QString OwnName = QStringLiteral("Филиал № 3 «Ковровский»");
constexpr qlonglong Chosen = 1003;

// The requisites the head keeps of a branch and the file never carries.
QStringList codesOf(data::Connection& db, qlonglong id)
{
    return tableDump(db, QStringLiteral("SELECT INN, KPP, OKPO, OGRN, TER, Leader_Fio FROM T_INSTITUTION WHERE ID = ?"),
                     {id});
}

class BranchToHead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The branch's first start: the name typed into the branch creation dialog, then the figures.
        ASSERT_FALSE(app::createOwnBranch(branch.path(), OwnName).has_value());
        writeRows(*branch.open(), app::OwnBranchId, consistentForm());
        const ZorvctlResult written =
            runZorvctl(branch.path(), {QStringLiteral("branch-file"), QStringLiteral("999000"), outbox.path()});
        ASSERT_EQ(written.status, 0) << written.err.toStdString();
        file = written.out.trimmed();

        // The head and its three branches from the organisation list, with their requisites and figures.
        const auto db = head.open();
        insertFilledOrganisation(*db, HeadId, HeadId);
        for (const qlonglong id : {1002, 1003, 1004}) {
            insertFilledOrganisation(*db, id, HeadId);
            db->exec(QStringLiteral("UPDATE T_INSTITUTION SET NAME = ?, KPP = ?, Leader_Fio = ? WHERE ID = ?"),
                     {QStringLiteral("Филиал № %1").arg(id - 1001), QStringLiteral("43910100%1").arg(id - 1000),
                      QStringLiteral("Руководитель %1").arg(id), id});
        }
        headCodes = codesOf(*db, Chosen);
        others = tableDump(*db, QStringLiteral("SELECT * FROM T_DATA WHERE ID <> ? ORDER BY 1, 2, 3, 4, 5"), {Chosen});
    }

    // The chosen branch holds the branch's figures and name, keeps the head's codes, and the output file of
    // the head passes the check.
    void expectMergedAndOutputSound()
    {
        const auto db = head.open();
        EXPECT_EQ(tableDump(*db, QStringLiteral("SELECT NAME, PARENT_ID FROM T_INSTITUTION WHERE ID = ?"), {Chosen}),
                  QStringList{OwnName + QStringLiteral("\t1001")});
        EXPECT_EQ(codesOf(*db, Chosen), headCodes);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION WHERE ID = 999000")).toInt(), 0);
        EXPECT_EQ(storedAmount(*db, Chosen), storedAmount(*branch.open(), app::OwnBranchId));
        EXPECT_EQ(tableDump(*db, QStringLiteral("SELECT * FROM T_DATA WHERE ID <> ? ORDER BY 1, 2, 3, 4, 5"), {Chosen}),
                  others);

        QTemporaryDir sent;
        const ZorvctlResult output =
            runZorvctl(head.path(), {QStringLiteral("output"), QStringLiteral("1001"), sent.path()});
        ASSERT_EQ(output.status, 0) << output.err.toStdString() << output.out.toStdString();
        const QString outputFile = output.out.trimmed().split(QLatin1Char('\n')).last();
        const ZorvctlResult check = runZorvctl(head.path(), {QStringLiteral("check"), outputFile});
        EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
    }

    ProgramFolder branch{ProgramFolder::Installation::Branch};
    ProgramFolder head;
    QTemporaryDir outbox;
    QString file;
    QStringList headCodes;
    QStringList others;
};

TEST_F(BranchToHead, ClerkChoosesTheBranchInTheMergeWindow)
{
    platform::ScopedRecordingMessages messages;
    BranchMergeWindow window(head.path(), HeadId);
    window.show();
    messages.setNextFileName(file);
    QTest::mouseClick(window.toolBar()->widgetForAction(window.selectFileAction()), Qt::LeftButton);
    EXPECT_TRUE(messages.messages().isEmpty());

    // No branch of the head bears the file's ID, codes or name: the clerk is asked, nothing preselected.
    ASSERT_TRUE(window.choicePanel()->isVisible());
    EXPECT_FALSE(window.loadDataAction()->isEnabled());
    QComboBox* choice = window.branchChoice();
    ASSERT_EQ(choice->count(), 4);
    EXPECT_EQ(choice->currentText(), QStringLiteral("— филиал не выбран —"));
    EXPECT_EQ(choice->itemText(2), QStringLiteral("Филиал № 2 (ID 1003, ИНН 4391500084, КПП 439101003)"));

    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Down);
    QTest::keyClick(choice, Qt::Key_Down);
    ASSERT_EQ(window.merge().chosenBranch(), Chosen);
    EXPECT_TRUE(window.loadDataAction()->isEnabled());

    // Only the name differs: the file leaves the codes empty, so the head's stay.
    ASSERT_TRUE(window.changesPanel()->isVisible());
    const QTableWidget* changes = window.changes();
    ASSERT_EQ(changes->rowCount(), 1);
    EXPECT_EQ(changes->item(0, 0)->text(), QStringLiteral("Наименование образовательной организации"));
    EXPECT_EQ(changes->item(0, 1)->text(), QStringLiteral("Филиал № 2"));
    EXPECT_EQ(changes->item(0, 2)->text(), OwnName);

    messages.setNextAnswer(true);
    QTest::mouseClick(window.toolBar()->widgetForAction(window.loadDataAction()), Qt::LeftButton);
    ASSERT_EQ(messages.questions().size(), 1);
    // The sections are counted as the overview counts them.
    const college::OverviewLine line = college::headOverview(*head.open(), HeadId).value(2);
    ASSERT_EQ(line.id, Chosen);
    const QString question = messages.questions()[0].text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("В БД уже есть данные по: Филиал № 2 (ID 1003): ")))
        << question.toStdString();
    EXPECT_EQ(question.count(QStringLiteral("разделов: %1 из %2").arg(line.filledSections).arg(line.requiredSections)),
              2)
        << question.toStdString();
    EXPECT_EQ(messages.messages().last().text, OwnName + QStringLiteral(" заменен в БД"));
    EXPECT_TRUE(window.changesPanel()->isVisible());
    EXPECT_EQ(window.changes()->isVisible(), false) << "nothing left to change";
    window.close();
    expectMergedAndOutputSound();
}

TEST_F(BranchToHead, CommandLineMergesTheBranchNamedOrRefusesWithTheList)
{
    const auto merge = [this](QStringList more = {}) {
        return runZorvctl(head.path(), QStringList{QStringLiteral("merge"), QStringLiteral("1001"), file} + more);
    };
    const QStringList before = databaseDump(*head.open());
    const ZorvctlResult unmatched = merge();
    EXPECT_EQ(unmatched.status, 1);
    EXPECT_TRUE(unmatched.err.contains(QStringLiteral("--branch ID")));
    EXPECT_TRUE(unmatched.err.contains(QStringLiteral("\n1003\tФилиал № 2\t4391500084\t439101003\n")))
        << unmatched.err.toStdString();
    EXPECT_EQ(merge({QStringLiteral("--branch"), QStringLiteral("1001")}).status, 1) << "the head is no branch";
    EXPECT_EQ(databaseDump(*head.open()), before);

    const ZorvctlResult merged = merge({QStringLiteral("--branch"), QStringLiteral("1003")});
    ASSERT_EQ(merged.status, 0) << merged.err.toStdString();
    EXPECT_TRUE(merged.out.contains(QStringLiteral("Наименование образовательной организации: Филиал № 2 -> ") +
                                    OwnName + QLatin1Char('\n')))
        << merged.out.toStdString();
    expectMergedAndOutputSound();

    // Once the branch's codes are in its file, the branch of those codes is taken without asking.
    runZorvctl(branch.path(), {QStringLiteral("org"), QStringLiteral("999000"), QStringLiteral("INN=4391500084"),
                               QStringLiteral("KPP=439101004")});
    QFile::remove(file);
    ASSERT_EQ(
        runZorvctl(branch.path(), {QStringLiteral("branch-file"), QStringLiteral("999000"), outbox.path()}).status, 0);
    const ZorvctlResult byCodes = merge();
    EXPECT_EQ(byCodes.status, 0) << byCodes.err.toStdString();
    EXPECT_TRUE(byCodes.out.contains(QStringLiteral("(ID 1004)"))) << byCodes.out.toStdString();
}

} // namespace
