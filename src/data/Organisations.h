#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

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

// One organisation of the chooser (a row of Q_INSTITUTION).
struct Organisation
{
    qlonglong id = 0;
    qlonglong parentId = 0;
    QString name;
    int picture = 0; // iii: 0 head organisation, 1 branch
    QString orgType;

    bool isHead() const { return isHeadOrganisation(id, parentId); }
    bool isHigherEducationHead() const { return isHead() && isHigherEducation(orgType); }
};

// The organisations of the installation in the order of Q_INSTITUTION, the branches of a head by their names
// as a person reads numbers in them.
QList<Organisation> readOrganisations(Connection& db);

// "Temp.txt" in the program folder remembers the organisation chosen when the main window last closed.
inline const QString RememberedOrganisationFileName = QStringLiteral("Temp.txt");
// Remembers the organisation for the next start: writes the decimal ID without a line break, replacing the file's
// content.
void rememberOrganisation(const QString& programDir, qlonglong id);
// The ID in the first line of "Temp.txt", if the file exists and holds a number.
std::optional<qlonglong> rememberedOrganisation(const QString& programDir);

// The organisation to choose on (re)connection: the remembered one, else ID 1, else the first of the list.
// Returns the index in `organisations`, or -1 for an empty list.
int initialOrganisationIndex(const QList<Organisation>& organisations, std::optional<qlonglong> remembered);
// The organisation to choose when the window reconnects after a command (backup, restore, a closed dialog):
// the one the clerk had chosen, while it still exists; else as at start.
int reconnectedOrganisationIndex(const QList<Organisation>& organisations, std::optional<qlonglong> chosen,
                                 std::optional<qlonglong> remembered);

} // namespace zorv::data
