/*
 * Tells heads from branches in T_INSTITUTION, reads the chooser's list in display order, and keeps
 * the last chosen organisation in a small file between runs. The two index functions work only on
 * what they are handed: a list such as readOrganisations returns, and the ID that
 * rememberedOrganisation reads back after rememberOrganisation wrote it. Nothing is cached, so
 * each call that needs the database or the file reads it anew.
 */
#include "data/Organisations.h"

#include "data/Connection.h"
#include "data/Statement.h"
#include "platform/Error.h"
#include "platform/WholeFile.h"

#include <QCollator>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace zorv::data {

bool isHeadOrganisation(Connection& connection, qlonglong organisationId)
{
    const QVariant parent =
        connection.scalar(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID = ?"), {organisationId});
    // The null test has to come first: a null converts to 0, which would make an unknown
    // organisation 0 its own head.
    return !parent.isNull() && isHeadOrganisation(organisationId, parent.toLongLong());
}

QList<NamedOrganisation> headAndBranches(Connection& connection, qlonglong headId)
{
    // The head first: it sorts before its branches whatever their IDs.
    Statement query = connection.prepare(QStringLiteral(
        "SELECT ID, NAME FROM T_INSTITUTION WHERE (ID = ? AND PARENT_ID = ID) OR (PARENT_ID = ? AND ID <> PARENT_ID) "
        "ORDER BY ID <> ?, ID"));
    // One ID fills three places: the head's own row, the parent of the branches, and the sort key,
    // which is 0 for the head and 1 for a branch.
    query.bindAll({headId, headId, headId});
    QList<NamedOrganisation> organisations;
    while (query.next())
        organisations.append({query.value(0).toLongLong(), query.value(1).toString()});
    // Branches may name a head whose row is absent or names another parent. The first row is then
    // a branch, and the result is empty instead of a list without its head.
    if (!organisations.isEmpty() && organisations.first().id != headId)
        return {};
    return organisations;
}

bool isHigherEducation(const QString& orgType)
{
    return orgType == HigherEducationOrgType;
}

bool isBranchInstallation(const QVariant& installationKind)
{
    bool number = false;
    const qlonglong kind = installationKind.toLongLong(&number);
    return !installationKind.isNull() && number && kind == BranchInstallationKind;
}

QList<Organisation> readOrganisations(Connection& db)
{
    QList<Organisation> list;
    Statement rows = db.openSavedQuery(QStringLiteral("Q_INSTITUTION"));
    // Looked up by name once, so the column order of the saved query does not matter. A column
    // that is not there throws here, even when the query has no rows.
    const int id = rows.columnIndex(QStringLiteral("ID"));
    const int parent = rows.columnIndex(QStringLiteral("PARENT_ID"));
    const int name = rows.columnIndex(QStringLiteral("NAME"));
    const int picture = rows.columnIndex(QStringLiteral("iii"));
    const int orgType = rows.columnIndex(QStringLiteral("ORG_TYPE"));
    while (rows.next()) {
        list.append({rows.value(id).toLongLong(), rows.value(parent).toLongLong(), rows.value(name).toString(),
                     rows.value(picture).toInt(), rows.value(orgType).toString()});
    }
    // The query groups each head with its branches; within a group the branches are ordered as a person reads
    // the numbers in their names ("Филиал № 2" before "Филиал № 10").
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Head 5 gives (5, false) and its branch 9 gives (5, true): false sorts before true, so a head
    // precedes its branches, and the groups follow the IDs of their heads.
    const auto group = [](const Organisation& o) { return std::pair(o.isHead() ? o.id : o.parentId, !o.isHead()); };
    std::stable_sort(list.begin(), list.end(), [&](const Organisation& a, const Organisation& b) {
        if (group(a) != group(b))
            return group(a) < group(b);
        // Names that the collator takes as equal, such as two that differ only in case, are
        // ordered by ID.
        const int byName = collator.compare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    return list;
}

void rememberOrganisation(const QString& programDir, qlonglong id)
{
    const QString path = QDir(programDir).filePath(RememberedOrganisationFileName);
    // The comparison below reads one byte more than this holds, so a longer file is not mistaken
    // for the same: for 12, a file with 123 reads as 123 and is rewritten.
    const QByteArray content = QByteArray::number(id);
    // The window remembers on every close, mostly the organisation the file already names: such a file is left
    // as it is, and the program ends without waiting for the disk.
    if (QFile held(path); held.open(QIODevice::ReadOnly) && held.read(content.size() + 1) == content)
        return;
    platform::writeWholeFile(path, content);
}

std::optional<qlonglong> rememberedOrganisation(const QString& programDir)
{
    QFile file(QDir(programDir).filePath(RememberedOrganisationFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // Trimming accepts a line break or blanks around the number. An empty or non-numeric first
    // line leaves ok false and counts as nothing remembered.
    const qlonglong id = QString::fromUtf8(file.readLine()).trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(id) : std::nullopt;
}

int initialOrganisationIndex(const QList<Organisation>& organisations, std::optional<qlonglong> remembered)
{
    if (organisations.isEmpty())
        return -1;
    // ID 1 is sought only when nothing is remembered. If the ID sought is not in the list, index 0
    // is taken: for the IDs 3, 1 and a remembered 9, that is organisation 3.
    const qlonglong wanted = remembered.value_or(1);
    for (int i = 0; i < organisations.size(); ++i) {
        if (organisations[i].id == wanted)
            return i;
    }
    return 0;
}

int reconnectedOrganisationIndex(const QList<Organisation>& organisations, std::optional<qlonglong> chosen,
                                 std::optional<qlonglong> remembered)
{
    // Testing chosen in the loop condition keeps an empty choice from being dereferenced; the
    // search then falls through to the choice made at start.
    for (int i = 0; chosen && i < organisations.size(); ++i) {
        if (organisations[i].id == *chosen)
            return i;
    }
    return initialOrganisationIndex(organisations, remembered);
}

} // namespace zorv::data
