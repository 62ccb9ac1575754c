#pragma once

#include "data/Connection.h"
#include "data/Organisations.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorv::app {

// One organisation of the chooser (a row of Q_INSTITUTION).
struct Organisation
{
    qlonglong id = 0;
    qlonglong parentId = 0;
    QString name;
    int picture = 0; // iii: 0 head organisation, 1 branch
    QString orgType;

    bool isHead() const { return data::isHeadOrganisation(id, parentId); }
    bool isHigherEducationHead() const { return isHead() && data::isHigherEducation(orgType); }
};

// The organisations of the installation in the order of Q_INSTITUTION.
QList<Organisation> readOrganisations(data::Connection& db);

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

// What the main window offers for the current organisation.
struct WorkingAccess
{
    bool pagesEnabled = true;
    QString information;             // the information panel's text; empty when there is nothing to say
    bool makeBranchDataFile = false; // "Сформировать данные для головной ОО"
    bool loadBranchData = false;     // "Загрузить данные филиала"
    bool outputFileMenu = false;     // the "Выходной файл" sub-menu
    bool headOverview = false;       // "Свод по организации": a head organisation with branches
    // "Реквизиты", "Отчет" and "Протокол контроля", which work for the current organisation.
    bool organisationCommands = true;
};
// `organisations`: the chooser's list, which tells whether a head organisation has branches.
WorkingAccess workingAccess(const Organisation& current, const QList<Organisation>& organisations = {});
// While no organisation can be chosen (an empty list, no database): no page, no command of an organisation.
WorkingAccess noOrganisationAccess();

inline const QString HigherEducationRefusal = QStringLiteral(
    "Запрещено заполнение отчета по форме № ЗОРВ для головной образовательной организации высшего образования. "
    "Отчет заполнить можно только по филиалу(-ам), для которого(-ых) реализация образовательных программ СПО "
    "является основным видом образовательной деятельности. См.Указания по заполнению. Выберите из списка "
    "\"Выбрать ОО\" филиал.");

} // namespace zorv::app
