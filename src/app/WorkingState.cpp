#include "app/WorkingState.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace zorv::app {

QList<Organisation> readOrganisations(data::Connection& db)
{
    QList<Organisation> list;
    data::Statement rows = db.openSavedQuery(QStringLiteral("Q_INSTITUTION"));
    const int id = rows.columnIndex(QStringLiteral("ID"));
    const int parent = rows.columnIndex(QStringLiteral("PARENT_ID"));
    const int name = rows.columnIndex(QStringLiteral("NAME"));
    const int picture = rows.columnIndex(QStringLiteral("iii"));
    const int orgType = rows.columnIndex(QStringLiteral("ORG_TYPE"));
    while (rows.next()) {
        list.append({rows.value(id).toLongLong(), rows.value(parent).toLongLong(), rows.value(name).toString(),
                     rows.value(picture).toInt(), rows.value(orgType).toString()});
    }
    return list;
}

void rememberOrganisation(const QString& programDir, qlonglong id)
{
    QSaveFile file(QDir(programDir).filePath(RememberedOrganisationFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(id)) < 0 || !file.commit())
        throw Error(QStringLiteral("не удалось записать файл %1: %2").arg(file.fileName(), file.errorString()));
}

std::optional<qlonglong> rememberedOrganisation(const QString& programDir)
{
    QFile file(QDir(programDir).filePath(RememberedOrganisationFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qlonglong id = QString::fromUtf8(file.readLine()).trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(id) : std::nullopt;
}

int initialOrganisationIndex(const QList<Organisation>& organisations, std::optional<qlonglong> remembered)
{
    if (organisations.isEmpty())
        return -1;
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
    for (int i = 0; chosen && i < organisations.size(); ++i) {
        if (organisations[i].id == *chosen)
            return i;
    }
    return initialOrganisationIndex(organisations, remembered);
}

WorkingAccess workingAccess(const Organisation& current, const QList<Organisation>& organisations)
{
    WorkingAccess access;
    if (!current.isHead()) {
        access.makeBranchDataFile = true;
        return access;
    }
    access.loadBranchData = true;
    access.outputFileMenu = true;
    access.headOverview = std::ranges::any_of(organisations, [&](const Organisation& organisation) {
        return !organisation.isHead() && organisation.parentId == current.id;
    });
    if (current.isHigherEducationHead()) {
        access.pagesEnabled = false;
        access.information = HigherEducationRefusal;
    }
    return access;
}

WorkingAccess noOrganisationAccess()
{
    WorkingAccess access;
    access.pagesEnabled = false;
    access.organisationCommands = false;
    return access;
}

} // namespace zorv::app
