#pragma once

#include "data/Organisations.h"

#include <QString>

namespace zorv::app {

using data::Organisation;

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
// The commands that write a file for the report: the output file is written for a head organisation, the branch
// data file for a branch. The window offers only the one allowed, and zorvctl refuses the other.
enum class FileCommand { BranchDataFile, OutputFile };
bool fileCommandAllowed(FileCommand command, bool head);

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
