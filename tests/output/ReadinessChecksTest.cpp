// The readiness checks before the output file and the branch data file, with the real control.

#include "output/ReadinessChecks.h"
#include "control/ProtocolTable.h"
#include "support/FilledOrganisation.h"
#include "support/OutputFixture.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::test;
using output::checkBranchDataFileReadiness;
using output::checkOutputFileReadiness;
using output::ProtocolView;

namespace {

// Exercises the two readiness checks against a real database and compares both the answer and what
// is left in the protocol table T_ERROR. A test fills organisations and report rows, calls the
// check for the head or for a branch, matches the whole refusal message, then reads the protocol
// back. The protocol shows how far a call came: a refusal for absent or forbidden data leaves the
// planted row alone, while a call that reaches the control replaces it with that run's findings.
// Steps within a test build on each other, because the database is kept between calls.
constexpr qlonglong Head = 1001;
constexpr qlonglong Branch = 1002;

class Readiness : public ::testing::Test
{
protected:
    // ASSERT_TRUE leaves only this helper, not the calling test. It has to stand before the
    // dereference, since an empty optional may not be read. Title and icon are compared along with
    // the text.
    void expectRefusal(const output::Readiness& result, const QString& text)
    {
        EXPECT_FALSE(result.passed);
        ASSERT_TRUE(result.refusal.has_value());
        EXPECT_EQ(*result.refusal,
                  (platform::Message{QStringLiteral("Сообщение"), text, platform::MessageIcon::Warning}));
    }

    std::vector<control::ProtocolRow> protocol() { return control::ProtocolTable::read(*db); }

    // A protocol row left by an earlier control run.
    void leaveEarlierFinding()
    {
        // The row's ID is 1, which no organisation in these tests has, so it cannot be mistaken
        // for a finding on 1001 to 1003.
        db->exec(QStringLiteral(
            "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (1, 447, 1, 1, 'a', 'b')"));
    }

    // Declared before db so that it is destroyed after it: the connection closes before the folder
    // goes away.
    ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

} // namespace

TEST_F(Readiness, NoOrganisationWithDataLeavesTheProtocolAsItWas)
{
    insertOrganisation(*db, Head, Head);
    // The row exists, but 5 and -5 add up to zero, and the expected refusal treats the
    // organisation as one without data.
    putRow(*db, Head, 1, 1, 0, {5, -5});
    leaveEarlierFinding();
    expectRefusal(checkOutputFileReadiness(*db, Head),
                  QStringLiteral("Выходной файл не формируется.\n\rОтсутствуют данные по головной образовательной "
                                 "организации и/или филиалу(-ам)."));
    EXPECT_EQ(protocol().size(), 1u);
}

TEST_F(Readiness, HeadWithoutDataIsRefusedUnlessOfHigherEducation)
{
    insertOrganisation(*db, Head, Head);
    // With a filled branch the refusal speaks of the head alone; in the test above, where nobody
    // had data, it named the head and/or the branches.
    insertFilledOrganisation(*db, Branch, Head);
    expectRefusal(
        checkOutputFileReadiness(*db, Head),
        QStringLiteral("Выходной файл не формируется.\n\rОтсутствуют данные по головной образовательной организации."));

    // The organisation type alone turns the refusal into a pass; the head still has no data, which
    // the result reports through headWithoutData.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET ORG_TYPE = 'ВПО' WHERE ID = ?"), {Head});
    leaveEarlierFinding();
    const output::Readiness result = checkOutputFileReadiness(*db, Head);
    EXPECT_TRUE(result.passed);
    EXPECT_FALSE(result.refusal.has_value());
    EXPECT_TRUE(result.headWithoutData);
    // The planted row is gone because this call got as far as the control, which found nothing to
    // put in its place.
    EXPECT_TRUE(protocol().empty());
}

TEST_F(Readiness, HeadMustFillEverySectionOfTheReport)
{
    insertFilledOrganisation(*db, Head, Head);
    // Section IDs 6 and 9 are the ones the message prints as 2.1 and 2.4.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ? AND ID_SECTION IN (6, 9)"), {Head});
    putRow(*db, Head, 9, 1, 0, {0}); // a row that is not filled does not count
    leaveEarlierFinding();
    expectRefusal(checkOutputFileReadiness(*db, Head),
                  QStringLiteral("Выходной файл не формируется.\n\rНе заполнены следующие разделы по головной "
                                 "образовательной организации:\n\r2.1, 2.4"));
    EXPECT_EQ(protocol().size(), 1u);
}

TEST_F(Readiness, FindingsOfAnyOrganisationRefuseTheOutputFile)
{
    insertFilledOrganisation(*db, Head, Head);
    insertFilledOrganisation(*db, Branch, Head);
    insertOrganisation(*db, 1003, Head); // a branch without data is not checked
    // An empty INN here would spoil the clean run below if the control looked at 1003.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = '' WHERE ID = 1003"));
    leaveEarlierFinding();

    // Watching the progress changes nothing: each organisation with data is one step.
    std::vector<std::pair<int, int>> steps;
    const output::Readiness clean =
        checkOutputFileReadiness(*db, Head, [&](int done, int total) { steps.emplace_back(done, total); });
    // The callback comes once before the first organisation and once after each one. The total is
    // 2, not 3, because 1003 has no data.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_TRUE(clean.passed);
    EXPECT_FALSE(clean.headWithoutData);
    EXPECT_TRUE(protocol().empty());

    // The length of ten digits is right, but the check digit for 123456789 is 4 (279 mod 11), not
    // 0, and a finding on this branch is expected.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567890' WHERE ID = ?"), {Branch});
    const output::Readiness result = checkOutputFileReadiness(*db, Head);
    expectRefusal(result, QStringLiteral("Выходной файл не формируется.\n\rНаличие ошибок в протоколе контроля."));
    // The result also tells which protocol to show: here that of all organisations, for a single
    // branch's file only its own.
    EXPECT_EQ(result.protocol, ProtocolView::AllOrganisations);
    const std::vector<control::ProtocolRow> rows = protocol();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, Branch);
    // What changed is a field of T_INSTITUTION, not a report row, so the finding carries section
    // 0.
    EXPECT_EQ(rows[0].sectionId, 0);
    EXPECT_EQ(rows[0].strk, 1);
}

