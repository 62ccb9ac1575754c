// Whole control runs on a real report database: the protocol T_ERROR afterwards.

#include "control/ControlRun.h"
#include "control/ControlDataSet.h"
#include "control/PrintProtocolRow.h"
#include "control/RequisiteChecks.h"
#include "control/SectionCheck.h"
#include "data/DbError.h"
#include "data/ReportDatabase.h"
#include "data/ValueColumns.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::control;

namespace {

// Runs the control on a real database and compares the protocol left in T_ERROR with the rows
// expected. Most tests store a filled organisation that passes the rules, break chosen values in
// it and then call runControl(), which replaces the stored protocol; checkOrganisation() instead
// appends to a write scope that the caller commits. Rows read back carry no rule number, so the
// rows a run returns are stripped of theirs before the two are compared. The last two tests hold
// the data set read in memory against the SQL queries it stands in for.
constexpr qlonglong Head = 1001;
constexpr qlonglong Branch = 1002;

// Builds a row as it reads back from T_ERROR: form 447 and rule number 0. A strk of 0 belongs to a
// finding about a whole column and not about one row.
ProtocolRow protocolRow(qlonglong id, int section, int strk, const char* name, const char* err)
{
    return {id, 447, section, strk, QString::fromUtf8(name), QString::fromUtf8(err), 0, {}};
}

// T_ERROR has no column for the rule, so a stored row compares with rule 0. The vector is taken by
// value, which leaves the caller's result as it was.
std::vector<ProtocolRow> withoutRuleNumbers(std::vector<ProtocolRow> rows)
{
    for (ProtocolRow& row : rows)
        row.rule = 0;
    return rows;
}

class ControlRun : public ::testing::Test
{
protected:
    test::ProgramFolder folder;
    // Declared after folder because it is opened from it; members are destroyed in reverse order,
    // so the connection closes before the folder goes.
    std::unique_ptr<data::Connection> db = folder.open();
};

TEST_F(ControlRun, ConsistentHeadOrganisationAndBranchPass)
{
    test::insertFilledOrganisation(*db, Head, Head);
    test::insertFilledOrganisation(*db, Branch, Head);
    for (qlonglong id : {Head, Branch}) {
        const ControlRunResult result = runControl(*db, id);
        EXPECT_FALSE(result.refusal);
        // The message is evaluated just when the check fails, that is when the protocol has a row,
        // so front() is valid there.
        EXPECT_TRUE(result.protocol.empty()) << id << ": " << result.protocol.front().name.toStdString();
        EXPECT_TRUE(ProtocolTable::read(*db).empty());
    }
}

TEST_F(ControlRun, WritesRequisitesFirstThenSectionsInRuleOrder)
{
    test::insertFilledOrganisation(*db, Head, Head);
    // One code is wrong and one is missing, which give different findings: the ИНН would need 4 as
    // its last digit, and the КПП is NULL.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = '4391500085', KPP = NULL WHERE ID = ?"), {Head});
    db->exec(QStringLiteral("UPDATE T_DATA SET GR8 = 6 WHERE ID = ? AND ID_SECTION = 2 AND ID_ROW = 1 AND Dic_Val = 1"),
             {Head});
    // Column 6 of row 02 now exceeds the 5000 in column 5, and the column's total breaks too: 6000
    // + 8000 + 1500 + 900 = 16400 against 14400 in row 01.
    test::setValue(*db, Head, 15, 2, 6, 6000); // after row 02's rule 73 comes row 03's rule 69,
    test::setValue(*db, Head, 15, 3, 3, 0);    // then the column rules
    // Breaks a row rule and a column rule at once: 200 + 30 = 230 is more than the 100 in column
    // 3, and column 5 now adds up to 1200 against 1050 in row 01.
    test::setValue(*db, Head, 16, 2, 5, 200);

    const ControlRunResult result = runControl(*db, Head);
    // The order is part of the check: requisites under section 0, then the sections ascending.
    // Within section 15 the rules on single rows come before those on columns, which have row
    // number 0.
    const std::vector<ProtocolRow> expected{
        protocolRow(Head, 0, 1, "Некорректное значение ИНН в реквизитах организации", "4391500085"),
        protocolRow(Head, 0, 2, "Код КПП", "Не заполнено поле КПП в реквизитах организации"),
        protocolRow(Head, 2, 1, "Графа 8 строка 01 (Учебный корпус) - проставляется код от 1 до 6",
                    "Графа 8 строка 01 (Учебный корпус) = 6"),
        protocolRow(Head, 15, 2, "Графа 5 строка 02 >= графа 6 строка 02", "5000,0 >= 6000,0"),
        protocolRow(Head, 15, 3, "графа 3 строка 03 = 0 тогда и только тогда, когда графа 5 строка 03 = 0",
                    "графа 3 строка 03 = 0,0; графа 5 строка 03 = 9000,0"),
        protocolRow(Head, 15, 0, "Строка 01 графа 3 = Сумме строк (02+03+06+07) графы 3", "38,0 = 10,0+0,0+5,0+3,0"),
        protocolRow(Head, 15, 0, "Строка 03 графа 3 >= Сумме строк (04+05) графы 3", "0,0 >= 8,0+6,0"),
        protocolRow(Head, 15, 0, "Строка 01 графа 6 = Сумме строк (02+03+06+07) графы 6",
                    "14400,0 = 6000,0+8000,0+1500,0+900,0"),
        protocolRow(Head, 16, 2, "Графа 3 строка 02 >=  Сумме граф (5+7) строки 02", "100,0 >= 200,0+30,0"),
        protocolRow(Head, 16, 0, "Строка 01 графа 5 = Сумме строк (02+03+04+05+06+07) графы 5",
                    "1050,0 = 200,0+100,0+150,0+200,0+250,0+300,0"),
    };
    EXPECT_FALSE(result.refusal);
    EXPECT_EQ(ProtocolTable::read(*db), expected);
    EXPECT_EQ(withoutRuleNumbers(result.protocol), expected);

    // Numbers that are not sections of the form have no rules.
    const ControlDataSet data = ControlDataSet::read(*db, Head, 447);
    // Section 0 marks the requisite rows in the protocol, but it is no section with formulas.
    EXPECT_TRUE(checkSection(data, Head, 447, 0, true).empty());
    EXPECT_TRUE(checkSection(data, Head, 447, 18, true).empty());
}

TEST_F(ControlRun, RefusesAnOrganisationWithoutDataAndLeavesAnEmptyProtocol)
{
    test::insertFilledOrganisation(*db, Head, Head);
    test::setValue(*db, Head, 1, 1, 3, 1); // an earlier run leaves a finding
    ASSERT_FALSE(runControl(*db, Head).protocol.empty());

    test::insertOrganisation(*db, Branch, Head);
    // In an organisation with figures a missing ИНН would be a finding, so the empty protocol
    // below also shows that no requisite row was written.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = NULL WHERE ID = ?"), {Branch});
    test::writeRows(*db, Branch, {{1, 1, {0, 0}}, {17, 2, {}}}); // rows, but every value 0

    const ControlRunResult result = runControl(*db, Branch);
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(*result.refusal,
              (platform::Message{QStringLiteral("Ошибка"),
                                 QStringLiteral("Невозможно провести проверку по формулам контроля, т.к.\r\n"
                                                "отсутствуют данные по выбранной образовательной организации."),
                                 platform::MessageIcon::Warning}));
    EXPECT_TRUE(result.protocol.empty());
    // The finding of the head organisation's earlier run must be gone as well: a refused run still
    // clears the table.
    EXPECT_TRUE(ProtocolTable::read(*db).empty());
    // The branch has rows in T_DATA, but zeros do not count as data.
    EXPECT_FALSE(hasControlData(*db, Branch));
    EXPECT_TRUE(hasControlData(*db, Head));
}

TEST_F(ControlRun, ChecksRequisiteCodesOnlyForRegionsBelowSortingAZ100)
{
    struct Case
    {
        const char* what;
        // Bound to TER; a null QVariant stores NULL, meaning no region.
        QVariant ter;
        // NULL and an empty text are different cases: the first is reported as not filled, the
        // second as an incorrect value.
        QVariant inn;
        // The rows expected ahead of the formula finding; empty where the region's codes are not
        // checked.
        std::vector<ProtocolRow> requisiteRows;
    };
    const qlonglong id = Head;
    const std::vector<ProtocolRow> allEmpty{
        protocolRow(id, 0, 1, "Код ИНН", "Не заполнено поле ИНН в реквизитах организации"),
        protocolRow(id, 0, 2, "Код КПП", "Не заполнено поле КПП в реквизитах организации"),
        protocolRow(id, 0, 3, "Код ОКПО", "Не заполнено поле ОКПО в реквизитах организации"),
        protocolRow(id, 0, 4, "Код ОГРН", "Не заполнено поле ОГРН в реквизитах организации"),
    };
    // Differs from allEmpty in the first row alone: the empty ИНН goes through the check of its
    // value, and the finding quotes that empty value.
    const std::vector<ProtocolRow> emptyText{
        protocolRow(id, 0, 1, "Некорректное значение ИНН в реквизитах организации", ""),
        protocolRow(id, 0, 2, "Код КПП", "Не заполнено поле КПП в реквизитах организации"),
        protocolRow(id, 0, 3, "Код ОКПО", "Не заполнено поле ОКПО в реквизитах организации"),
        protocolRow(id, 0, 4, "Код ОГРН", "Не заполнено поле ОГРН в реквизитах организации"),
    };
    const Case cases[] = {
        {"region with SortingAZ 1", test::RegionCheckedTer, QVariant(), allEmpty},
        {"ИНН stored as an empty text", test::RegionCheckedTer, QStringLiteral(""), emptyText},
        {"region with SortingAZ 100", test::RegionUncheckedTer, QVariant(), {}},
        {"no region", QVariant(), QVariant(), {}},
    };
    test::insertFilledOrganisation(*db, id, id);
    test::setValue(*db, id, 5, 2, 3, 999); // the formulas run in every case
    // Row 02 now holds 999 against 300 in row 01. This row is expected in each case, so a skipped
    // requisite check cannot be mistaken for a run that did nothing.
    const ProtocolRow formulaRow = protocolRow(id, 5, 0, "Графа 3 строка 01 >= графа 3 строка 02", "300 >= 999");

    for (const Case& c : cases) {
        // Sets all the fields that the cases vary, so nothing carries over from the case before.
        // The protocol needs no clearing, since each run replaces it.
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET TER = ?, INN = ?, KPP = NULL, OKPO = NULL, OGRN = NULL "
                                "WHERE ID = ?"),
                 {c.ter, c.inn, id});
        runControl(*db, id);
        std::vector<ProtocolRow> expected = c.requisiteRows;
        expected.push_back(formulaRow);
        EXPECT_EQ(ProtocolTable::read(*db), expected) << c.what;
    }
}

