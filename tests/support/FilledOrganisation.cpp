/*
 * Fills a test database with organisations whose form data satisfy the control rules, so that a
 * test can spoil one value and see one rule react. consistentForm builds the rows in memory,
 * partly from literals and partly from computed totals, and writeRows stores them in one
 * transaction. insertFilledOrganisation joins the two after adding the organisation itself and the
 * building kinds that the rows refer to. setValue then changes a single cell of what was stored.
 */
#include "support/FilledOrganisation.h"

#include "data/ReportDatabase.h"
#include "data/Transaction.h"

#include <stdexcept>

namespace zorv::test {

namespace {

// Rows of one section from a list of value vectors, row 1 first.
void addSection(std::vector<FormRow>& rows, int section, const std::vector<std::vector<double>>& values)
{
    // Row numbers come from the position in the list, so taking out or inserting a vector
    // renumbers all rows after it. The building kind stays 0.
    int row = 0;
    for (const std::vector<double>& rowValues : values)
        rows.push_back({section, ++row, rowValues});
}

std::vector<double> times(const std::vector<double>& values, double factor)
{
    // Works on a copy: {100, 80} times 21 gives {2100, 1680}. Scaling a row by a positive factor
    // keeps the sums and comparisons between its columns intact.
    std::vector<double> result;
    for (double value : values)
        result.push_back(value * factor);
    return result;
}

// Teaching buildings are row 1 of section 2 and dormitories row 2. Several buildings share a row
// number, and the kind tells them apart.
void addBuildings(std::vector<FormRow>& rows, int buildings)
{
    for (int i = 0; i < buildings; ++i) {
        // Integer division gives each kind one teaching building and one dormitory: buildings 0
        // and 1 are of kind 1, buildings 2 and 3 of kind 2. An odd count leaves the last kind
        // without a dormitory.
        const int kind = i / 2 + 1;
        // For kind 1 this gives the year 1961 and Wi-Fi code 2; kind 5 wraps round to code 1. The
        // building year stays below the repair year 2010 up to kind 49.
        if (i % 2 == 0) // teaching building: Wi-Fi code 1 to 5, repaired after it was built
            rows.push_back({2, 1, {1, 1, 2, 1960.0 + kind, 2010, double(kind % 5 + 1)}, kind});
        else // dormitory: Wi-Fi code 5 or 6, never repaired
            rows.push_back({2, 2, {1, 2, 1, 1980, 0, double(5 + kind % 2)}, kind});
    }
}

} // namespace

void insertOrganisation(data::Connection& connection, qlonglong id, qlonglong parentId, const QString& ter)
{
    // Only the ID, the parent, the name and the region differ between organisations; the four
    // codes are the same for each.
    connection.exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, TER, INN, KPP, OKPO, OGRN) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, parentId, QStringLiteral("Организация %1").arg(id), ter, validCodes::INN, validCodes::KPP,
                     validCodes::OKPO, validCodes::OGRN});
}