TEST_F(Readiness, BranchDataFile)
{
    insertOrganisation(*db, Branch, Head);
    // A lone row holding 0 does not count as data.
    putRow(*db, Branch, 1, 1, 0, {0});
    leaveEarlierFinding();
    expectRefusal(checkBranchDataFileReadiness(*db, Branch),
                  QStringLiteral("Данные для головной образовательной организации не формируются.\n\r"
                                 "Отсутствуют данные по филиалу."));
    EXPECT_EQ(protocol().size(), 1u);

    // Branch stays without data, yet 1003 passes: the check looks only at the organisation it is
    // given.
    insertFilledOrganisation(*db, 1003, Head);
    EXPECT_TRUE(checkBranchDataFileReadiness(*db, 1003).passed);
    EXPECT_TRUE(protocol().empty());

    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET KPP = NULL WHERE ID = 1003"));
    const output::Readiness result = checkBranchDataFileReadiness(*db, 1003);
    expectRefusal(result, QStringLiteral("Данные для головной образовательной организации не формируются.\n\r"
                                         "Наличие ошибок в протоколе контроля."));
    EXPECT_EQ(result.protocol, ProtocolView::Organisation);
    const std::vector<control::ProtocolRow> rows = protocol();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].strk, 2);
    EXPECT_EQ(rows[0].name, QStringLiteral("Код КПП"));
    EXPECT_EQ(rows[0].err, QStringLiteral("Не заполнено поле КПП в реквизитах организации"));
}

// A row with a building kind it may not carry would travel on in the file, which the check of the file refuses:
// the readiness checks refuse it first, naming each row, and leave the protocol as it was.
TEST_F(Readiness, RowsWithAForbiddenBuildingKindRefuseBothFiles)
{
    insertFilledOrganisation(*db, Head, Head);
    insertFilledOrganisation(*db, Branch, Head);
    insertFilledOrganisation(*db, 1003, Head);
    // Three ways to be refused: kind 7 in section 1.1, where no kind may stand, and the unknown
    // kinds -1 and 4242 in section 1.2. The row with -1 holds only 0, so a row is named even when
    // it is not filled.
    putRow(*db, Branch, 1, 10, 7, {5, 3});
    putRow(*db, Branch, 2, 1, -1, {0});
    putRow(*db, 1003, 2, 2, 4242, {1987});
    leaveEarlierFinding();

    expectRefusal(checkOutputFileReadiness(*db, Head),
                  QStringLiteral("Выходной файл не формируется.\n\rНедопустимый вид здания (DIC_VAL) в строках:\n\r"
                                 "организация 1002, раздел 1.1, строка 10: DIC_VAL=7 вне раздела 1.2: вид здания "
                                 "указывается только в разделе 1.2\n\r"
                                 "организация 1002, раздел 1.2, строка 01: неизвестный вид здания DIC_VAL=-1\n\r"
                                 "организация 1003, раздел 1.2, строка 02: неизвестный вид здания DIC_VAL=4242"));
    // Only the row of 1003 is listed; the two bad rows of 1002 do not hold up another branch's
    // file.
    expectRefusal(checkBranchDataFileReadiness(*db, 1003),
                  QStringLiteral("Данные для головной образовательной организации не формируются.\n\rНедопустимый "
                                 "вид здания (DIC_VAL) в строках:\n\r"
                                 "организация 1003, раздел 1.2, строка 02: неизвестный вид здания DIC_VAL=4242"));
    EXPECT_EQ(protocol().size(), 1u);

    // Once these rows are gone the same organisations pass, so nothing else caused the refusals.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE Dic_Val IN (7, -1, 4242)"));
    EXPECT_TRUE(checkOutputFileReadiness(*db, Head).passed);
}
