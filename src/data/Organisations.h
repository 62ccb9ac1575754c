#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace zorv::data {

class Connection;

// How the report database marks kinds of organisation and of installation. Windows, commands and checks all
// ask here, so that they never disagree.

// A head organisation is its own PARENT_ID in T_INSTITUTION; any other organisation is a branch of the one it
// names.
inline bool isHeadOrganisation(qlonglong id, qlonglong parentId)
{
    return id == parentId;
}
// The same for a stored organisation; false for an ID that T_INSTITUTION does not hold.
bool isHeadOrganisation(Connection& connection, qlonglong organisationId);

// An organisation as lists show it.
struct NamedOrganisation
{
    qlonglong id = 0;
    QString name;
};
// The head organisation followed by its branches by ascending ID; empty when T_INSTITUTION holds no head organisation
// of that ID.
QList<NamedOrganisation> headAndBranches(Connection& connection, qlonglong headId);

// ORG_TYPE of an organisation of higher education. Such a head organisation fills in no form of its own: it
// reports through its branches.
inline const QString HigherEducationOrgType = QStringLiteral("ВПО");
bool isHigherEducation(const QString& orgType);

// TYPE_DB of T_TYPE_DB. Only this value marks a branch installation; 0, any other value, NULL and an empty
// table mean a head-organisation installation, which may create and delete its own branches. An unknown kind
// thus never hides the branch commands of a head organisation.
inline constexpr int BranchInstallationKind = 1;
bool isBranchInstallation(const QVariant& installationKind);

} // namespace zorv::data
