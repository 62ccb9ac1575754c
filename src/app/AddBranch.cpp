/*
 * Turns a typed name into the single organisation row of a branch installation. The blank test
 * runs before the database is opened, so a refusal touches no data.
 */
#include "app/AddBranch.h"

#include "data/ReportDatabase.h"
#include "data/TableColumns.h"

namespace zorv::app {

namespace {

bool blank(const QString& name)
{
    for (const QChar c : name) {
        // A space followed by a tab or a null character still counts as blank, and so does an
        // empty name.
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

std::optional<platform::Message> createOwnBranch(const QString& programDir, const QString& name)
{
    if (blank(name))
        return platform::Message{platform::captions::Error, BranchNameMissing, platform::MessageIcon::Error};
    const auto db = data::ReportDatabase::open(programDir);
    const auto column = data::TableColumns::read(*db, QStringLiteral("T_INSTITUTION")).find(QStringLiteral("NAME"));
    // If the table has no NAME column, the length check is skipped and the INSERT below fails
    // instead.
    if (column)
        data::TableColumns::checkText(*column, name);
    db->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (?, ?, ?)"),
             {OwnBranchId, OwnBranchParentId, name});
    return std::nullopt;
}

} // namespace zorv::app
