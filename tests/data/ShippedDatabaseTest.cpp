// The shipped report database holds the whole template of form 447 in the shape the program relies on.

#include "data/Connection.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::data;

namespace {

// Expected layout of one section, compared with several template tables in the test below.
// Appendix rows continue the numbering of the main ones: section 3 with 15 and 4 has main rows 1
// to 15 and appendix rows 16 to 19.
struct SectionShape
{
    int section;
    int mainRows;     // rows 1..mainRows in the main grid
    int appendixRows; // the following rows in the appendix grid
    // This is a column number, not a count of value columns: 4 means GR3 and GR4, and 13 means
    // eleven value columns.
    int lastColumn;   // value columns GR3..GR<lastColumn>
};

// Rows, appendix rows and value columns of every section as the program's code relies on them.
const SectionShape shapes[] = {
    {1, 10, 0, 4}, {2, 2, 0, 8},   {3, 15, 4, 12}, {4, 4, 0, 6},   {5, 3, 0, 4},   {6, 14, 0, 5},
    {7, 12, 0, 4}, {8, 4, 0, 3},   {9, 11, 0, 3},  {10, 2, 0, 6},  {11, 11, 0, 7}, {12, 11, 0, 3},
    {13, 9, 3, 9}, {14, 19, 2, 5}, {15, 7, 0, 13}, {16, 16, 0, 8}, {17, 5, 0, 6},
};

// Returns the single integer a statement yields, which need not be a count: the tests also read a
// maximum, an ID_TYPE and a TYPE_DB through it.
int count(Connection& db, const QString& sql, const QVariantList& parameters = {})
{
    return db.scalar(sql, parameters).toInt();
}

} // namespace

TEST(ShippedDatabase, TemplateHasEverySectionInItsShape)
{
    test::ProgramFolder folder;
    auto db = folder.open();
    // The 17 sections match the entries of shapes. With 16 of them of type 2 and section 2 shown
    // to be of another type, section 2 is the only exception.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM T_SECTION WHERE ID_FORM = 447")), 17);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM T_SECTION WHERE ID_FORM = 447 AND ID_TYPE = 2")), 16);
    EXPECT_NE(count(*db, QStringLiteral("SELECT ID_TYPE FROM T_SECTION WHERE ID_FORM = 447 AND ID_SECTION = 2")), 2);

    for (const SectionShape& shape : shapes) {
        // Adds the section number to every failure reported inside the loop, since the checks
        // themselves do not show it.
        SCOPED_TRACE(shape.section);
        // Fills the single placeholder of each query below.
        const QVariantList key{shape.section};
        EXPECT_EQ(
            count(*db,
                  QStringLiteral(
                      "SELECT count(*) FROM T_FORM_ROW WHERE ID_FORM = 447 AND ID_SECTION = ? AND SECTION_TYPE = 1"),
                  key),
            shape.mainRows);
        // SECTION_TYPE separates the two grids: 1 marks a main row and 2 an appendix row.
        EXPECT_EQ(
            count(*db,
                  QStringLiteral(
                      "SELECT count(*) FROM T_FORM_ROW WHERE ID_FORM = 447 AND ID_SECTION = ? AND SECTION_TYPE = 2"),
                  key),
            shape.appendixRows);
        // Rows are numbered 1.. without gaps, the appendix rows after the main ones.
        EXPECT_EQ(count(*db,
                        QStringLiteral("SELECT max(ID_ROW_NUM) FROM T_FORM_ROW WHERE ID_FORM = 447 AND ID_SECTION = ?"),
                        key),
                  shape.mainRows + shape.appendixRows);
        // Together with the maximum over both types this fixes the order of the two parts. For
        // section 13 the main rows end at 9 and all rows at 12, so the three appendix rows must
        // lie after the main ones.
        EXPECT_EQ(count(*db,
                        QStringLiteral("SELECT max(ID_ROW_NUM) FROM T_FORM_ROW WHERE ID_FORM = 447 AND ID_SECTION = ? "
                                       "AND SECTION_TYPE = 1"),
                        key),
                  shape.mainRows);
        // Value columns GR3..GRn, each at the position of its number; columns 1 and 2 describe the row.
        Statement columns = db->prepare(QStringLiteral("SELECT ID_COLUMN_NUM, ID_Type_Col, Field FROM T_FORM_COL WHERE "
                                                       "ID_FORM = 447 AND ID_SECTION = ? ORDER BY ID_COLUMN_NUM"));
        columns.bindAll(key);
        // Runs along with the sorted columns, so a gap or a repeated column number shows up as a
        // mismatch at that position.
        int expected = 1;
        while (columns.next()) {
            EXPECT_EQ(columns.value(0).toInt(), expected);
            // Columns 1 and 2 have type 1, value columns type 2.
            EXPECT_EQ(columns.value(1).toInt(), expected <= 2 ? 1 : 2);
            // The field name is tied to the number only for value columns: column 3 must be GR3,
            // column 4 GR4 and so on.
            if (expected >= 3) {
                EXPECT_EQ(columns.value(2).toString(), QStringLiteral("GR%1").arg(expected));
            }
            ++expected;
        }
        // After the loop the counter is one past the last column. Section 1 leaves it at 5, which
        // gives 4; a section without columns would give 0 and match no shape.
        EXPECT_EQ(expected - 1, shape.lastColumn);
        // An appendix entry must exist exactly where there are appendix rows, which is the case
        // for sections 3, 13 and 14.
        EXPECT_EQ(
            count(*db,
                  QStringLiteral(
                      "SELECT count(*) FROM T_SECTION_Appendix WHERE ID_FORM = 447 AND ID_SECTION = ? AND ID_TYPE = 2"),
                  key),
            shape.appendixRows > 0 ? 1 : 0);
        if (shape.appendixRows > 0) {
            // Only a lower bound, because the shapes do not record how many columns an appendix
            // has.
            EXPECT_GE(
                count(*db,
                      QStringLiteral("SELECT count(*) FROM T_FORM_COL_Appendix WHERE ID_FORM = 447 AND ID_SECTION = ?"),
                      key),
                3);
        }
    }
    // Crossed-out and protected cells lie inside their section's grid.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM T_Cell_ReadOnly AS C WHERE NOT EXISTS (SELECT 1 FROM "
                                        "T_FORM_ROW AS R WHERE R.ID_FORM = C.ID_Form "
                                        "AND R.ID_SECTION = C.ID_Section AND R.ID_ROW_NUM = C.ID_Row)")),
              0);
    // The check before this one would also pass on an empty table, so this one asks for at least
    // one cell of type 2 in section 3.
    EXPECT_GT(
        count(*db,
              QStringLiteral(
                  "SELECT count(*) FROM T_Cell_ReadOnly WHERE ID_Form = 447 AND ID_Section = 3 AND ID_TYPE_CELL = 2")),
        0);
}

