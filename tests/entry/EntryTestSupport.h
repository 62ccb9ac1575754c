/*
 * Gives data-entry tests a database opened from a program folder, already holding two
 * institutions, and short helpers that read, write and count T_DATA cells directly. Building the
 * object opens the connection and inserts the institutions. The helpers then find a row by
 * organisation, form, section and row number, so a test can prepare a stored value or check what a
 * page has written without going through that page.
 */
#pragma once

#include "data/Connection.h"
#include "data/ReportDatabase.h"
#include "support/ProgramFolder.h"

#include <memory>

namespace zorv::test {

// A program folder with the shipped database and one organisation (and a second one for switching).
class EntryFolder
{
public:
    static constexpr qlonglong Organisation = 500;
    static constexpr qlonglong OtherOrganisation = 501;
    static constexpr int Form = data::ReportDatabase::FormId;

    EntryFolder()
        : db(folder.open())
    {
        db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (?, ?, 'Колледж'), "
                                "(?, ?, 'Филиал колледжа')"),
                 {Organisation, Organisation, OtherOrganisation, Organisation});
    }

    // The stored value GRn of a row of the organisation's section.
    double value(int section, int row, int column, qlonglong organisation = Organisation) const
    {
        // A field name cannot be a bound parameter, so the column number goes into the SQL text:
        // column 3 reads GR3.
        return db
            ->scalar(QStringLiteral("SELECT GR%1 FROM T_DATA WHERE ID = ? AND ID_FORM = ? AND ID_SECTION = ? "
                                    "AND ID_ROW = ?")
                         .arg(column),
                     {organisation, Form, section, row})
            .toDouble();
    }

    // This is an UPDATE, so it changes nothing while the row does not exist; open the section
    // first so that its rows are created.
    void setValue(int section, int row, int column, double value, qlonglong organisation = Organisation) const
    {
        db->exec(QStringLiteral("UPDATE T_DATA SET GR%1 = ? WHERE ID = ? AND ID_FORM = ? AND ID_SECTION = ? AND "
                                "ID_ROW = ?")
                     .arg(column),
                 {value, organisation, Form, section, row});
    }

    int rowCount(int section, qlonglong organisation = Organisation) const
    {
        return db
            ->scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ? AND ID_FORM = ? AND ID_SECTION = ?"),
                     {organisation, Form, section})
            .toInt();
    }

    // Must stay declared before db: the constructor opens db from it, and the reverse order of
    // destruction releases the connection before the folder.
    ProgramFolder folder;
    std::unique_ptr<data::Connection> db;
};

} // namespace zorv::test
