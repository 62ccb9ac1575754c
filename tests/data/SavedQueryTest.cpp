// Saved queries opened by name with positional parameters, as the windows and reports use them.

#include "data/Connection.h"
#include "data/DbError.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::data;

namespace {

// Gives each test its own folder and open connection, because the test framework builds a new
// fixture object per test. Rows written by one test are therefore not seen by the next.
class SavedQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = folder.open();
        // A head organisation has its own ID as PARENT_ID, as 10 and 20 do here; 11 and 12 are
        // branches of 10. Several expectations below depend on these four rows, including the NULL
        // type of 12.
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, ORG_TYPE) VALUES "
                                "(10, 10, 'Колледж', 'СПО'), (11, 10, 'Филиал А', 'СПО'), (12, 10, 'Филиал Б', NULL), "
                                "(20, 20, 'Университет', 'ВПО')"));
    }

    // Steps the statement to its end and keeps one column as text, so the size of the result is
    // also the number of rows. The statement is used up by this, which is why callers open the
    // query again for each call.
    QStringList column(Statement statement, const QString& name)
    {
        QStringList values;
        while (statement.next())
            values << statement.value(name).toString();
        return values;
    }

    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection closes before its folder goes away.
    test::ProgramFolder folder;
    std::unique_ptr<Connection> db;
};

} // namespace

TEST_F(SavedQueries, InstitutionListTellsHeadsFromBranches)
{
    // The column iii is 0 for a head and 1 for a branch: 10 with parent 10 gives 0, 11 with parent
    // 10 gives 1. The comparison is of whole lists, so the order by ID is checked as well.
    Statement list = db->openSavedQuery(QStringLiteral("Q_INSTITUTION"));
    QStringList rows;
    while (list.next()) {
        rows << QStringLiteral("%1/%2/%3")
                    .arg(list.value(QStringLiteral("ID")).toString(),
                         list.value(QStringLiteral("PARENT_ID")).toString(),
                         list.value(QStringLiteral("iii")).toString());
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("10/10/0"), QStringLiteral("11/10/1"), QStringLiteral("12/10/1"),
                                 QStringLiteral("20/20/0")}));
}

