#pragma once

#include <QObject>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace zorv::app {

// The command bar of the main window: one fixed bar of large buttons and sub-menus, each group begun with a
// separator. The actions are named after their commands so that handlers and tests find them.
struct CommandBar
{
    QToolBar* bar = nullptr;

    QAction* dxBarButtonInfo = nullptr;             // "Реквизиты"
    QAction* dxBarSubItem5 = nullptr;               // the sub-menu "Выходной файл" (its place on the bar)
    QAction* dxBarButtonMakeXML = nullptr;          // "Сформировать выходной файл"
    QAction* dxBarSubItem1 = nullptr;               // "Сервис"
    QAction* dxBarButtonMakeForMainInst = nullptr;  // "Сформировать данные для головной ОО"
    QAction* dxBarButtonLoadDataFil = nullptr;      // "Загрузить данные филиала"
    QAction* dxBarButton_MakeBackup = nullptr;      // "Создать резервную копию БД"
    QAction* dxBarButtonLoadFromBackup = nullptr;   // "Восстановть резервную копию БД"
    QAction* dxBarSubItem2 = nullptr;               // "Печатные формы"
    QAction* dxBarButtonEmptyReport = nullptr;      // "Пустой бланк"
    QAction* dxBarButtonReport = nullptr;           // "Отчет"
    QAction* dxBarSubItem3 = nullptr;               // "Контроль"
    QAction* dxBarButtonControl = nullptr;          // "Протокол контроля"
    QAction* dxBarSubItem4 = nullptr;               // "Справка"
    QAction* dxBarButtonHelp = nullptr;             // "Содержание"
    QAction* dxBarLargeButton1 = nullptr;           // "Указания по заполнению формы"
    QAction* dxBarButtonAbout = nullptr;            // "О Программе"
    QAction* dxBarLargeButton2 = nullptr;           // "Обновление"
    QAction* dxBarLargeButton9 = nullptr;           // "Выйти"

    static CommandBar build(QWidget* window);
};

} // namespace zorv::app
