// The rules of the stored data that every window and command asks: kinds of organisation and installation,
// which rows of T_DATA count as filled, and the edition of the form.

#include "data/FilledRows.h"
#include "data/FormEdition.h"
#include "data/Organisations.h"
#include "data/ValueRowRules.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <vector>

using namespace zorv;
using namespace zorv::data;

TEST(InstallationKind, OnlyTheBranchValueMarksABranchInstallation)
{
    const struct
    {
        QVariant kind;
        bool branch;
    } cases[] = {
        {QVariant(), false},               // empty T_TYPE_DB or NULL
        {0, false},                        // head-organisation installation
        {1, true},                         // branch installation
        {2, false},                        // unknown kind
        {QStringLiteral("1"), true},       // the same value stored as text
        {QStringLiteral("филиал"), false}, // not a number
        {QVariant::fromValue(qlonglong(1)), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBranchInstallation(c.kind), c.branch) << c.kind.toString().toStdString();
}

TEST(OrganisationKind, HeadIsItsOwnParentAndHigherEducationIsMarkedVpo)
{
    EXPECT_TRUE(isHeadOrganisation(5, 5));
    EXPECT_FALSE(isHeadOrganisation(6, 5));
    EXPECT_TRUE(isHigherEducation(QStringLiteral("ВПО")));
    EXPECT_FALSE(isHigherEducation(QStringLiteral("СПО")));
    EXPECT_FALSE(isHigherEducation(QString()));

    test::ProgramFolder folder;
    const auto db = folder.open();
    test::insertOrganisation(*db, 10, 10);
    test::insertOrganisation(*db, 11, 10);
    EXPECT_TRUE(isHeadOrganisation(*db, 10));
    EXPECT_FALSE(isHeadOrganisation(*db, 11));
    EXPECT_FALSE(isHeadOrganisation(*db, 4242)) << "an ID that is not stored";
}

// Each head with its branches, the branches by their names as a person reads the numbers in them.
TEST(OrganisationKind, ChooserOrdersBranchesByTheNumbersInTheirNames)
{
    zorv::test::ProgramFolder folder;
    const auto db = folder.open();
    const struct
    {
        qlonglong id;
        qlonglong parent;
        const char* name;
    } rows[] = {{1001, 1001, "Колледж"},    {1002, 1001, "Филиал № 10"}, {1003, 1001, "Филиал № 2"},
                {1004, 1001, "филиал № 1"}, {1005, 1001, "Филиал № 2"},  {900, 900, "Другой колледж"},
                {1006, 900, "Филиал 3"},    {1007, 1001, "Агрофилиал"}};
    for (const auto& row : rows)
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (?, ?, ?)"),
                 {row.id, row.parent, QString::fromUtf8(row.name)});
    QList<qlonglong> order;
    for (const Organisation& organisation : readOrganisations(*db))
        order << organisation.id;
    EXPECT_EQ(order, (QList<qlonglong>{900, 1006, 1001, 1007, 1004, 1003, 1005, 1002}));
}

TEST(FilledRows, ARowWithAPositiveSumIsFilled)
{
    test::ProgramFolder folder;
    const auto db = folder.open();
    for (qlonglong id : {10, 11, 12})
        test::insertOrganisation(*db, id, 10);
    test::writeRows(*db, 10, {{1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5}}}); // GR13, the last value, counts
    test::writeRows(*db, 11, {{1, 1, {0, 0}}});                              // a row of zeros is not filled
    test::writeRows(*db, 12, {{1, 1, {2, -2}}});                             // nor one whose values cancel out
    EXPECT_EQ(organisationsWithData(*db), QList<qlonglong>{10});
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM T_DATA AS D WHERE ") + filledRowCondition(QStringLiteral("D")))
            .toInt(),
        1);
}

// The condition on values read decides as the engine's condition on the stored row, also where the order of the
// additions shows (1E16 + 1 - 1E16 is nothing, -1E16 + 1E16 + 1 is 1) and at the edges of the doubles.
TEST(FilledRows, ValuesReadAreFilledAsTheEngineDecides)
{
    const double huge = std::numeric_limits<double>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<double>> rows = {
        {},
        {0.5},
        {2, -2},
        {0.1, 0.2, -0.3},
        {0.3, -0.1, -0.2},
        {1e16, 1, -1e16},
        {-1e16, 1e16, 1},
        {1, 1e16, -1e16},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-300},
        {-1e-300},
        {huge, huge},
        {huge, huge, -huge},
        {infinity, -infinity, 1},
        {-0.0, 0.0},
        {4503599627370497, 0.5, -4503599627370497},
    };
    test::ProgramFolder folder;
    const auto db = folder.open();
    test::insertOrganisation(*db, 10, 10);
    for (const std::vector<double>& values : rows) {
        SCOPED_TRACE(testing::PrintToString(values));
        db->exec(QStringLiteral("DELETE FROM T_DATA"));
        test::writeRows(*db, 10, {{1, 1, values}});
        Statement row = db->prepare(QStringLiteral("SELECT ") + filledRowCondition() + QStringLiteral(", ") +
                                    valueColumnList() + QStringLiteral(" FROM T_DATA"));
        ASSERT_TRUE(row.next());
        std::array<std::optional<double>, ValueColumnCount> read;
        for (int column = 0; column < ValueColumnCount; ++column)
            read[column] = row.number(1 + column);
        EXPECT_EQ(isFilledRow(read), row.number(0).value_or(0) != 0);
    }
}

TEST(FormEdition, EveryPartNamesTheYearAndTheDatabaseHoldsItsTemplate)
{
    const QString year = QString::number(CurrentForm.year);
    for (QStringView part :
         {CurrentForm.windowTitle, CurrentForm.shortTitle, CurrentForm.codeTemplate, CurrentForm.fileNameYear})
        EXPECT_TRUE(part.contains(year)) << part.toString().toStdString();

    test::ProgramFolder folder;
    EXPECT_GT(folder.open()
                  ->scalar(QStringLiteral("SELECT count(*) FROM T_FORM_ROW WHERE ID_FORM = ?"), {CurrentForm.id})
                  .toInt(),
              0);
}

// The values typing gives: no sign, at most ten digits before the decimal comma, any decimals.
TEST(ValueRowRules, ValuesAreThoseTypingCouldGive)
{
    const QString outOfRange = QStringLiteral("Неверный формат или значение вне допустимого диапазона");
    const QString tooLarge = QStringLiteral("Значение превышает предельно допустимое.");
    const struct
    {
        double value;
        QString refusal; // empty: stored
    } cases[] = {
        {0, {}},
        {-0.0, {}},
        {1e-300, {}},
        {9999999999, {}},
        {9999999999.999, {}},
        {1e10, tooLarge},
        {std::numeric_limits<double>::max(), tooLarge},
        {std::numeric_limits<double>::infinity(), tooLarge},
        {-1e-300, outOfRange},
        {-5, outOfRange},
        {std::numeric_limits<double>::quiet_NaN(), outOfRange},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueRefusal(c.value).value_or(QString()), c.refusal) << c.value;
}
