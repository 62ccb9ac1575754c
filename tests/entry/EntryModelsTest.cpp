// The data-entry models over the real report database: the form template, the section rows, the buildings and
// the building-kind classifier.

#include "entry/BuildingModel.h"
#include "entry/ClassifierModel.h"
#include "entry/EntryTestSupport.h"
#include "entry/KeyRules.h"
#include "entry/SectionDataModel.h"
#include "entry/SectionRows.h"
#include "entry/SectionTemplate.h"
#include "entry/TypedValue.h"
#include "platform/Error.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::entry;
using zorv::test::EntryFolder;

namespace {

// Fixture for the models without any window: the tests call them directly and compare what they
// show with what T_DATA holds.
class EntryModels : public ::testing::Test, protected EntryFolder
{
protected:
    // Reads the templates anew on each call, so it sees changes a test made to the template
    // tables. A section without a template is reported as a failure, and the test goes on with an
    // empty one.
    SectionTemplate sectionTemplate(int section)
    {
        // The list is a temporary that lives until the loop ends, so the template found is
        // returned as a copy.
        for (const SectionTemplate& t : readSectionTemplates(*db, Form)) {
            if (t.section == section)
                return t;
        }
        ADD_FAILURE() << "no template of section " << section;
        return {};
    }

    // A model of one grid of a section, loaded for the organisation, checked by Qt's model tester.
    std::unique_ptr<SectionDataModel> loadedGrid(int section, bool appendix = false)
    {
        // The rows must exist before the model reads them. Rows already there keep their values,
        // so a test may fill in cells first and load the grid afterwards.
        addSectionRows(*db, Organisation, Form, section);
        const SectionTemplate t = sectionTemplate(section);
        // Only the sections in two grids have an appendix; asking for one elsewhere would
        // dereference an empty optional.
        auto model = std::make_unique<SectionDataModel>(appendix ? *t.appendix : t.main, section, appendix);
        // The tester is attached before the load, so it also watches the signals the load sends.
        // In the Fatal mode a breach of the model rules ends the run.
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        model->load(*db, Organisation, Form);
        return model;
    }

    static QStringList columnTexts(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole)
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, column).data(role).toString();
        return texts;
    }

    // Kept by the fixture so that the testers go on watching while the test works; the models
    // themselves belong to the tests.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

} // namespace

TEST_F(EntryModels, SectionsInTwoGridsSplitTheirRowsWhereTheTemplateSays)
{
    const struct
    {
        int section;
        int firstLowerRow; // the first row of SECTION_TYPE 2
    } cases[] = {{3, 16}, {13, 10}, {14, 20}};
    // The upper grid ends one row above the first lower one: in section 3 it runs to row 15 and
    // the lower grid starts at 16. The lower range has no upper end, which INT_MAX stands for.
    for (const auto& c : cases) {
        const SectionTemplate t = sectionTemplate(c.section);
        ASSERT_TRUE(t.appendix) << c.section;
        EXPECT_EQ(t.main.rows.last, c.firstLowerRow - 1) << c.section;
        EXPECT_EQ(t.appendix->rows.first, c.firstLowerRow) << c.section;
        EXPECT_EQ(t.appendix->rows.last, INT_MAX) << c.section;
    }
    const SectionTemplate single = sectionTemplate(4);
    EXPECT_FALSE(single.appendix);
    // A section in one grid takes any row number, so its range reaches from INT_MIN to INT_MAX.
    EXPECT_TRUE(single.main.rows.contains(INT_MIN) && single.main.rows.contains(INT_MAX));
}

TEST_F(EntryModels, SectionRowsAreCreatedOnce)
{
    addSectionRows(*db, Organisation, Form, 5);
    EXPECT_EQ(rowCount(5), 3);
    // A value stored between the two calls shows that the second one neither adds rows nor resets
    // the ones it finds.
    setValue(5, 2, 3, 7);
    addSectionRows(*db, Organisation, Form, 5);
    EXPECT_EQ(rowCount(5), 3);
    EXPECT_EQ(value(5, 2, 3), 7);
    // The rows are created for the given organisation alone.
    EXPECT_EQ(rowCount(5, OtherOrganisation), 0);
}