TEST_F(ControlRun, SecondOrganisationRemovesTheRowsOfTheFirst)
{
    test::insertFilledOrganisation(*db, Head, Head);
    test::insertFilledOrganisation(*db, Branch, Head);
    // The two organisations break the rule in different columns, 3 and 4, so their findings differ
    // in text as well as in ID.
    test::setValue(*db, Head, 5, 2, 3, 999);
    test::setValue(*db, Branch, 5, 2, 4, 999);

    runControl(*db, Head);
    ASSERT_EQ(ProtocolTable::read(*db).size(), 1u);
    runControl(*db, Branch);
    EXPECT_EQ(ProtocolTable::read(*db), std::vector<ProtocolRow>{protocolRow(
                                            Branch, 5, 0, "Графа 4 строка 01 >= графа 4 строка 02", "280 >= 999")});
}

// A run whose findings T_ERROR already holds writes nothing; any other stored protocol, however close, is
// replaced by exactly the rows found.
TEST_F(ControlRun, RewritesTheProtocolUnlessItHoldsExactlyTheRowsFound)
{
    test::insertFilledOrganisation(*db, Head, Head);
    test::insertFilledOrganisation(*db, Branch, Head);
    test::setValue(*db, Head, 5, 2, 3, 999);
    test::setValue(*db, Head, 5, 2, 4, 999);
    const std::vector<ProtocolRow> found = withoutRuleNumbers(runControl(*db, Head).protocol);
    ASSERT_EQ(found.size(), 2u);
    // A NULL read as an integer gives 0, so the NULL case below tests something only if the real
    // row number is 0.
    ASSERT_EQ(found[1].strk, 0);

    // Lists the values in the column order of the INSERT below, so index 0 is ID, 3 is STRK and 5
    // is ERR.
    const auto stored = [](const ProtocolRow& row) {
        return QVariantList{row.id, row.formId, row.sectionId, row.strk, row.name, row.err};
    };
    const QVariantList a = stored(found[0]);
    const QVariantList b = stored(found[1]);
    QVariantList longerText = b;
    longerText[5] = b[5].toString() + QLatin1Char(' ');
    QVariantList nullRow = b;
    nullRow[3] = QVariant();
    QVariantList ofBranch = b;
    ofBranch[0] = Branch;
    struct Case
    {
        const char* what;
        std::vector<QVariantList> rows;
        // True when the run has to leave the stored rows untouched, false when it has to write
        // them anew.
        bool keptAsStored;
    };
    const Case cases[] = {
        {"the same rows", {a, b}, true},
        {"a text one character longer", {a, longerText}, false},
        {"a row fewer", {a}, false},
        {"a row of another organisation more", {a, b, ofBranch}, false},
        {"the same rows in the other order", {b, a}, false},
        {"no row", {}, false},
        {"a NULL row number in place of 0", {a, nullRow}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM T_ERROR"));
        // Rows stored by the test start at 100. SQLite numbers rows in an emptied table from 1
        // again, so the lowest rowid tells afterwards who wrote them.
        qlonglong rowid = 100;
        for (const QVariantList& row : c.rows) {
            db->exec(QStringLiteral("INSERT INTO T_ERROR (rowid, ID, Form_ID, Section_ID, STRK, Name, ERR) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     QVariantList{rowid++} + row);
        }
        EXPECT_EQ(withoutRuleNumbers(runControl(*db, Head).protocol), found);
        EXPECT_EQ(ProtocolTable::read(*db), found);
        // The contents are the same either way, so the rowid is what shows a rewrite: 100 means
        // the rows were kept, 1 that they were deleted and inserted again.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT min(rowid) FROM T_ERROR")).toLongLong(), c.keptAsStored ? 100 : 1);
    }
}

TEST_F(ControlRun, ReadinessChecksAppendOrganisationAfterOrganisation)
{
    test::insertFilledOrganisation(*db, Head, Head);
    test::insertFilledOrganisation(*db, Branch, Head);
    test::setValue(*db, Head, 5, 2, 3, 999);
    // The check digit for 1234567 is 8, so a final 0 makes the code invalid.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET OKPO = '12345670' WHERE ID = ?"), {Branch});
    // A head organisation is checked with the head rules: 3.1 row 01 column 5 without 3.5 row 02 column 6.
    test::setValue(*db, Head, 17, 2, 6, 0);
    // The branch gets the same change as the head organisation, so a head rule applied to it by
    // mistake would show as an extra row.
    test::setValue(*db, Branch, 17, 2, 6, 0);
    test::setValue(*db, Branch, 17, 2, 3, 0);

    // Both organisations write into one scope. Two calls of runControl() would not do here, since
    // the second removes the rows of the first.
    ProtocolWriteScope protocol(*db);
    checkOrganisation(*db, Head, protocol);
    checkOrganisation(*db, Branch, protocol);
    protocol.commit();

    const std::vector<ProtocolRow> rows = ProtocolTable::read(*db);
    // Organisation and section are enough to show the order and which rules ran; one text is
    // compared in full below.
    std::vector<std::pair<qlonglong, int>> sections;
    for (const ProtocolRow& row : rows)
        sections.emplace_back(row.id, row.sectionId);
    // Head: 1.5; 3.5 rules 87 (column 6), 90 (row 02) and 94. Branch: ОКПО; 3.5 rule 87 for columns 3 and 6,
    // rule 88 (row 02 column 3 below 1.4), and no head rule.
    EXPECT_EQ(
        sections,
        (std::vector<std::pair<qlonglong, int>>{
            {Head, 5}, {Head, 17}, {Head, 17}, {Head, 17}, {Branch, 0}, {Branch, 17}, {Branch, 17}, {Branch, 17}}));
    // Index 4 is the branch's first row, after the four of the head organisation.
    EXPECT_EQ(rows[4], protocolRow(Branch, 0, 3, "Некорректное значение ОКПО в реквизитах организации", "12345670"));
}

TEST_F(ControlRun, FailureMidwayKeepsTheRowsWrittenUpToThatPoint)
{
    test::insertFilledOrganisation(*db, Head, Head);
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET OGRN = NULL WHERE ID = ?"), {Head});
    // The missing ОГРН is found before the building kinds are needed, so with their table renamed
    // the run fails after one row has been written.
    db->execScript(QStringLiteral("ALTER TABLE T_DIC_Building RENAME TO T_DIC_Building_Gone"));

    EXPECT_THROW(runControl(*db, Head), data::DbError);
    // The exception must not leave a transaction open. With none open, the row read back below was
    // committed and not rolled back.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(ProtocolTable::read(*db),
              std::vector<ProtocolRow>{
                  protocolRow(Head, 0, 4, "Код ОГРН", "Не заполнено поле ОГРН в реквизитах организации")});
}

} // namespace

// The data set is read in the table's order and put in order here; it holds what its query gives, record for
// record: buildings ordered by kind name within their row, a building of an unknown kind left out.
TEST_F(ControlRun, TheDataSetHoldsTheRecordsOfItsQuery)
{
    test::insertFilledOrganisation(*db, Head, Head, 3);
    // Adds one building of each known kind to the same row. GR3 holds the kind's ID, so records
    // put in the wrong order would differ in their values too.
    db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR5) "
                            "SELECT ?, 447, 2, 7, ID_DIC, ID_DIC, 0.5 FROM T_DIC_Building"),
             {Head});
    // Adds what could upset the reading: two buildings of unknown kinds, one of them with value 0,
    // a section number far above the others, and a row of form 448.
    db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (?, 447, 2, 7, "
                            "999, 4), (?, 447, 2, 1, 998, 0), (?, 447, 200, 3, 0, 1), (?, 448, 1, 1, 0, 9)"),
             {Head, Head, Head, Head});

    std::vector<ControlRecord> expected;
    // The expected records come from the data set's own SQL, so a change to that query has to be
    // matched by the reading in memory.
    data::Statement query = db->prepare(ControlDataSet::sql());
    query.bindAll({Head, 447});
    while (query.next()) {
        ControlRecord record;
        record.section = query.value(1).toInt();
        record.row = query.value(2).toInt();
        // Building kinds matter in section 2; for other sections the name is left empty.
        if (record.section == 2)
            record.kind = query.value(0).toString();
        for (int i = 0; i < data::ValueColumnCount; ++i)
            record.values[std::size_t(i)] = query.value(3 + i).toDouble();
        expected.push_back(record);
    }
    const ControlDataSet data = ControlDataSet::read(*db, Head, 447);
    const std::vector<ControlRecord>& records = data.records();
    // Stops the test here on different sizes, since the loop indexes both vectors by the same
    // number.
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].section, expected[i].section);
        EXPECT_EQ(records[i].row, expected[i].row);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].values, expected[i].values);
    }
}