TEST_F(SavedQueries, PrimaryRowsAreAddedOnceFromTextParameters)
{
    // Organisation, form and section, matched by position. They are passed as texts although the
    // columns hold numbers, and the queries must still find their rows.
    const QVariantList params{QStringLiteral("11"), QStringLiteral("447"), QStringLiteral("5")};
    // Before anything is stored, all three template rows of section 5 are reported as still to be
    // added.
    EXPECT_EQ(
        column(db->openSavedQuery(QStringLiteral("Q_Count_Primary_Add"), params), QStringLiteral("ID_ROW_NUM")).size(),
        3);
    // The returned number is the count of rows added. The counting query must then come back
    // empty, and a second run must add nothing, so running the pair repeatedly creates no
    // duplicates.
    EXPECT_EQ(db->execSavedQuery(QStringLiteral("Q_Primary_Add"), params), 3);
    EXPECT_TRUE(column(db->openSavedQuery(QStringLiteral("Q_Count_Primary_Add"), params), QStringLiteral("ID_ROW_NUM"))
                    .isEmpty());
    EXPECT_EQ(db->execSavedQuery(QStringLiteral("Q_Primary_Add"), params), 0);
    // Comparing with 0 also proves that the new cells hold a real zero, because a NULL would not
    // satisfy GR3 = 0.
    EXPECT_EQ(db->scalar(QStringLiteral(
                             "SELECT count(*) FROM T_DATA WHERE ID = 11 AND ID_SECTION = 5 AND GR3 = 0 AND GR4 = 0"))
                  .toInt(),
              3);

    // A row deleted by some other means is the only one added again.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = 11 AND ID_SECTION = 5 AND ID_ROW = 2"));
    EXPECT_EQ(column(db->openSavedQuery(QStringLiteral("Q_Count_Primary_Add"), params), QStringLiteral("ID_ROW_NUM")),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(db->execSavedQuery(QStringLiteral("Q_Primary_Add"), params), 1);
    // One parameter where the calls above pass three.
    EXPECT_THROW(db->openSavedQuery(QStringLiteral("Q_Primary_Add"), {QStringLiteral("11")}), DbError);
    // A name that is not among the saved queries is an error too, not an empty result.
    EXPECT_THROW(db->openSavedQuery(QStringLiteral("Q_NoSuchQuery")), DbError);
}

TEST_F(SavedQueries, BuildingKindsLeaveOutThoseAlreadyInTheRow)
{
    // Taken from the dictionary instead of being written as a number, so the test holds when kinds
    // are added to it.
    const int allKinds = db->scalar(QStringLiteral("SELECT count(*) FROM T_DIC_Building")).toInt();
    // Organisation 10, form 447, section 2, row 1. No such row is stored yet, so nothing is left
    // out of the offer.
    const QVariantList firstRow{10, 447, 2, 1};
    EXPECT_EQ(
        column(db->openSavedQuery(QStringLiteral("Q_DIC_Building_UP"), firstRow), QStringLiteral("ID_DIC")).size(),
        allKinds);
    db->exec(QStringLiteral(
        "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (10, 447, 2, 1, 1, 1985)"));

    // Kind 1 is now used by this row, so the first one offered is 2.
    Statement offered = db->openSavedQuery(QStringLiteral("Q_DIC_Building_UP"), firstRow);
    ASSERT_TRUE(offered.next());
    EXPECT_EQ(offered.value(QStringLiteral("ID_DIC")).toInt(), 2);
    EXPECT_EQ(offered.value(QStringLiteral("KOD")).toInt(), 2);
    EXPECT_FALSE(offered.value(QStringLiteral("NAME")).toString().isEmpty());
    EXPECT_EQ(
        column(db->openSavedQuery(QStringLiteral("Q_DIC_Building_UP"), firstRow), QStringLiteral("ID_DIC")).size(),
        allKinds - 1);
    // The other row and the other organisation still get every kind.
    EXPECT_EQ(column(db->openSavedQuery(QStringLiteral("Q_DIC_Building_UP"), {10, 447, 2, 2}), QStringLiteral("ID_DIC"))
                  .size(),
              allKinds);
    // Same row number as the stored one but another organisation, which shows that the exclusion
    // looks at the organisation as well.
    EXPECT_EQ(column(db->openSavedQuery(QStringLiteral("Q_DIC_Building_UP"), {11, 447, 2, 1}), QStringLiteral("ID_DIC"))
                  .size(),
              allKinds);

    // Runs without parameters and must give exactly the one building stored above.
    Statement buildings = db->openSavedQuery(QStringLiteral("Q_LIST_BUILDING"));
    ASSERT_TRUE(buildings.next());
    EXPECT_EQ(buildings.value(QStringLiteral("ID_Section")).toInt(), 2);
    EXPECT_EQ(buildings.value(QStringLiteral("Dic_Val")).toInt(), 1);
    EXPECT_EQ(buildings.value(QStringLiteral("GR3")).toDouble(), 1985.0);
    EXPECT_FALSE(buildings.next());
}

TEST_F(SavedQueries, ProtocolCarriesSectionLabelsInWrittenOrder)
{
    // The entries are chosen to tell orderings apart: 'rule b' is written before 'rule a', so
    // sorting by name would swap them. The entry of organisation 10 comes last and must not appear
    // in the protocol of 11.
    db->exec(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES "
                            "(11, 447, 0, 1, 'Код ИНН', 'Не заполнено'), (11, 447, 3, 0, 'rule b', 'x'), "
                            "(11, 447, 3, 0, 'rule a', 'y'), (10, 447, 1, 2, 'head rule', 'z')"));
    Statement one = db->openSavedQuery(QStringLiteral("Q_Err_Rep"), {QStringLiteral("11"), QStringLiteral("447")});
    QStringList rows;
    while (one.next()) {
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(one.value(QStringLiteral("INSTITUTION")).toString(),
                         one.value(QStringLiteral("Section")).toString(),
                         one.value(QStringLiteral("PARENT_ID")).toString(),
                         one.value(QStringLiteral("strk")).toString(),
                         one.value(QStringLiteral("err_name")).toString());
        // Holds for section 0 too, which stands for the organisation's details and not for a
        // numbered section of the form.
        EXPECT_FALSE(one.value(QStringLiteral("Section_name")).toString().isEmpty());
    }
    // Section 0 is labelled "Реквизиты" and section 3 becomes "1.3". PARENT_ID is 10 in each row
    // because 11 is a branch of 10.
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("Филиал А|Реквизиты|10|1|Код ИНН"),
                           QStringLiteral("Филиал А|1.3|10|0|rule b"), QStringLiteral("Филиал А|1.3|10|0|rule a")}));

    // Takes only the form and covers every organisation. The row of 10 leads although it was
    // inserted last, so the result is not simply in insertion order.
    EXPECT_EQ(
        column(db->openSavedQuery(QStringLiteral("Q_Err_Rep_All_OU"), {QStringLiteral("447")}), QStringLiteral("ID")),
        (QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("11"), QStringLiteral("11")}));
}