TEST_F(EntryModels, TemplateGivesTheGeneratedSections)
{
    const QList<SectionTemplate> sections = readSectionTemplates(*db, Form);
    QList<int> numbers;
    QList<int> split;
    for (const SectionTemplate& t : sections) {
        numbers << t.section;
        if (t.appendix)
            split << t.section;
        // The two frozen columns are the row's name and its number.
        EXPECT_EQ(t.main.frozenColumns, 2) << t.section;
    }
    // Section 2 is absent from the list: the buildings have a model of their own.
    EXPECT_EQ(numbers, (QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(split, (QList<int>{3, 13, 14}));

    const SectionTemplate section13 = sectionTemplate(13);
    EXPECT_EQ(section13.shortName, QStringLiteral("3.1"));
    EXPECT_EQ(section13.main.columns.size(), 9);
    // The levels run from the top heading down to the column's number in the form.
    EXPECT_EQ(section13.main.columns[3].titleLevels, (QStringList{QStringLiteral("в том числе по видам деятельности:"),
                                                                  QStringLiteral("образовательная деятельность"),
                                                                  QStringLiteral("всего"), QStringLiteral("4")}));
    // Model columns count from 0 and value columns from 1, so index 3 holds GR4. The name column
    // stores no figure and answers 0.
    EXPECT_EQ(section13.main.columns[3].valueColumn(), 4);
    EXPECT_EQ(section13.main.columns[0].valueColumn(), 0);
    // The numbers are split at the same place as the rows: 1 to 9 above, 10 to 12 in the appendix.
    EXPECT_EQ(section13.main.rowNumbers.keys, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(section13.appendix->rowNumbers.keys, (QList<int>{10, 11, 12}));
    EXPECT_EQ(section13.appendix->caption, QStringLiteral("Справка"));
}

TEST_F(EntryModels, AColumnGapInTheTemplateIsAnError)
{
    // Without column 4 the columns of section 6 are no longer consecutive. The reading throws for
    // the whole form instead of leaving that section out.
    db->exec(QStringLiteral("DELETE FROM T_FORM_COL WHERE ID_FORM = 447 AND ID_SECTION = 6 AND ID_COLUMN_NUM = 4"));
    EXPECT_THROW(readSectionTemplates(*db, Form), platform::Error);
}

TEST_F(EntryModels, SectionGridShowsItsRowsWithThePictures)
{
    addSectionRows(*db, Organisation, Form, 3);
    setValue(3, 1, 3, 12345.67);
    // This figure goes into a crossed-out cell on purpose, to show that the grid hides it while
    // the database keeps it.
    setValue(3, 1, 8, 99);
    setValue(3, 14, 3, 2.5);
    const auto main = loadedGrid(3);
    const auto appendix = loadedGrid(3, true);

    EXPECT_EQ(columnTexts(*main, 1).size(), 15);
    EXPECT_EQ(columnTexts(*main, 1).first(), QStringLiteral("01"));
    EXPECT_EQ(columnTexts(*appendix, 1),
              (QStringList{QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19")}));
    EXPECT_EQ(main->index(0, 0).data().toString(),
              QStringLiteral("Общая площадь зданий (помещений) – всего (сумма строк 02, 09, 12)"));
    // The long names have a tool tip with their full text, the figures have none.
    EXPECT_EQ(main->index(0, 0).data(Qt::ToolTipRole), main->index(0, 0).data());
    EXPECT_FALSE(main->index(0, 2).data(Qt::ToolTipRole).isValid());

    // "#,##0.##" shows, "0.##" edits.
    EXPECT_EQ(main->index(0, 2).data().toString(), QStringLiteral("12") + QChar(0xA0) + QStringLiteral("345,67"));
    // The edit text has no blank between the thousands, so the user edits plain digits with a
    // decimal comma.
    EXPECT_EQ(main->index(0, 2).data(Qt::EditRole).toString(), QStringLiteral("12345,67"));
    // Model rows count from 0, so row 14 of the form is at index 13.
    EXPECT_EQ(main->index(13, 2).data().toString(), QStringLiteral("2,5"));

    // Row 1, column 8 is crossed out: "X" whatever is stored, closed to typing; its neighbour stays open.
    const QModelIndex crossed = main->index(0, 7);
    EXPECT_EQ(crossed.data().toString(), QStringLiteral("X"));
    // This role gives the figure that lies under the X, so a stored value is not lost from sight
    // of the code.
    EXPECT_EQ(crossed.data(FieldTextRole).toString(), QStringLiteral("99"));
    EXPECT_EQ(static_cast<CellState>(crossed.data(CellStateRole).toInt()), CellState::CrossedOut);
    EXPECT_FALSE(crossed.flags() & Qt::ItemIsEditable);
    // Being closed belongs to a single cell: the one to the right and the one below take figures.
    // The name and number columns take none.
    EXPECT_TRUE(main->index(0, 8).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(main->index(1, 7).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(main->index(0, 0).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(main->index(0, 1).flags() & Qt::ItemIsEditable);
}

TEST_F(EntryModels, ProtectedCellsShowTheirValueAndRefuseTyping)
{
    db->exec(QStringLiteral("INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES "
                            "(447, 5, 2, 3, 1)"));
    // The rows are created here because setValue comes before loadedGrid, which would otherwise
    // create them too late.
    addSectionRows(*db, Organisation, Form, 5);
    setValue(5, 2, 3, 40);
    const auto model = loadedGrid(5);
    const QModelIndex protectedCell = model->index(1, 2);
    EXPECT_EQ(static_cast<CellState>(protectedCell.data(CellStateRole).toInt()), CellState::Protected);
    EXPECT_EQ(protectedCell.data().toString(), QStringLiteral("40"));
    EXPECT_FALSE(protectedCell.flags() & Qt::ItemIsEditable);
    // The model itself refuses the text, so a caller that does not look at the item flags cannot
    // overwrite the cell either.
    EXPECT_FALSE(model->storeText(protectedCell, QStringLiteral("5")).stored);
    EXPECT_EQ(value(5, 2, 3), 40);
    EXPECT_TRUE(model->index(0, 2).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(model->index(1, 3).flags() & Qt::ItemIsEditable);
}

TEST_F(EntryModels, AppendixGridsIgnoreTheCellLists)
{
    // The entry names row 10, the first row of the appendix and so index 0 there. The cell still
    // has to be normal and open.
    db->exec(QStringLiteral("INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES "
                            "(447, 13, 10, 3, 2)"));
    const auto appendix = loadedGrid(13, true);
    EXPECT_EQ(static_cast<CellState>(appendix->index(0, 2).data(CellStateRole).toInt()), CellState::Normal);
    EXPECT_TRUE(appendix->index(0, 2).flags() & Qt::ItemIsEditable);
}

TEST_F(EntryModels, StoringATypedTextWritesTheRowAtOnce)
{
    const auto model = loadedGrid(1);
    const QModelIndex cell = model->index(3, 2); // row 04, GR3, edit picture "0.0"
    // The picture with one decimal rounds what is stored and not only what is shown: 2,46 becomes
    // 2.5 in the table.
    StoreResult result = model->storeText(cell, QStringLiteral("2,46"));
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(value(1, 4, 3), 2.5);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("2,5"));

    // A typed figure needs the decimal comma. With a point it is refused as no number and the 2.5
    // from before stays.
    result = model->storeText(cell, QStringLiteral("2.46"));
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(result.refusal,
              (platform::Message{platform::captions::Error, messages::BadNumber, platform::MessageIcon::Error}));
    EXPECT_EQ(value(1, 4, 3), 2.5);

    // Clearing a cell stores 0. The type is asked for as well, because a null turned into a number
    // would look the same.
    EXPECT_TRUE(model->storeText(cell, QString()).stored);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT typeof(GR3) FROM T_DATA WHERE ID = ? AND ID_SECTION = 1 AND ID_ROW = 4"),
                   {Organisation})
            .toString(),
        QStringLiteral("real"));
    EXPECT_EQ(value(1, 4, 3), 0);
}

TEST_F(EntryModels, SpeedColumnShowsAndStoresCodes)
{
    auto model = loadedGrid(8);
    // Model column 2 is GR3. From here on it shows the texts of the list, while the table and the
    // edit role keep the code.
    model->setCodeColumn(2, &speedCodes());
    model->storeCode(model->index(1, 2), 3);
    EXPECT_EQ(value(8, 2, 3), 3);
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("код 3 - 512 Кбит/сек – 999 Кбит/сек"));
    EXPECT_EQ(model->index(1, 2).data(Qt::EditRole).toDouble(), 3);
}

TEST_F(EntryModels, ClearedModelReleasesTheDatabase)
{
    auto model = loadedGrid(4);
    // After clear the model has no rows and reports itself as not loaded.
    model->clear();
    EXPECT_FALSE(model->isLoaded());
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(EntryModels, BuildingsAreAddedEditedAndDeleted)
{
    BuildingModel buildings;
    QAbstractItemModelTester tester(&buildings, QAbstractItemModelTester::FailureReportingMode::Fatal);
    buildings.load(*db, Organisation, Form, 1);
    EXPECT_EQ(buildings.rowCount(), 0);

    // appendBuilding returns the row where the new building appears. Kind 5 comes to row 0 of the
    // empty grid, then kind 1 is put above it and gets row 0 as well.
    EXPECT_EQ(buildings.appendBuilding(5), 0);
    EXPECT_EQ(buildings.appendBuilding(1), 0); // rows by kind
    ASSERT_EQ(buildings.rowCount(), 2);
    EXPECT_EQ(buildings.index(0, BuildingModel::Bilding).data().toString(), QStringLiteral("Учебный корпус"));
    EXPECT_EQ(buildings.index(0, BuildingModel::IdRow).data().toString(), QStringLiteral("01"));
    // A null in one of the six columns would make the whole sum null and drop the building from
    // the count. Finding 2 therefore shows that new buildings start with zeros and not with nulls.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ? AND ID_SECTION = 2 AND ID_ROW = 1 "
                                        "AND GR3 + GR4 + GR5 + GR6 + GR7 + GR8 = 0"),
                         {Organisation})
                  .toInt(),
              2);

    buildings.storeCode(buildings.index(0, BuildingModel::Gr8), 3);
    EXPECT_EQ(buildings.index(0, BuildingModel::Gr8).data().toString(), wifiCodes(1)[3].text);
    EXPECT_TRUE(buildings.storeText(buildings.index(0, BuildingModel::Gr6), QStringLiteral("1985")).stored);
    // 2019 is one year past the range. The result carries both the message and the wish to keep
    // the editor open; the model shows nothing itself.
    const StoreResult refused = buildings.storeText(buildings.index(0, BuildingModel::Gr7), QStringLiteral("2019"));
    EXPECT_FALSE(refused.stored);
    EXPECT_TRUE(refused.keepEditing);
    EXPECT_EQ(refused.refusal,
              (platform::Message{platform::captions::Notice, messages::BadYear, platform::MessageIcon::Error}));
    // The three figures in one text: the year that was taken, the refused one still at 0 and the
    // code. The columns hold reals, hence the ".0".
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT GR6 || '/' || GR7 || '/' || GR8 FROM T_DATA WHERE ID = ? AND "
                                        "ID_SECTION = 2 AND ID_ROW = 1 AND Dic_Val = 1"),
                         {Organisation})
                  .toString(),
              QStringLiteral("1985.0/0.0/3.0"));

    // The dormitories' row shows none of them; the other organisation neither.
    buildings.load(*db, Organisation, Form, 2);
    EXPECT_EQ(buildings.rowCount(), 0);
    buildings.load(*db, OtherOrganisation, Form, 1);
    EXPECT_EQ(buildings.rowCount(), 0);

    buildings.load(*db, Organisation, Form, 1);
    // Row 0 is kind 1 here, so kind 5 is the one that remains.
    buildings.removeBuilding(0);
    ASSERT_EQ(buildings.rowCount(), 1);
    EXPECT_EQ(buildings.kindAt(0), 5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ? AND ID_SECTION = 2"), {Organisation})
                  .toInt(),
              1);
}

// A block pasted on the buildings meets what typing meets there: codes by key or text, whole years in their range.
TEST_F(EntryModels, PastedBuildingCellsMeetTheirTypingRules)
{
    BuildingModel buildings;
    buildings.load(*db, Organisation, Form, 1);
    buildings.appendBuilding(1);
    // The list text ends in blanks that a spreadsheet or a user may cut off, so the trimmed text
    // must still be matched to its code 5.
    const QString wifiNone = wifiCodes(1)[5].text; // ends in blanks
    // A case expects either a value or the reason of a refusal; with a value given, the refusal is
    // not looked at.
    struct Case
    {
        int column;
        QString text;
        std::optional<double> value;
        QString refusal;
    };
    // A code is taken by its key or by its whole text, and an empty text means 0. For years the
    // blank in "1 999" is dropped. "2010.5" is understood as a number and refused as not whole,
    // while "-1990" is refused for its sign before the range is considered.
    const std::vector<Case> cases = {
        {BuildingModel::Gr3, QStringLiteral("2"), 2.0, {}},
        {BuildingModel::Gr4, QStringLiteral(" да - 1 "), 1.0, {}},
        {BuildingModel::Gr5, QStringLiteral("3"), std::nullopt, messages::CodeFromList},
        {BuildingModel::Gr8, wifiNone.trimmed(), 5.0, {}},
        {BuildingModel::Gr8, QString(), 0.0, {}},
        {BuildingModel::Gr6, QStringLiteral("1 999"), 1999.0, {}},
        {BuildingModel::Gr6, QStringLiteral("0"), 0.0, {}},
        {BuildingModel::Gr6, QStringLiteral("1699"), std::nullopt, messages::BadYear},
        {BuildingModel::Gr7, QStringLiteral("2010.5"), std::nullopt, messages::WholeNumber},
        {BuildingModel::Gr7, QStringLiteral("-1990"), std::nullopt, messages::NegativeNumber},
        {BuildingModel::Gr7, QStringLiteral("г1990"), std::nullopt, messages::BadNumber},
    };
    for (const Case& c : cases) {
        // Each text is checked as a block of one cell placed on the only building, so it ends as
        // exactly one write or one refusal.
        const PasteCheck check = checkPastedBlock({{c.text}}, 0, c.column, buildings);
        SCOPED_TRACE(c.text.toStdString());
        if (c.value) {
            ASSERT_EQ(check.writes.size(), 1);
            EXPECT_EQ(check.writes[0].value, *c.value);
        } else {
            ASSERT_EQ(check.refusals.size(), 1);
            EXPECT_EQ(check.refusals[0].reason, c.refusal);
        }
    }
    // The name and row number are not written; cells below the last building fall outside.
    const PasteCheck edge =
        checkPastedBlock({{QStringLiteral("x"), QStringLiteral("01"), QStringLiteral("1")}, {QStringLiteral("1")}}, 0,
                         BuildingModel::Bilding, buildings);
    EXPECT_EQ(edge.writes.size(), 1);
    EXPECT_EQ(edge.outside, 1);
    EXPECT_EQ(buildings.rowLabel(0), QStringLiteral("01 (Учебный корпус)"));
}

// A block is stored on the buildings in one transaction: when one building is gone from the database, none of the
// values is stored, and the grid keeps showing what is stored. A change restored finds its building by kind.
TEST_F(EntryModels, BuildingBlockIsStoredWhollyOrNotAtAll)
{
    BuildingModel buildings;
    buildings.load(*db, Organisation, Form, 1);
    buildings.appendBuilding(1);
    buildings.appendBuilding(5);
    QList<QList<CellChange>> edits;
    // Each signal adds one list, so the size of edits tells how many stores were announced, and a
    // list tells which cells belonged to one of them.
    QObject::connect(&buildings, &BuildingModel::cellsEdited, [&](const QList<CellChange>& c) { edits.append(c); });
    // Rows 0 and 1 are the buildings of kinds 1 and 5.
    const QList<CellWrite> block = {{0, BuildingModel::Gr6, 1990}, {1, BuildingModel::Gr6, 1991}};
    // Joins the years in order of kind, so one text shows both buildings or, after the deletion,
    // the one that is left.
    const auto storedYears = [&] {
        return db
            ->scalar(QStringLiteral("SELECT group_concat(GR6, '/') FROM (SELECT GR6 FROM T_DATA WHERE ID = ? "
                                    "AND ID_SECTION = 2 AND ID_ROW = 1 ORDER BY Dic_Val)"),
                     {Organisation})
            .toString();
    };

    // Kind 5 is deleted past the model, which still shows it. The first write of the block finds
    // its building and the second does not.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ? AND ID_SECTION = 2 AND Dic_Val = 5"), {Organisation});
    EXPECT_THROW(buildings.storeValues(block), platform::Error);
    // The remaining building has its old 0, so the first write was taken back together with the
    // failed one. The grid shows the same and no edit is announced.
    EXPECT_EQ(storedYears(), QStringLiteral("0.0"));
    EXPECT_EQ(buildings.index(0, BuildingModel::Gr6).data().toString(), QStringLiteral("0"));
    EXPECT_TRUE(edits.isEmpty());

    // Loading drops the vanished building from the grid, and adding kind 5 again gives the block
    // both of its rows.
    buildings.load(*db, Organisation, Form, 1);
    buildings.appendBuilding(5);
    const QList<CellChange> changes = buildings.storeValues(block);
    EXPECT_EQ(storedYears(), QStringLiteral("1990.0/1991.0"));
    ASSERT_EQ(edits, QList<QList<CellChange>>{changes});
    // A change holds the value before, 0, the value after, 1991, and the kind of the building, 5,
    // which is how it is found again later.
    EXPECT_EQ(changes[1], (CellChange{1, 6, 0, 1991, 5}));

    // With true the earlier values are stored again, so both years return to 0.
    buildings.restoreChanges(changes, true);
    EXPECT_EQ(storedYears(), QStringLiteral("0.0/0.0"));
    EXPECT_EQ(buildings.index(1, BuildingModel::Gr6).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(edits.size(), 1); // a restore is no edit of its own
    buildings.load(*db, Organisation, Form, 2);
    EXPECT_FALSE(buildings.cellOf(changes[0])); // the dormitories' row shows no teaching building
}

// A building of a kind the dictionary does not know is not added, and no value is stored on one the database
// holds: no file would take it.
TEST_F(EntryModels, BuildingsOfAnUnknownKindTakeNoValues)
{
    BuildingModel buildings;
    buildings.load(*db, Organisation, Form, 1);
    // The exception is caught here so that its text can be compared; reaching the line after the
    // call means that nothing was thrown.
    try {
        buildings.appendBuilding(4242);
        ADD_FAILURE() << "added";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Здание не добавлено: неизвестный вид здания DIC_VAL=4242"));
    }
    EXPECT_EQ(buildings.rowCount(), 0);

    // The building of the unknown kind is put in past the model, as appendBuilding would refuse
    // it.
    db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) VALUES (?, 447, 2, 1, -1)"),
             {Organisation});
    // Adding a building reads the rows again, so the one inserted directly now appears too.
    // Ordered by kind, -1 comes before 1.
    buildings.appendBuilding(1);
    ASSERT_EQ(buildings.rowCount(), 2);
    ASSERT_EQ(buildings.kindAt(0), -1);
    try {
        // The write on the known building comes first in the block. The sum of 0 below shows that
        // it was not stored either.
        buildings.storeValues({{1, BuildingModel::Gr6, 1990}, {0, BuildingModel::Gr6, 1991}});
        ADD_FAILURE() << "stored";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Значение не записано: неизвестный вид здания DIC_VAL=-1"));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(GR6) FROM T_DATA WHERE ID = ? AND ID_SECTION = 2"), {Organisation})
                  .toDouble(),
              0);
}