// Whether an organisation's requisites are checked, told from its data set where the set can tell, is what the
// requisite query says: values summed over every row of the organisation, of any form or building kind.
TEST_F(ControlRun, RequisitesCheckedFromTheDataSetAsTheRequisiteQueryDecides)
{
    const struct
    {
        const char* what;
        const char* rows; // T_DATA rows of the organisation: (ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4)
        // Decided by the sum of the values, not by whether one of them is filled: 5 + (-5) = 0
        // leaves the codes unchecked, while 5 + (-2) = 3 has them checked.
        bool checked;
    } cases[] = {
        {"filled", "(447, 1, 1, 0, 5, 0)", true},
        {"every value 0", "(447, 1, 1, 0, 0, 0), (447, 3, 2, 0, 0, 0)", false},
        {"no rows", "", false},
        {"a negative value cancelling the rest", "(447, 1, 1, 0, 5, 0), (447, 1, 2, 0, 0, -5)", false},
        {"a negative value and more above it", "(447, 1, 1, 0, 5, 0), (447, 1, 2, 0, 0, -2)", true},
        {"figures of another form only", "(447, 1, 1, 0, 0, 0), (448, 1, 1, 0, 3, 0)", true},
        {"a building of an unknown kind only", "(447, 2, 1, 999, 4, 0)", true},
        {"a building of a known kind", "(447, 2, 1, 1, 4, 0)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases need the organisation's figures to go with it: after "filled" has stored a 5,
        // "every value 0" expects a sum of 0.
        db->exec(QStringLiteral("DELETE FROM T_INSTITUTION"));
        test::insertOrganisation(*db, Head, Head);
        // With the ИНН missing, a check that runs always finds something, so an empty result means
        // that the codes were not checked.
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = NULL WHERE ID = ?"), {Head});
        // VALUES needs at least one row, so the case without rows skips the insert.
        if (*c.rows) {
            db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4) "
                                    "SELECT %1, * FROM (VALUES %2)")
                         .arg(Head)
                         .arg(QString::fromUtf8(c.rows)));
        }
        const std::vector<ProtocolRow> byQuery = requisiteFindings(*db, Head, 447);
        EXPECT_EQ(byQuery.empty(), !c.checked);
        // The data set is read for form 447 and leaves out unknown building kinds, so for figures
        // held only there it cannot decide from its own records. The answer must still match the
        // query's.
        EXPECT_EQ(requisiteFindings(*db, Head, 447, ControlDataSet::read(*db, Head, 447)), byQuery);
    }
}
