// The head organisation's overview of its branches and the college's summed figures, on a head organisation
// with three branches: one ready, one whose figures the control finds fault with, one without data.

#include "college/HeadOverview.h"
#include "college/ConsolidatedPages.h"
#include "college/ConsolidatedSectionModel.h"
#include "college/Consolidation.h"
#include "control/ControlRun.h"
#include "control/ProtocolTable.h"
#include "data/FormEdition.h"
#include "data/Transaction.h"
#include "data/ValueColumns.h"
#include "entry/NumberPicture.h"
#include "entry/TypedCells.h"
#include "output/ReadinessChecks.h"
#include "platform/NumberText.h"
#include "support/FilledOrganisation.h"
#include "support/MergeFixture.h"
#include "support/Zorvctl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace zorv;
using namespace zorv::test;

namespace {

constexpr qlonglong Head = HeadId;
constexpr qlonglong Ready = 1002;
constexpr qlonglong Faulty = 1003;
constexpr qlonglong Empty = 1004;
constexpr int Form = data::CurrentForm.id;

using RowKey = std::tuple<int, int, qlonglong>; // section, row, Dic_Val
using Values = std::map<RowKey, std::vector<double>>;

// Lines as `zorvctl values` and `zorvctl consolidated` print them; an empty field is NaN.
Values parseValues(const QString& text, QList<RowKey>* order = nullptr)
{
    Values values;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // An EXPECT, because an ASSERT returns without a value and cannot stand in a function that
        // returns one. The fields are three of the key and eleven values.
        EXPECT_EQ(fields.size(), 14) << line.toStdString();
        const RowKey key{fields[0].toInt(), fields[1].toInt(), fields[2].toLongLong()};
        std::vector<double> numbers;
        for (const QString& field : fields.mid(3))
            numbers.push_back(field.isEmpty() ? std::nan("")
                                              : QString(field).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        // Building rows can share a key, and then the last one stays in the map. The order list
        // still gets an entry for each line, so it is the one to count lines with.
        values[key] = numbers;
        if (order)
            order->append(key);
    }
    return values;
}

class HeadOverview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        insertFilledOrganisation(*db, Head, Head);
        insertFilledOrganisation(*db, Ready, Head);
        // The 3 gives this branch three building rows; the other two filled organisations have
        // two.
        insertFilledOrganisation(*db, Faulty, Head, 3);
        // 123.25 has an exact binary form, so later checks can compare it with plain equality. The
        // other filled organisations hold 7600 in this cell.
        setValue(*db, Faulty, 1, 1, 3, 123.25); // row 01 no longer the sum of its parts
        setValue(*db, Faulty, 8, 1, 3, 3);      // another speed code
        insertOrganisation(*db, Empty, Head);
        db->exec(QStringLiteral("UPDATE T_INSTITUTION SET INN = '' WHERE ID = ?"), {Empty}); // not checked: no data
    }

    // For runs that are to succeed. Tests of refusals call runZorvctl themselves, since they need
    // the status and the standard error.
    QString zorvctl(const QStringList& args)
    {
        const ZorvctlResult run = runZorvctl(folder.path(), args);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run.out;
    }

    // Declared before the connection, as members are made in this order and destroyed in the
    // reverse: the database is opened in a folder that exists and closed before the folder goes.
    ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

} // namespace