// clang-format off
std::vector<FormRow> consistentForm(int buildings)
{
    // In the value vectors below, index 0 is column 3, index 1 column 4 and so on. In section 1,
    // for example, row 01 of column 3 is 5000.5 + 2000 + 300 + 200 + 99.5 = 7600, so changing a
    // part means changing its total too.
    std::vector<FormRow> rows;

    // 1.1 fixed assets: row 01 = 02+03+07+08+09 (column 3), 03 >= 04+05, 05 >= 06, 03 >= 10.
    addSection(rows, 1, {{7600.0, 4500.2}, {5000.5, 3000.2}, {2000, 1200}, {800, 500}, {900, 600}, {100, 90},
                         {300, 150}, {200, 100}, {99.5, 50}, {1500, 1000}});

    addBuildings(rows, buildings);

    // 1.3 areas, columns 3 to 12: row 02 = 03+05+06+07, row 01 = 02+09+12 (column 8 of row 01 is crossed out),
    // 03 >= 04, 07 >= 08, 09 >= 10 >= 11; column 3 the largest, columns 9 to 12 adding up to column 3.
    // Rows 13 to 15 in hectares, 16 to 19 column 3 only.
    const std::vector<double> r3{1000, 800, 600, 500, 400, 300, 400, 300, 200, 100};
    // Columns 9 to 12 must add up to column 3 in each of these rows, here 200 + 150 + 100 + 50 =
    // 500. The computed rows 01 and 02 then keep this rule without further care.
    const std::vector<double> r4{500, 400, 300, 200, 100, 100, 200, 150, 100, 50};
    const std::vector<double> r5{600, 500, 400, 300, 200, 100, 300, 150, 100, 50};
    const std::vector<double> r6{400, 300, 200, 100, 100, 50, 200, 100, 50, 50};
    const std::vector<double> r7{800, 700, 600, 500, 400, 300, 400, 200, 100, 100};
    const std::vector<double> r8{300, 200, 100, 100, 100, 100, 100, 100, 50, 50};
    const std::vector<double> r9{900, 800, 700, 600, 500, 400, 500, 200, 100, 100};
    const std::vector<double> r10{600, 500, 400, 300, 200, 100, 300, 150, 100, 50};
    const std::vector<double> r11{300, 200, 100, 100, 100, 100, 100, 100, 50, 50};
    const std::vector<double> r12{500, 400, 300, 200, 100, 100, 200, 150, 100, 50};
    std::vector<double> r2(10);
    std::vector<double> r1(10);
    // Rows 04, 08, 10 and 11 are parts of the rows above them and stay out of the totals. Column 3
    // gives 1000 + 600 + 400 + 800 = 2800 for row 02 and 2800 + 900 + 500 = 4200 for row 01.
    for (std::size_t c = 0; c < 10; ++c) {
        r2[c] = r3[c] + r5[c] + r6[c] + r7[c];
        r1[c] = r2[c] + r9[c] + r12[c];
    }
    // Index 5 is column 8. The loop has put 1250 there, so the crossed-out cell is cleared after
    // it, not before.
    r1[5] = 0;
    addSection(rows, 3, {r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11, r12, {12.50}, {8.25}, {4.25}, {5}, {10}, {4},
                         {2}});

    // 1.4 dormitories: 01 >= 02 >= 03, 02 >= 04.
    addSection(rows, 4, {{500, 450, 400, 350}, {400, 350, 300, 250}, {300, 250, 200, 150}, {100, 90, 80, 70}});
    // 1.5 catering: 01 >= 02.
    addSection(rows, 5, {{300, 280}, {200, 180}, {50, 40}});

    // 2.1 computers: columns 3 >= 4 >= 5, row 01 >= 02+03 and >= 04 to 07, 08 >= 09; rows 08 to 14 column 3 only.
    addSection(rows, 6, {{200, 150, 100}, {120, 90, 60}, {60, 40, 30}, {100, 80, 50}, {150, 100, 80}, {50, 40, 20},
                         {30, 20, 10}, {40}, {25}, {10}, {8}, {6}, {4}, {2}});
    // 2.2 software: codes 1 or 2; column 4 of row 09 is crossed out.
    std::vector<std::vector<double>> software;
    // Odd rows get code 1 and even rows code 2, so both permitted codes occur.
    for (int row = 1; row <= 12; ++row)
        software.push_back({double(2 - row % 2), row == 9 ? 0.0 : 1.0});
    addSection(rows, 7, software);
    // 2.3 Internet speed codes (2.1 row 05 is not 0).
    addSection(rows, 8, {{5}, {6}, {7}, {8}});
    // 2.4 openness codes.
    std::vector<std::vector<double>> openness;
    // The same alternation as for the software codes, with one column.
    for (int row = 1; row <= 11; ++row)
        openness.push_back({double(2 - row % 2)});
    addSection(rows, 9, openness);
    // 2.5 distance learning codes.
    addSection(rows, 10, {{1, 2, 1, 2}, {2, 1, 2, 1}});
    // 2.6 library stock: 01 = 08+09+10+11, 01 >= 02+04+06+07, 02 >= 03, 04 >= 05; row 01 column 6 >= 7.
    addSection(rows, 11, {{10000, 2000, 9000, 500, 400}, {3000, 500, 2500}, {1000, 200, 800}, {2000, 400, 1800},
                          {500, 100, 400}, {1500, 300, 1300}, {1000, 200, 900}, {4000, 800, 3600},
                          {3000, 600, 2700}, {2000, 400, 1800}, {1000, 200, 900}});
    // 2.7 library services: 01 >= 02 >= 03, 04 >= 05; rows 09 to 11 codes.
    addSection(rows, 12, {{5000}, {3000}, {1000}, {800}, {600}, {100}, {50}, {20}, {1}, {2}, {1}});

    // 3.1 funds, columns 3 to 9: column 3 = 4+9, column 4 >= 5+6+7+8; row 01 = 02+06+07+08+09, 02 = 03+04+05,
    // row 02 >= row 12 in column 3.
    addSection(rows, 13, {{2400.0, 1920.5, 630, 480, 355, 305, 479.5},
                          {1750.5, 1400.5, 450, 350, 250, 200, 350},
                          {1000, 800, 300, 200, 100, 100, 200},
                          {500, 400, 100, 100, 100, 50, 100},
                          {250.5, 200.5, 50, 50, 50, 50, 50},
                          {300, 250, 100, 50, 50, 50, 50},
                          {200, 150, 50, 50, 25, 25, 50},
                          {100, 80, 20, 20, 20, 20, 20},
                          {49.5, 40, 10, 10, 10, 10, 9.5},
                          {500},
                          {300},
                          {1000}});
    // 3.2 expenses, columns 3 >= 4 >= 5: 01 = 02+06+13+14, 02 = 03+04+05, 06 = 07..12, 15 = 16..19; row 20 a
    // code; row 01 >= row 21 in column 3.
    addSection(rows, 14, {{1400, 980, 585}, {600, 400, 225}, {300, 200, 100}, {200, 150, 100}, {100, 50, 25},
                          {450, 330, 210}, {100, 80, 60}, {90, 70, 50}, {80, 60, 40}, {70, 50, 30}, {60, 40, 20},
                          {50, 30, 10}, {200, 150, 100}, {150, 100, 50}, {100, 65, 40}, {40, 30, 20}, {30, 20, 10},
                          {20, 10, 5}, {10, 5, 5}, {1}, {1000}});
    // 3.3 staff, columns 3 to 13: 5 = 8+9+10, 7 = 11+12+13, 5 >= 6; row 01 = 02+03+06+07, 03 >= 04+05.
    const std::vector<std::vector<double>> staff{
        {10, 2, 5000, 4000, 1000, 3000, 1000, 1000, 400, 300, 300},
        {20, 4, 9000, 8000, 2000, 5000, 2000, 2000, 800, 600, 600},
        {8, 2, 3000, 2500, 800, 2000, 500, 500, 300, 250, 250},
        {6, 1, 2500, 2000, 600, 1500, 500, 500, 200, 200, 200},
        {5, 1, 2000, 1500, 500, 1000, 500, 500, 200, 150, 150},
        {3, 1, 1000, 900, 300, 600, 200, 200, 100, 100, 100},
    };
    // staff[0] is row 02, so staff[4] and staff[5] are rows 06 and 07. Rows 04 and 05 are
    // contained in row 03 and are not added again. Column 3 gives 10 + 20 + 5 + 3 = 38.
    std::vector<double> staffTotal(11);
    for (std::size_t c = 0; c < 11; ++c)
        staffTotal[c] = staff[0][c] + staff[1][c] + staff[4][c] + staff[5][c];
    addSection(rows, 15, {staffTotal, staff[0], staff[1], staff[2], staff[3], staff[4], staff[5]});
    // 3.4 grants, columns 3 to 8: 3 >= 5+7, 4 >= 6+8, 3 >= 4, 5 >= 6, 7 >= 8; row 01 = 02..07, row 09 between
    // each of rows 10 to 15 and their sum; every row 01 to 16 above zero.
    const std::vector<double> grant{100, 80, 50, 40, 30, 20};
    // Rows 02 to 07 are the multiples 1 to 6, whose sum is the 21 of row 01. Row 09 is three times
    // the base, between any one of rows 10 to 15 and their sum of six: 100, 300 and 600 in column
    // 3.
    addSection(rows, 16, {times(grant, 21), times(grant, 1), times(grant, 2), times(grant, 3), times(grant, 4),
                          times(grant, 5), times(grant, 6), grant, times(grant, 3), grant, grant, grant, grant,
                          grant, grant, grant});
    // 3.5 students: row 01 = 02+03 (columns 3 and 6), column 3 >= 4 and 5 in row 01; rows 02 and 03 of column 3
    // at least the dormitory places of 1.4 row 01; column 6 of rows 02 to 05 above zero as 3.1 row 01.
    addSection(rows, 17, {{1100, 900, 700, 500.5}, {600, 500, 400, 300.5}, {500, 400, 300, 200}, {50, 40, 30, 20},
                          {30, 20, 10, 5}});
    return rows;
}
// clang-format on

