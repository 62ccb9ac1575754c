#include "data/Organisations.h"

#include "data/Connection.h"

namespace zorv::data {

bool isHeadOrganisation(Connection& connection, qlonglong organisationId)
{
    const QVariant parent =
        connection.scalar(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID = ?"), {organisationId});
    return !parent.isNull() && isHeadOrganisation(organisationId, parent.toLongLong());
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