TEST_F(SavedQueries, PrintedFormQueriesSelectFilledRows)
{
    // Covers a row filled in GR3 only, one filled in GR4 only, one with zeros in both, two
    // building rows, a row from the appendix part of section 3 (its main rows end at 15), and a
    // row of another organisation.
    db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4) VALUES "
                            "(10, 447, 1, 1, 0, 5, 0), (10, 447, 1, 2, 0, 0, 0), (10, 447, 1, 3, 0, 0, 2.5), "
                            "(10, 447, 2, 1, 1, 1990, 0), (10, 447, 2, 2, 3, 0, 0), (10, 447, 3, 16, 0, 7, 0), "
                            "(11, 447, 1, 1, 0, 9, 0)"));
    Statement report = db->openSavedQuery(QStringLiteral("Q_Report"), {10, 447});
    QStringList rows;
    while (report.next())
        rows << report.value(QStringLiteral("RAZDEL_ID")).toString() + QLatin1Char('/') +
                    report.value(QStringLiteral("STRK")).toString();
    // Row 1/2 drops out because both of its values are zero, while 1/3 stays thanks to 2.5 in GR4.
    // Section 2 is absent even though its first row holds 1990: buildings come from Q_R2, read
    // next.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1/1"), QStringLiteral("1/3"), QStringLiteral("3/16")}));

    // Only the first building is expected, as the second has a kind but no value other than zero.
    Statement buildings = db->openSavedQuery(QStringLiteral("Q_R2"), {10, 447});
    ASSERT_TRUE(buildings.next());
    // The row number arrives as two-digit text, 1 as "01".
    EXPECT_EQ(buildings.value(QStringLiteral("N_STR_R2")).toString(), QStringLiteral("01"));
    EXPECT_EQ(buildings.value(QStringLiteral("R2_S1_Name")).toString(), QStringLiteral("Учебный корпус"));
    EXPECT_EQ(buildings.value(QStringLiteral("Sum_GR3_R2")).toDouble(), 1990.0);
    EXPECT_TRUE(buildings.hasColumn(QStringLiteral("Name_R2")) && buildings.hasColumn(QStringLiteral("Sum_GR8_R2")));
    EXPECT_FALSE(buildings.next());

    // The date is stored as year-month-day text and must come out of the title query as
    // day.month.year.
    db->exec(QStringLiteral(
        "UPDATE T_INSTITUTION SET NAME_FULL = 'Полное имя', Data = '2019-01-15', OKOPF = 75203 WHERE ID = 10"));
    Statement title = db->openSavedQuery(QStringLiteral("Q_Titul"), {10});
    ASSERT_TRUE(title.next());
    EXPECT_EQ(title.value(QStringLiteral("Institution_name")).toString(), QStringLiteral("Полное имя"));
    EXPECT_EQ(title.value(QStringLiteral("Data")).toString(), QStringLiteral("15.01.2019"));
    EXPECT_EQ(title.value(QStringLiteral("OKOPF_")).toString(), QStringLiteral("75203"));
    // Only the presence of these columns is checked, not their content. A column renamed in the
    // saved query fails here, with its name in the message.
    for (const char* name : {"Post", "OKPO", "OKFS_", "OKOGU_", "LOCAL_KAT", "TYPE_OU_", "Leader_Fio", "Leader_Tel",
                             "Responsible_Position", "Responsible_Fio", "Responsible_Tel"})
        EXPECT_TRUE(title.hasColumn(QString::fromLatin1(name))) << name;
}