TEST(ShippedDatabase, DictionariesAndSavedQueriesAreShipped)
{
    test::ProgramFolder folder;
    auto db = folder.open();
    // Must agree with the count of 11 checked after the loop. The two together prove that these
    // queries are shipped and no others, so a new saved query needs a change in both places.
    const char* queries[] = {
        "Q_INSTITUTION", "Q_REGION",  "Q_LIST_BUILDING",  "Q_DIC_Building_UP", "Q_Count_Primary_Add",
        "Q_Primary_Add", "Q_Err_Rep", "Q_Err_Rep_All_OU", "Q_Report",          "Q_Titul",
        "Q_R2"};
    for (const char* name : queries) {
        EXPECT_TRUE(db->hasSavedQuery(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(db->hasSavedQuery(QString::fromLatin1(name).toLower()))
            << name; // names are found without regard to case
    }
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM T_QUERY")), 11);

    // Regions fall into two groups by SortingAZ, split at 100, and both must be present. Lower
    // bounds leave room for added entries.
    EXPECT_GE(count(*db, QStringLiteral("SELECT count(*) FROM T_REGION WHERE SortingAZ < 100")), 85);
    EXPECT_GE(count(*db, QStringLiteral("SELECT count(*) FROM T_REGION WHERE SortingAZ >= 100")), 1);
    EXPECT_GE(count(*db, QStringLiteral("SELECT count(*) FROM T_DIC_Building")), 5);
    // The table name is joined into the text because a placeholder can stand only for a value, not
    // for a name.
    for (const char* table : {"T_TITUL_VID", "T_TITUL_KAT", "T_TITUL_STATUS", "T_TITUL_TYPE", "T_TITUL_OKOGU",
                              "T_TITUL_OKFS", "T_TITUL_Position", "T_TITUL_OKOPF"})
        EXPECT_GT(count(*db, QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table)), 0) << table;
    // These two dictionaries need at least one entry marked as selected; having rows is not
    // enough.
    EXPECT_GT(count(*db, QStringLiteral("SELECT count(*) FROM T_TITUL_OKFS WHERE [Selected]=1")), 0);
    EXPECT_GT(count(*db, QStringLiteral("SELECT count(*) FROM T_TITUL_OKOPF WHERE [Selected]=1")), 0);
    // TYPE_DB is 0 in the default installation and 1 in the branch installation opened below.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT TYPE_DB FROM T_TYPE_DB")), 0);
    // Ships without organisations, which is why other tests can insert their own IDs freely.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT count(*) FROM T_INSTITUTION")), 0);

    test::ProgramFolder branch(test::ProgramFolder::Installation::Branch);
    EXPECT_EQ(count(*branch.open(), QStringLiteral("SELECT TYPE_DB FROM T_TYPE_DB")), 1);
}

// Texts of the form reference that were corrected against the published form and the control rules.
TEST(ShippedDatabase, TemplateCarriesTheCorrectedTexts)
{
    test::ProgramFolder folder;
    auto db = folder.open();
    // Reads one row title of form 447, with section and row bound in that order.
    const auto rowName = [&](int section, int row) {
        return db
            ->scalar(QStringLiteral("SELECT NAME_ROW FROM T_FORM_ROW WHERE ID_FORM = 447 AND ID_SECTION = ? "
                                    "AND ID_ROW_NUM = ?"),
                     {section, row})
            .toString();
    };
    // The sum names row 07, which is the last of the seven rows in section 15 and is checked next.
    EXPECT_EQ(rowName(15, 1), QStringLiteral("Всего (сумма строк 02, 03, 06, 07)"));
    EXPECT_EQ(rowName(15, 7), QStringLiteral("обслуживающий персонал"));
    // Section 2.3: an organisation without Internet access enters code 0 in every row, as the control requires.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT OKEI FROM T_SECTION WHERE ID_FORM = 447 AND ID_SECTION = 8"))
                    .toString()
                    .contains(QStringLiteral("по всем строкам указывается код 0")));
}
