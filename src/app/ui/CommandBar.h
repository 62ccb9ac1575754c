#pragma once

#include <QObject>

#include <functional>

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

    QAction* requisitesAction = nullptr;         // "Реквизиты"
    QAction* outputFileMenu = nullptr;           // the sub-menu "Выходной файл" (its place on the bar)
    QAction* makeOutputFileAction = nullptr;     // "Сформировать выходной файл"
    QAction* headOverviewAction = nullptr;       // "Свод по организации"
    QAction* serviceMenu = nullptr;              // "Сервис"
    QAction* makeBranchDataFileAction = nullptr; // "Сформировать данные для головной ОО"
    QAction* loadBranchDataAction = nullptr;     // "Загрузить данные филиала"
    QAction* makeBackupAction = nullptr;         // "Создать резервную копию БД"
    QAction* restoreBackupAction = nullptr;      // "Восстановть резервную копию БД"
    QAction* printedFormsMenu = nullptr;         // "Печатные формы"
    QAction* emptyBlankAction = nullptr;         // "Пустой бланк"
    QAction* reportAction = nullptr;             // "Отчет"
    QAction* controlMenu = nullptr;              // "Контроль"
    QAction* controlAction = nullptr;            // "Протокол контроля"
    QAction* helpMenu = nullptr;                 // "Справка"
    QAction* helpContentsAction = nullptr;       // "Содержание"
    QAction* fillingInstructionsAction = nullptr; // "Указания по заполнению формы"
    QAction* aboutAction = nullptr;               // "О Программе"
    QAction* updateAction = nullptr;              // "Обновление"
    QAction* exitAction = nullptr;                // "Выйти"
    QAction* undoAction = nullptr;                // "Отменить" the last cell edit (Ctrl+Z), not on the bar
    QAction* redoAction = nullptr;                // "Повторить" it (Ctrl+Y, Ctrl+Shift+Z), not on the bar

    static CommandBar build(QWidget* window);

    // Gives the keyboard to the first such button; false when there is none.
    bool focusFirstButton() const;
    // Makes the buttons take the keyboard (Left and Right between them, Down opens a menu); Escape calls `leave`.
    void takeKeyboard(const std::function<void()>& leave);
};

} // namespace zorv::app
