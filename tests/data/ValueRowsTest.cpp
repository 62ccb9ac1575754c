// The statements of the rows of values: what they write is read back in the key's order, and what a row may not
// carry is written nowhere.

#include "data/ValueRows.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

using namespace zorv;
using namespace zorv::data;

namespace {

constexpr int Form = ReportDatabase::FormId;

ValueRow rowOf(int section, int row, qlonglong kind, double first)
{
    ValueRow made{section, row, kind, {}};
    made.values[0] = first;
    made.values[ValueColumnCount - 1] = first + 0.5;
    return made;
}

// (organisation, section, row, kind, first value, last value) of every row the statement reads.
using Read = std::tuple<qlonglong, int, int, qlonglong, double, double>;
std::vector<Read> readAll(Statement rows)
{
    std::vector<Read> read;
    while (rows.next()) {
        const ValueRow row = valueRowOf(rows);
        read.emplace_back(rows.value(rowColumn::Organisation).toLongLong(), row.section, row.row, row.kind,
                          row.values[0], row.values[ValueColumnCount - 1]);
    }
    return read;
}

class ValueRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& [id, parent] : {std::pair{10, 10}, {11, 10}, {20, 20}, {21, 20}})
            test::insertOrganisation(*db, id, parent);
        ASSERT_FALSE(kinds.isEmpty());
        kind = kinds.keys().first();
    }

    test::ProgramFolder folder;
    std::unique_ptr<Connection> db = folder.open();
    const BuildingKinds kinds = readBuildingKinds(*db);
    qlonglong kind = 0;
};

TEST_F(ValueRowsTest, RowsWrittenAreReadInKeyOrderByOrganisationSectionOrFamily)
{
    ValueRowWriter head(*db, 10, Form, ValueRowWriter::Mode::Insert, kinds);
    for (const ValueRow& row :
         {rowOf(3, 1, 0, 7), rowOf(1, 2, 0, 2), rowOf(BuildingsSection, 1, kind, 5), rowOf(1, 1, 0, 1)})
        head.write(row);
    ValueRowWriter(*db, 11, Form, ValueRowWriter::Mode::Insert, kinds).write(rowOf(1, 1, 0, 11));
    ValueRowWriter(*db, 21, Form, ValueRowWriter::Mode::Insert, kinds).write(rowOf(1, 1, 0, 21));

    const std::vector<Read> everyRow{
        {10, 1, 1, 0, 1, 1.5}, {10, 1, 2, 0, 2, 2.5}, {10, BuildingsSection, 1, kind, 5, 5.5}, {10, 3, 1, 0, 7, 7.5}};
    EXPECT_EQ(readAll(readOrganisationRows(*db, 10, Form)), everyRow);
    EXPECT_EQ(readAll(readOrganisationRows(*db, 10, Form, 1)),
              std::vector<Read>(everyRow.begin(), everyRow.begin() + 2));
    EXPECT_TRUE(readAll(readOrganisationRows(*db, 10, Form + 1)).empty());

    std::vector<Read> family = readAll(readFamilyRows(*db, 10, Form, 1));
    std::sort(family.begin(), family.end());
    EXPECT_EQ(family, (std::vector<Read>{{10, 1, 1, 0, 1, 1.5}, {10, 1, 2, 0, 2, 2.5}, {11, 1, 1, 0, 11, 11.5}}));
    EXPECT_EQ(readAll(readFamilyRows(*db, 10, Form)).size(), 5U);

    // A row of a stored key: refused when inserted, written over when replaced.
    EXPECT_THROW(head.write(rowOf(1, 1, 0, 9)), platform::Error);
    ValueRowWriter(*db, 10, Form, ValueRowWriter::Mode::Replace, kinds).write(rowOf(1, 1, 0, 9));
    EXPECT_EQ(readAll(readOrganisationRows(*db, 10, Form, 1)).front(), Read(10, 1, 1, 0, 9, 9.5));

    EXPECT_EQ(updateValue(*db, 10, Form, {1, 2, 0, {}}, LastValueColumn, 4), 1);
    EXPECT_EQ(readAll(readOrganisationRows(*db, 10, Form, 1)).back(), Read(10, 1, 2, 0, 2, 4));
    EXPECT_EQ(updateValue(*db, 10, Form, {1, 3, 0, {}}, FirstValueColumn, 4), 0) << "no such row";
    EXPECT_THROW(updateValue(*db, 10, Form, {1, 2, 0, {}}, LastValueColumn + 1, 4), platform::Error);
}

TEST_F(ValueRowsTest, ARowItsKindOrValuesRefuseIsWrittenNowhere)
{
    const qlonglong unknownKind = 9'999'999;
    const struct
    {
        ValueRow row;
        QString refusal;
    } cases[] = {
        {rowOf(1, 1, kind, 1),
         QStringLiteral("раздел 1.1, строка 01: DIC_VAL=%1 вне раздела 1.2: вид здания указывается только в "
                        "разделе 1.2")
             .arg(kind)},
        {rowOf(BuildingsSection, 1, unknownKind, 1),
         QStringLiteral("раздел 1.2, строка 01: неизвестный вид здания DIC_VAL=9999999")},
        {rowOf(1, 1, 0, -1), QStringLiteral("раздел 1.1, строка 01: GR3: ") + messages::ValueOutOfRange},
        {rowOf(1, 1, 0, 1e10), QStringLiteral("раздел 1.1, строка 01: GR3: ") + messages::ValueTooLarge},
    };
    for (const auto mode : {ValueRowWriter::Mode::Insert, ValueRowWriter::Mode::Replace}) {
        ValueRowWriter writer(*db, 10, Form, mode, kinds);
        for (const auto& c : cases) {
            try {
                writer.write(c.row);
                ADD_FAILURE() << "written: " << c.refusal.toStdString();
            } catch (const platform::Error& error) {
                EXPECT_EQ(error.message().toStdString(), c.refusal.toStdString());
            }
        }
    }
    EXPECT_TRUE(readAll(readOrganisationRows(*db, 10, Form)).empty());

    EXPECT_EQ(addBuilding(*db, 10, Form, 1, unknownKind, kinds),
              std::optional<QString>(QStringLiteral("неизвестный вид здания DIC_VAL=9999999")));
    EXPECT_TRUE(readAll(readOrganisationRows(*db, 10, Form)).empty());
    EXPECT_FALSE(addBuilding(*db, 10, Form, 1, kind, kinds).has_value());
    EXPECT_FALSE(addBuilding(*db, 10, Form, 2, kind, kinds).has_value());
    deleteBuilding(*db, 10, Form, 1, kind);
    EXPECT_EQ(readAll(readOrganisationRows(*db, 10, Form)), (std::vector<Read>{{10, BuildingsSection, 2, kind, 0, 0}}));
}

} // namespace