TEST_F(EntryModels, ClassifierOffersKindsNotYetAddedAndSorts)
{
    ClassifierModel kinds;
    QAbstractItemModelTester tester(&kinds, QAbstractItemModelTester::FailureReportingMode::Fatal);
    kinds.load(*db, Organisation, Form, 1);
    EXPECT_EQ(kinds.rowCount(), 16);
    EXPECT_EQ(kinds.headerData(ClassifierModel::Name, Qt::Horizontal).toString(),
              QStringLiteral("Учебно-лабораторные здания (корпуса)"));
    EXPECT_EQ(kinds.headerData(ClassifierModel::Kod, Qt::Horizontal).toString(), QStringLiteral("Код"));

    // Kind 10 is the swimming pool. Once stored for row 1 it leaves the list, which drops to 15,
    // and the search for its name gives -1.
    db->exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) VALUES (?, 447, 2, 1, 10)"),
             {Organisation});
    kinds.load(*db, Organisation, Form, 1);
    EXPECT_EQ(kinds.rowCount(), 15);
    EXPECT_EQ(kinds.findName(QStringLiteral("бассейн"), 0), -1);

    kinds.sort(ClassifierModel::Name, Qt::DescendingOrder);
    EXPECT_EQ(kinds.index(0, ClassifierModel::Name).data().toString(), QStringLiteral("Учебный корпус"));
    kinds.sort(ClassifierModel::Name, Qt::AscendingOrder);
    EXPECT_EQ(kinds.index(0, ClassifierModel::Name).data().toString(), QStringLiteral("Административный корпус"));
    // A reload keeps the chosen order.
    kinds.load(*db, Organisation, Form, 2);
    // The dormitories are offered the same dictionary under another heading, so the kept order by
    // name brings the same kind to the top.
    EXPECT_EQ(kinds.index(0, ClassifierModel::Name).data().toString(), QStringLiteral("Административный корпус"));
    EXPECT_EQ(kinds.headerData(ClassifierModel::Name, Qt::Horizontal).toString(), QStringLiteral("Общежития"));
    kinds.sort(ClassifierModel::Kod, Qt::DescendingOrder);
    // Sorted by code downwards, the highest kind number comes first.
    EXPECT_EQ(kinds.kindAt(0), 16);

    // Part of a name in capitals is enough to find it, as the search ignores case.
    const int library = kinds.findName(QStringLiteral("БИБЛИОТ"), 0);
    ASSERT_GE(library, 0);
    EXPECT_EQ(kinds.index(library, ClassifierModel::Name).data().toString(), QStringLiteral("Библиотека"));
    // Searching on from the row below a hit must not return the same hit, otherwise looking for
    // the next match would stand still.
    const int firstBuilding = kinds.findName(QStringLiteral("корпус"), 0);
    EXPECT_NE(kinds.findName(QStringLiteral("корпус"), firstBuilding + 1), firstBuilding);
}
