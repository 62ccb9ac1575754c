#include "data/SqlFunctions.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::data;

// The program's statements use a few things beyond the engine's core SQL: its own functions, bracketed
// names, derived tables with UNION ALL, named parameters bound by position.
TEST(EngineSql, TheProgramsStatementsRunOnTheEngine)
{
    test::ProgramFolder folder;
    auto db = folder.open();
    db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (5, 5, 'Name'), (6, 5, 'Филиал')"));

    setSqlClock([] { return QDateTime(QDate(2019, 2, 7), QTime(9, 5, 3)); });
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Format(Now(),'YYYYMMDD')")).toString(), QStringLiteral("20190207"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Format(Now(),'DD.MM.YYYY HH:NN:SS')")).toString(),
              QStringLiteral("07.02.2019 09:05:03"));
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
    db->exec(
        QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES "
                       "(5, 447, 1, 1, 0, 10), (5, 447, 2, 1, 1, 1990), (5, 447, 2, 2, 999, 1), (6, 447, 1, 1, 0, 3)"));
    Statement rows = db->prepare(control);
    rows.bindAll({5, 447});
    QStringList seen;
    while (rows.next())
        seen << QStringLiteral("%1/%2/%3")
                    .arg(rows.value(1).toString(), rows.value(2).toString(), rows.value(0).toString());
    // The building of an unknown kind (999) is not in the set.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1/1/0"), QStringLiteral("2/1/Учебный корпус")}));
}
