/*
 * Tests the translation of SQL written for a desktop database engine into the SQL that SQLite
 * accepts. The first test compares translated texts without running them. The second sends
 * statements in the old dialect through a connection and checks their results, so it also shows
 * that the connection applies the translation itself. Both are needed, because a text may look
 * right and still mean something else to the engine.
 */
#include "data/SqlDialect.h"
#include "data/DbError.h"
#include "data/SqlFunctions.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::data;

TEST(SqlDialect, TranslatesTheDesktopEnginesConstructs)
{
    // Each pair is compared character by character, so spacing and letter case outside the
    // translated parts must survive. Within them they are normalised: "delete  *  from" becomes
    // "DELETE FROM".
    const struct
    {
        // Changing the quotes of a literal also means escaping: "it's" becomes 'it''s', while
        // double quotes inside a single-quoted literal stay as they are. Nested IIf calls are
        // translated from within, and the comma in f(1, 2) must not be taken for one that
        // separates IIf arguments. TRUE is replaced only as a whole word, so TrueName is kept.
        const char* desktop;
        const char* sqlite;
    } cases[] = {
        {"DELETE * FROM T_ERROR;", "DELETE FROM T_ERROR;"},
        {"delete  *  from T_ERROR", "DELETE FROM T_ERROR"},
        {"SELECT * FROM T_TITUL_OKFS WHERE [Selected]=TRUE", "SELECT * FROM T_TITUL_OKFS WHERE [Selected]=1"},
        {"WHERE a = False", "WHERE a = 0"},
        {"WHERE NAME = \"Name\"", "WHERE NAME = 'Name'"},
        {"SELECT \"it's\", 'say \"hi\"'", "SELECT 'it''s', 'say \"hi\"'"},
        {"SELECT NAME & ' (' & ID & ')'", "SELECT NAME || ' (' || ID || ')'"},
        {"SELECT IIf(ID=PARENT_ID, 0, 1) AS iii", "SELECT (CASE WHEN ID=PARENT_ID THEN 0 ELSE 1 END) AS iii"},
        {"SELECT IIf(a>0, IIf(b>0, 'x', \"y\"), f(1, 2))",
         "SELECT (CASE WHEN a>0 THEN (CASE WHEN b>0 THEN 'x' ELSE 'y' END) ELSE f(1, 2) END)"},
        {"SELECT Format(Now(),\"YYYYMMDD\")", "SELECT Format(Now(),'YYYYMMDD')"},
        // Names in brackets and text in literals are never touched.
        {"SELECT [True], 'DELETE * FROM x & True' FROM [My Tab]",
         "SELECT [True], 'DELETE * FROM x & True' FROM [My Tab]"},
        {"SELECT * FROM T WHERE ID=:ID AND TrueName=1", "SELECT * FROM T WHERE ID=:ID AND TrueName=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translateDesktopSql(QString::fromUtf8(c.desktop)).toStdString(), c.sqlite);

    // A literal that is never closed has no sensible translation and must raise an error.
    EXPECT_THROW(translateDesktopSql(QStringLiteral("SELECT 'open")), DbError);
    // IIf needs three arguments; two are refused.
    EXPECT_THROW(translateDesktopSql(QStringLiteral("SELECT IIf(a, b)")), DbError);
}

TEST(SqlDialect, TranslatedTextsKeepTheirMeaningOnTheEngine)
{
    test::ProgramFolder folder;
    auto db = folder.open();
    db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (5, 5, 'Name'), (6, 5, 'Филиал')"));

    // A double-quoted literal is text even where a column of that name exists.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION WHERE NAME = \"Name\"")).toInt(), 1);
    // The & joins text with a number, so ID 6 has to turn into the text "6".
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NAME & \"-\" & ID FROM T_INSTITUTION WHERE ID = 6")).toString(),
              QStringLiteral("Филиал-6"));
    // Only organisation 5 is its own parent, so the sum is 1 + 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Sum(IIf(ID=PARENT_ID, 1, 0)) FROM T_INSTITUTION")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_TITUL_OKFS WHERE [Selected]=TRUE")),
              db->scalar(QStringLiteral("SELECT count(*) FROM T_TITUL_OKFS WHERE Selected = 1")));

    // Gives the DELETE below something to remove; otherwise the final count of 0 would prove
    // nothing.
    db->exec(QStringLiteral(
        "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (5, 447, 0, 1, 'a', 'b')"));
    db->exec(QStringLiteral("DELETE * FROM T_ERROR;"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), 0);

    // A fixed time makes the formatted text predictable. Its single-digit day, month, hour, minute
    // and second show the padding with zeros, and MM (month, 02) differs from NN (minutes, 05).
    setSqlClock([] { return QDateTime(QDate(2019, 2, 7), QTime(9, 5, 3)); });
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Format(Now(),\"YYYYMMDD\")")).toString(), QStringLiteral("20190207"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Format(Now(),\"DD.MM.YYYY HH:NN:SS\")")).toString(),
              QStringLiteral("07.02.2019 09:05:03"));
    // The clock is set through a free function and not on the connection, so it is cleared here to
    // keep the fixed time from reaching later tests.
    setSqlClock({});

    // The control's data-set text: a derived table with UNION ALL and a join, named parameters by position.
    const QString control = QStringLiteral(
        "SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, TT.GR3\n"
        "FROM (SELECT ID, ID_FORM, 0 AS Empty,ID_SECTION,ID_ROW,GR3 FROM T_DATA WHERE ID_SECTION<>2\n"
        "UNION ALL\n"
        "SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, T_DIC_Building.Name AS Empty, T_DATA.ID_SECTION AS "
        "ID_SECTION, "
        "T_DATA.ID_ROW AS ID_ROW, T_DATA.GR3\n"
        "FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE ID_SECTION=2) AS TT\n"
        "WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM\n"
        "ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;");
    // The section 1 row arrives through the first half of the union with 0 as Empty, the section 2
    // rows through the join with the building's name. The row of organisation 6 is there to be
    // filtered out by :ID.
    db->exec(
        QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES "
                       "(5, 447, 1, 1, 0, 10), (5, 447, 2, 1, 1, 1990), (5, 447, 2, 2, 999, 1), (6, 447, 1, 1, 0, 3)"));
    Statement rows = db->prepare(control);
    // Bound by position, so 5 goes to :ID and 447 to :ID_FORM, in the order in which the names
    // appear in the text.
    rows.bindAll({5, 447});
    QStringList seen;
    while (rows.next())
        seen << QStringLiteral("%1/%2/%3")
                    .arg(rows.value(1).toString(), rows.value(2).toString(), rows.value(0).toString());
    // The building of an unknown kind (999) is not in the set.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1/1/0"), QStringLiteral("2/1/Учебный корпус")}));
}