void writeRows(data::Connection& connection, qlonglong id, const std::vector<FormRow>& rows)
{
    // The commit comes after the last row, so a row with too many values throws before anything is
    // committed.
    data::Transaction transaction(connection);
    data::Statement insert = connection.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, GR7, GR8, GR9, "
        "GR10, GR11, GR12, GR13) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const FormRow& row : rows) {
        // GR3 to GR13 are eleven columns. Fewer values are allowed and filled up below; more would
        // have no column to go to.
        if (row.values.size() > 11)
            throw std::invalid_argument("more values than columns GR3 to GR13");
        // The order must match the column list of the statement: five key and kind values, then
        // eleven cells, sixteen placeholders in all.
        QVariantList values{id, data::ReportDatabase::FormId, row.section, row.row, row.dicVal};
        // Missing cells become 0, not NULL: the row {12.50} is stored as 12.5 and ten zeros.
        for (std::size_t c = 0; c < 11; ++c)
            values << (c < row.values.size() ? row.values[c] : 0.0);
        // One prepared statement serves all rows, so it is reset before the next values are bound.
        insert.reset();
        insert.bindAll(values);
        insert.exec();
    }
    transaction.commit();
}

void insertFilledOrganisation(data::Connection& connection, qlonglong id, qlonglong parentId, int buildings)
{
    insertOrganisation(connection, id, parentId);
    const std::vector<FormRow> rows = consistentForm(buildings);
    for (const FormRow& row : rows) {
        // Only section 2 rows carry a building kind. They are entered in the dictionary before the
        // rows that refer to them are written.
        if (row.section == 2) {
            // A teaching building and a dormitory share each kind, so the same ID comes up twice;
            // OR IGNORE passes over the repeat and keeps a name that is already there.
            connection.exec(QStringLiteral("INSERT OR IGNORE INTO T_DIC_Building (ID_DIC, NAME) VALUES (?, ?)"),
                            {row.dicVal, QStringLiteral("Корпус %1").arg(row.dicVal)});
        }
    }
    writeRows(connection, id, rows);
}

void setValue(data::Connection& connection, qlonglong id, int section, int row, int column, double value)
{
    // The column number becomes part of the column name, 3 giving GR3, so it has to be between 3
    // and 13.
    const int changed = connection.exec(
        QStringLiteral("UPDATE T_DATA SET GR%1 = ? WHERE ID = ? AND ID_FORM = ? AND ID_SECTION = ? AND ID_ROW = ?")
            .arg(column),
        {value, id, data::ReportDatabase::FormId, section, row});
    // Zero means that the row is missing. More than one is possible in section 2: with four
    // buildings, row 1 exists for kinds 1 and 2.
    if (changed != 1)
        throw std::invalid_argument("no such row to change");
}

} // namespace zorv::test
