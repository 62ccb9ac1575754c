// zorvctl control, run as a separate program on a temporary program folder.

#include "TestConfig.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"
#include "support/Zorvctl.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Prepares three organisations directly in the database, one consistent, one with two errors
// planted and one without data, then runs zorvctl control on each. Findings go to standard output
// as tab-separated protocol rows with status 1, a clean organisation prints nothing and gives 0,
// and an unknown or non-numeric ID gives 2. A refusal for lack of data shares status 1 but writes
// to standard error.
TEST(ZorvctlControl, PrintsTheProtocolAndExitsByWhatItFound)
{
    test::ProgramFolder folder;
    {
        const auto db = folder.open();
        test::insertFilledOrganisation(*db, 1001, 1001);
        test::insertFilledOrganisation(*db, 1002, 1001);
        // One value breaks two rules: 6000 exceeds the 5000 of column 5 in the same row, and
        // column 6 now adds up to 16400 against the 14400 in row 01.
        test::setValue(*db, 1002, 15, 2, 6, 6000);
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET KPP = '12345' WHERE ID = 1002"));
        test::insertOrganisation(*db, 1003, 1001);
    }

    test::ZorvctlResult run = test::runZorvctl(folder.path(), {QStringLiteral("control"), QStringLiteral("1001")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());

    run = test::runZorvctl(folder.path(), {QStringLiteral("control"), QStringLiteral("1002")});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("1002\t447\t0\t2\tНекорректное значение КПП в реквизитах организации\t12345\n"
                                      "1002\t447\t15\t2\tГрафа 5 строка 02 >= графа 6 строка 02\t5000,0 >= 6000,0\n"
                                      "1002\t447\t15\t0\tСтрока 01 графа 6 = Сумме строк (02+03+06+07) графы 6\t"
                                      "14400,0 = 6000,0+8000,0+1500,0+900,0\n"));

    run = test::runZorvctl(folder.path(), {QStringLiteral("control"), QStringLiteral("1003")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QStringLiteral("Невозможно провести проверку по формулам контроля, т.к.\r\n"
                                      "отсутствуют данные по выбранной образовательной организации.\n"));

    EXPECT_EQ(test::runZorvctl(folder.path(), {QStringLiteral("control"), QStringLiteral("4242")}).status, 2);
    EXPECT_EQ(test::runZorvctl(folder.path(), {QStringLiteral("control"), QStringLiteral("x")}).status, 2);
}

} // namespace