TEST_F(HeadOverview, LinesSayWhichOrganisationIsReadyAndWhyNotLeavingTheProtocolAlone)
{
    // A row of an earlier control run lies in the protocol. The overview runs the control for the
    // branches, and the count of 1 after it shows that it neither cleared the table nor wrote its
    // own findings there.
    db->exec(QStringLiteral(
        "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (1, 447, 1, 1, 'a', 'b')"));
    const QList<college::OverviewLine> lines = college::headOverview(*db, Head);
    EXPECT_EQ(control::ProtocolTable::read(*db).size(), 1u);

    ASSERT_EQ(lines.size(), 4);
    const int required = lines[0].requiredSections;
    // The expected lines below use this number as their measure. If it were 0, a filled
    // organisation and an empty one would look alike.
    EXPECT_GT(required, 10);
    struct Expected
    {
        qlonglong id;
        bool head;
        int filled;
        bool ready;
        QString reason;
    };
    // The head comes first and the branches follow by ID, which is also the order in which the
    // command prints them. The reason stays empty for an organisation that is ready.
    const Expected expected[] = {
        {Head, true, required, true, {}},
        {Ready, false, required, true, {}},
        {Faulty, false, required, false, QStringLiteral("Наличие ошибок в протоколе контроля.")},
        {Empty, false, 0, false, QStringLiteral("Отсутствуют данные по филиалу.")},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i].id);
        EXPECT_EQ(lines[i].id, expected[i].id);
        EXPECT_EQ(lines[i].name, QStringLiteral("Организация %1").arg(expected[i].id));
        EXPECT_EQ(lines[i].head, expected[i].head);
        EXPECT_EQ(lines[i].filledSections, expected[i].filled);
        EXPECT_EQ(lines[i].requiredSections, required);
        EXPECT_EQ(lines[i].ready, expected[i].ready);
        EXPECT_EQ(lines[i].reason, expected[i].reason);
        // Findings appear for the faulty branch alone. The branch without data has none although
        // its INN is empty, because it is not put through the control.
        EXPECT_EQ(lines[i].findings == 0, expected[i].id != Faulty);
    }
    // As many findings as the control writes into the protocol.
    EXPECT_EQ(static_cast<std::size_t>(lines[2].findings), control::runControl(*db, Faulty).protocol.size());

    // The expected output is built from the lines just checked: ID, name, filled and required
    // sections, findings, state and reason, parted by tabs. A ready organisation's line ends with
    // a tab, since its reason is empty.
    QStringList printed;
    for (const college::OverviewLine& line : lines) {
        printed << QStringList{QString::number(line.id),
                               line.name,
                               QString::number(line.filledSections),
                               QString::number(required),
                               QString::number(line.findings),
                               line.ready ? QStringLiteral("готов") : QStringLiteral("не готов"),
                               line.reason}
                       .join(QLatin1Char('\t'));
    }
    EXPECT_EQ(zorvctl({QStringLiteral("overview"), QString::number(Head)}),
              printed.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(HeadOverview, HeadOrganisationIsHeldToTheOutputFilesOwnChecks)
{
    // Reads the overview again at each call, so it shows the database as the statements before it
    // left it.
    const auto headLine = [&] { return college::headOverview(*db, Head).first(); };

    // The numbers in the database are not the ones the user sees: sections 6 and 9 are 2.1 and 2.4
    // of the form, as the reason below names them.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ? AND ID_SECTION IN (6, 9)"), {Head});
    college::OverviewLine line = headLine();
    EXPECT_EQ(line.filledSections, line.requiredSections - 2);
    EXPECT_FALSE(line.ready);
    EXPECT_EQ(line.reason,
              QStringLiteral("Не заполнены следующие разделы по головной образовательной организации: 2.1, 2.4"));

    // The buildings count as the output file's check counts them, also of a kind the dictionary lacks (which
    // the control's data set leaves out).
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ? AND ID_SECTION IN (2, 6)"), {Head});
    // Section 2, shown as 1.2, now has just this row, of kind 999. If the row did not count, 1.2
    // would join the list of the reason and the filled sections would be three fewer than
    // required, not two.
    db->exec(QStringLiteral(
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (?, ?, 2, 1, 999, 5)"),
             {Head, Form});
    line = headLine();
    EXPECT_EQ(line.filledSections, line.requiredSections - 2);
    EXPECT_EQ(line.reason,
              QStringLiteral("Не заполнены следующие разделы по головной образовательной организации: 2.1, 2.4"));

    // Leaves the building row alone, so one section is filled, and the output file's check must
    // list the remaining ones.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ? AND ID_SECTION <> 2"), {Head});
    EXPECT_EQ(headLine().filledSections, 1);
    EXPECT_EQ(output::unfilledSections(*db, Head).size(), headLine().requiredSections - 1);

    // With no data left, the reason is the general sentence in place of a list that would name
    // each section.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ?"), {Head});
    EXPECT_EQ(headLine().reason, QStringLiteral("Отсутствуют данные по головной образовательной организации."));

    // A head organisation of higher education reports through its branches alone.
    db->exec(QStringLiteral("UPDATE T_INSTITUTION SET ORG_TYPE = 'ВПО' WHERE ID = ?"), {Head});
    // The head still has no data here. The type of the organisation by itself turns the line from
    // not ready to ready.
    line = headLine();
    EXPECT_TRUE(line.ready);
    EXPECT_TRUE(line.reason.isEmpty());
}

TEST_F(HeadOverview, ARowOfAForbiddenBuildingKindIsNamed)
{
    // The row's value is 0 and its Dic_Val is -1, so it is the kind that is refused. The branch is
    // otherwise filled and was ready before.
    putRow(*db, Ready, 2, 1, 0, Form, -1);
    // Index 0 is the head, so 1 is the branch with the lowest ID, the one just changed.
    const college::OverviewLine line = college::headOverview(*db, Head)[1];
    EXPECT_FALSE(line.ready);
    EXPECT_EQ(line.reason, QStringLiteral("Недопустимый вид здания (DIC_VAL) в строках: организация 1002, раздел 1.2, "
                                          "строка 01: неизвестный вид здания DIC_VAL=-1"));
}

TEST_F(HeadOverview, OnlyAHeadOrganisationHasAnOverview)
{
    EXPECT_TRUE(college::headOverview(*db, Ready).isEmpty());
    EXPECT_TRUE(college::Consolidation::read(*db, Ready, Form).organisations().isEmpty());
    for (const QString& command : {QStringLiteral("overview"), QStringLiteral("consolidated")}) {
        // One ID is a branch and the other belongs to no organisation. The cast gives both
        // elements the same type, without which the list in the loop could not be deduced.
        for (const qlonglong id : {Ready, qlonglong(424242)}) {
            const ZorvctlResult run = runZorvctl(folder.path(), {command, QString::number(id)});
            // Any failure status will do, as the two IDs are refused for different reasons. What
            // matters is that nothing reaches the standard output that could be taken for a
            // result.
            EXPECT_NE(run.status, 0);
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_FALSE(run.err.isEmpty());
        }
    }
}

TEST_F(HeadOverview, SummedValuesAreTheSumsOfEachOrganisationsValuesCellByCell)
{
    // The expected sums are added up here from what "values" prints for the single organisations,
    // so they do not rest on the code that makes the consolidated figures.
    Values expected;
    QList<RowKey> buildings;
    std::map<RowKey, QList<std::vector<double>>> buildingValues;
    for (const qlonglong id : {Head, Ready, Faulty, Empty}) {
        for (const auto& [key, values] : parseValues(zorvctl({QStringLiteral("values"), QString::number(id)}))) {
            // Buildings are not added together but listed one by one, so their rows are kept aside
            // for the comparison further down.
            if (std::get<0>(key) == data::BuildingsSection) {
                buildingValues[key].append(values);
                continue;
            }
            // A key met for the first time gets an empty vector, which resize() fills with zeros;
            // for a known key the size is right already and the sum stays as it is.
            std::vector<double>& sum = expected[key];
            sum.resize(values.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                sum[i] += values[i];
        }
    }

    QList<RowKey> order;
    const Values summed = parseValues(zorvctl({QStringLiteral("consolidated"), QString::number(Head)}), &order);
    const college::SummedPictures pictures = college::SummedPictures::read(*db, Form);
    int codeCells = 0;
    for (const auto& [key, sum] : expected) {
        const auto& [section, row, dicVal] = key;
        SCOPED_TRACE(QStringLiteral("section %1 row %2").arg(section).arg(row).toStdString());
        ASSERT_TRUE(summed.contains(key));
        // The eleven values are GR3 to GR13, hence the column number i + 3: index 0 is GR3 and
        // index 10 is GR13.
        for (int i = 0; i < 11; ++i) {
            // A cell that holds a code from a list has no meaningful sum, as speed codes 5 and 3
            // do not make a code 8. It is printed empty and was read as NaN, which equals nothing
            // and needs isnan().
            if (entry::codesOfCell(section, row, i + 3)) {
                EXPECT_TRUE(std::isnan(summed.at(key)[i])) << "GR" << i + 3;
                ++codeCells;
            } else {
                // Rounded as the summed section shows it.
                EXPECT_DOUBLE_EQ(summed.at(key)[i], entry::roundedToPicture(sum[i], pictures.of(section, row, i + 3)))
                    << "GR" << i + 3;
            }
        }
    }
    // Proves that the branch for code cells was taken at all; without the count, the test would
    // pass if no cell were recognised as one.
    EXPECT_EQ(codeCells, 4); // the speeds of section 8
    // Rows with equal keys may follow each other in a sorted list, as the buildings of several
    // organisations do.
    EXPECT_TRUE(std::ranges::is_sorted(order));

    // Every organisation's buildings as they are: 2 + 2 + 3.
    int listedBuildings = 0;
    for (const auto& [key, values] : summed) {
        if (std::get<0>(key) != data::BuildingsSection)
            continue;
        // The map kept the last of the lines with this key and is compared with the first one
        // collected, so the test relies on buildings of the same row and kind having equal values
        // here.
        EXPECT_EQ(values, buildingValues.at(key).first());
        // Counts the printed lines with this key, not the single entry the map has for them.
        listedBuildings += order.count(key);
    }
    EXPECT_EQ(listedBuildings, 7);
    // Together with the look-up of each expected key above, this rules out additional rows in the
    // output.
    EXPECT_EQ(summed.size(), expected.size() + buildingValues.size());

    const college::Consolidation consolidation = college::Consolidation::read(*db, Head, Form);
    QStringList owners;
    for (const college::ConsolidatedBuilding& building : consolidation.buildings())
        owners << QString::number(building.row) + QLatin1Char(':') + QString::number(building.organisation);
    // Ordered by row and then by organisation. The faulty branch appears twice in row 1, with its
    // additional building, and neither entry hides the other.
    EXPECT_EQ(owners.join(QLatin1Char(' ')), QStringLiteral("1:1001 1:1002 1:1003 1:1003 2:1001 2:1002 2:1003"));
    EXPECT_FALSE(consolidation.buildings().first().kindName.isEmpty());
}

TEST_F(HeadOverview, CellsListWhatEachOrganisationContributes)
{
    const college::Consolidation consolidation = college::Consolidation::read(*db, Head, Form);
    const college::ConsolidatedRow* assets = consolidation.find(1, 1);
    ASSERT_NE(assets, nullptr);
    // cells[0] is GR3. It has no list of codes, so it carries a sum: 7600 + 7600 + 123.25 =
    // 15323.25.
    const college::ConsolidatedCell& number = assets->cells[0];
    EXPECT_EQ(number.codes, nullptr);
    EXPECT_DOUBLE_EQ(number.sum, 7600 + 7600 + 123.25);
    ASSERT_EQ(number.contributions.size(), 3); // the branch without data contributes nothing
    EXPECT_EQ(number.contributions[2].organisation, Faulty);
    EXPECT_EQ(number.contributions[2].value, 123.25);

    const college::ConsolidatedCell& speed = consolidation.find(8, 1)->cells[0];
    ASSERT_NE(speed.codes, nullptr);
    // The sum of a code cell stays at 0 and is not to be shown; the codes themselves are kept as
    // contributions, where the third is the 3 set for the faulty branch.
    EXPECT_EQ(speed.sum, 0);
    ASSERT_EQ(speed.contributions.size(), 3);
    EXPECT_EQ(speed.contributions[2].value, 3);

    // The grid of section 8 as the clerk sees it: the code cell shows nothing, its tool tip every code.
    entry::SectionTemplate eight;
    for (const entry::SectionTemplate& section : entry::readSectionTemplates(*db, Form)) {
        if (section.section == 8)
            eight = section;
    }
    college::ConsolidatedSectionModel model(eight.main, 8, false);
    model.load(*db, consolidation, Form);
    ASSERT_GT(model.rowCount(), 0);
    // The position in the grid is looked up, because the grid also has columns without a value,
    // such as the row names, and a grid index is therefore not a GR number.
    int speedColumn = -1;
    for (int column = 0; column < model.columnCount(); ++column) {
        if (eight.main.columns[column].valueColumn() == 3)
            speedColumn = column;
    }
    ASSERT_GE(speedColumn, 0);
    const QModelIndex cell = model.index(0, speedColumn);
    EXPECT_EQ(model.rowNumber(0), 1);
    EXPECT_EQ(cell.data().toString(), QString());
    // One line for each organisation that has data, with the code and its wording from the list.
    // The branch without data has no line.
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(),
              QStringLiteral("Организация 1001: код 5 - 2.0-30.0 Мбит/сек\nОрганизация 1002: код 5 - 2.0-30.0 "
                             "Мбит/сек\nОрганизация 1003: код 3 - 512 Кбит/сек – 999 Кбит/сек"));
    EXPECT_FALSE(model.flags(cell) & Qt::ItemIsEditable);
}

TEST_F(HeadOverview, SummedGridKeepsTheSectionPagesLayout)
{
    // The last argument limits the reading to section 1, which is what the page of a single
    // section needs.
    const college::Consolidation consolidation = college::Consolidation::read(*db, Head, Form, 1);
    entry::SectionTemplate one;
    for (const entry::SectionTemplate& section : entry::readSectionTemplates(*db, Form)) {
        if (section.section == 1)
            one = section;
    }
    college::ConsolidatedSectionModel model(one.main, 1, false);
    model.load(*db, consolidation, Form);
    ASSERT_EQ(model.rowCount(), 10);
    int value3 = -1;
    for (int column = 0; column < model.columnCount(); ++column) {
        if (one.main.columns[column].valueColumn() == 3)
            value3 = column;
    }
    ASSERT_GE(value3, 0);
    const QModelIndex sum = model.index(0, value3);
    EXPECT_DOUBLE_EQ(sum.data(entry::ValueRole).toDouble(), 15323.25);
    // Three contributing organisations make three lines and so two line breaks; the branch without
    // data adds none.
    EXPECT_EQ(sum.data(Qt::ToolTipRole).toString().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(sum.data(Qt::ToolTipRole).toString().contains(QStringLiteral("Организация 1003: 123")));
    // The header has to give the same levels of titles as the template, so that the summed page is
    // headed like the section page.
    EXPECT_EQ(model.headerData(value3, Qt::Horizontal, entry::TitleLevelsRole).toStringList(),
              one.main.columns[value3].titleLevels);
    // The row names come from the template.
    bool named = false;
    // Looks for a text in the first row in a column that has no value column. The sums cannot meet
    // this condition, so it must be the name of the row.
    for (int column = 0; column < model.columnCount(); ++column)
        named =
            named || (!model.index(0, column).data().toString().isEmpty() && !one.main.columns[column].valueColumn());
    EXPECT_TRUE(named);

    // A crossed-out cell shows its cross, as on the section page (section 1.3, row 01, column 8).
    entry::SectionTemplate three;
    for (const entry::SectionTemplate& section : entry::readSectionTemplates(*db, Form)) {
        if (section.section == 3)
            three = section;
    }
    college::ConsolidatedSectionModel areas(three.main, 3, false);
    areas.load(*db, college::Consolidation::read(*db, Head, Form, 3), Form);
    int crossed = 0;
    for (int row = 0; row < areas.rowCount(); ++row) {
        for (int column = 0; column < areas.columnCount(); ++column) {
            const QModelIndex index = areas.index(row, column);
            // The state travels through the model as an int, hence the cast of the enumerator. The
            // count after the loops makes sure that at least one crossed-out cell was met, or the
            // check of the "X" would be idle.
            if (index.data(entry::CellStateRole).toInt() == static_cast<int>(entry::CellState::CrossedOut)) {
                EXPECT_EQ(index.data().toString(), QStringLiteral("X"));
                ++crossed;
            }
        }
    }
    EXPECT_GT(crossed, 0);
}

TEST_F(HeadOverview, AnAddedOrMergedBranchChangesTheSumsOnTheNextReading)
{
    // Each call reads the database again, which is what the test is about: no figure may be kept
    // from an earlier reading. The connection is reached through the fixture, so the lambda also
    // works after db has been replaced.
    const auto assetsSum = [&] { return college::Consolidation::read(*db, Head, Form).find(1, 1)->cells[0].sum; };
    const double before = assetsSum();

    insertFilledOrganisation(*db, 1005, Head);
    EXPECT_DOUBLE_EQ(assetsSum(), before + 7600);
    EXPECT_EQ(college::headOverview(*db, Head).size(), 5);

    // A branch that is registered but has no values leaves the sum as it was; its figures arrive
    // with the merge.
    insertOrganisation(*db, BranchId, Head);
    EXPECT_DOUBLE_EQ(assetsSum(), before + 7600);
    BranchInstallation branch;
    const QString file = branch.writeBranchFile();
    db.reset(); // the merge runs as another program
    zorvctl({QStringLiteral("merge"), QString::number(Head), file});
    // Opened again before the next reading, as assetsSum uses this same member.
    db = folder.open();
    // The merged file brings 7600.125, which differs from the 7600 of the other branches. The
    // eighth shows that the value comes from the file and that no decimals were lost.
    EXPECT_DOUBLE_EQ(assetsSum(), before + 7600 + 7600.125);
    const college::OverviewLine merged = college::headOverview(*db, Head).last();
    EXPECT_EQ(merged.id, BranchId);
    EXPECT_EQ(merged.name, BranchName);
    // The merge has to fill the required sections in full, not just the cell summed above.
    EXPECT_EQ(merged.filledSections, merged.requiredSections);
}

namespace {

// A college of 1 500 branches, more organisations than the engine takes parameters in one statement, each
// branch with one value in section 1.1 and every hundredth with a building.
class LargeCollege : public ::testing::Test
{
protected:
    static constexpr int Branches = 1500;
    // Has four decimals and no exact binary form, so that adding it 1500 times gathers a visible
    // error. The true sum is 1500 × 903.0468 = 1354570.2.
    static constexpr double Value = 903.0468;

    void SetUp() override
    {
        // One transaction around the more than 3000 inserts, which would otherwise be committed
        // one by one and make the set-up slow.
        data::Transaction transaction(*db);
        // The head is its own parent and gets no values, so the sums below come from the branches
        // alone.
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (?, ?, 'Колледж')"),
                 {Head, Head});
        for (int i = 1; i <= Branches; ++i) {
            const qlonglong id = Head + i;
            db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (?, ?, ?)"),
                     {id, Head, QStringLiteral("Филиал № %1").arg(i)});
            putRow(*db, id, 1, 1, Value);
            // Gives 15 buildings, for branches 100, 200 and so on to 1500; the last branch is
            // among them.
            if (i % 100 == 0)
                putRow(*db, id, data::BuildingsSection, 1, 1, Form, 1);
        }
        transaction.commit();
    }

    ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

} // namespace

TEST_F(LargeCollege, SummedFiguresAndTheOverviewTakeEveryBranch)
{
    const college::Consolidation consolidation = college::Consolidation::read(*db, Head, Form);
    // The branches and the head itself, which is listed although it has no data.
    ASSERT_EQ(consolidation.organisations().size(), Branches + 1);
    const college::ConsolidatedRow* summed = consolidation.find(1, 1);
    ASSERT_NE(summed, nullptr);
    // The sum is kept unrounded, so it is compared within a tolerance: the order of adding decides
    // its last binary digits.
    EXPECT_NEAR(summed->cells[0].sum, Branches * Value, 1e-6);
    EXPECT_EQ(summed->cells[0].contributions.size(), Branches);
    EXPECT_EQ(consolidation.buildings().size(), Branches / 100);
    // The reading limited to one section must also reach every branch, and is checked on the
    // buildings because they are listed and not summed.
    EXPECT_EQ(college::Consolidation::read(*db, Head, Form, data::BuildingsSection).buildings().size(), Branches / 100);

    const ZorvctlResult printed = runZorvctl(folder.path(), {QStringLiteral("consolidated"), QString::number(Head)});
    ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
    // The sum as the summed section shows it, without the noise of adding binary fractions 1 500 times.
    const std::vector<college::ConsolidatedPage> pages = college::readConsolidatedPages(*db, Head, Form, 1);
    ASSERT_EQ(pages.size(), 1u);
    const college::ConsolidatedSectionModel& shown = *pages.front().main;
    int column = 0;
    // Finds the grid column of GR3, which section 1 has; the columns before it, such as the row
    // names, are passed over.
    while (shown.grid().columns[column].valueColumn() != 3)
        ++column;
    // Rounded to the picture of the cell and parted into groups, the sum reads 1 354 570,2.
    EXPECT_EQ(shown.index(0, column).data().toString(), QStringLiteral("1") + entry::GroupSeparator +
                                                            QStringLiteral("354") + entry::GroupSeparator +
                                                            QStringLiteral("570,2"));
    const QString first = printed.out.section(QLatin1Char('\n'), 0, 0);
    ASSERT_TRUE(first.startsWith(QStringLiteral("1\t1\t0\t"))) << first.toStdString();
    // The printed line has the same rounding as the page but no group separators, so another
    // program can read the number.
    EXPECT_EQ(first.section(QLatin1Char('\t'), 3, 3), QStringLiteral("1354570,2"));
    // The unrounded sum must still show its error when written out. If it did not, the two checks
    // above would pass without any rounding and prove nothing.
    EXPECT_NE(number::fileText(summed->cells[0].sum), QStringLiteral("1354570,2")) << "the sum's binary noise";

    const QList<college::OverviewLine> lines = college::headOverview(*db, Head);
    ASSERT_EQ(lines.size(), Branches + 1);
    EXPECT_EQ(lines.last().id, Head + Branches);
    // The last branch is number 1500, a multiple of 100, and so has both a value and a building.
    EXPECT_EQ(lines.last().filledSections, 2); // 1.1 and its building in 1.2
}
