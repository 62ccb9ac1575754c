#include "data/Organisations.h"

#include "data/Connection.h"

namespace zorv::data {

bool isHeadOrganisation(Connection& connection, qlonglong organisationId)
{
    const QVariant parent =
        connection.scalar(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID = ?"), {organisationId});
    return !parent.isNull() && isHeadOrganisation(organisationId, parent.toLongLong());
}

QList<NamedOrganisation> headAndBranches(Connection& connection, qlonglong headId)
{
    // The head first: it sorts before its branches whatever their IDs.
    Statement query = connection.prepare(QStringLiteral(
        "SELECT ID, NAME FROM T_INSTITUTION WHERE (ID = ? AND PARENT_ID = ID) OR (PARENT_ID = ? AND ID <> PARENT_ID) "
        "ORDER BY ID <> ?, ID"));
    query.bindAll({headId, headId, headId});
    QList<NamedOrganisation> organisations;
    while (query.next())
        organisations.append({query.value(0).toLongLong(), query.value(1).toString()});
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

} // namespace zorv::data
