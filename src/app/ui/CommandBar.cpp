#include "app/ui/CommandBar.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace zorv::app {

namespace {

QAction* command(QWidget* owner, const char* name, const QString& caption, int tag = 0)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (tag != 0)
        action->setData(tag);
    return action;
}

// A sub-menu shown on the bar as a large button that drops its menu down.
QAction* subMenu(QToolBar* bar, const char* name, const QString& caption, const QIcon& icon,
                 const QList<QAction*>& items)
{
    auto* menu = new QMenu(caption, bar);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    for (QAction* item : items) {
        if (item)
            menu->addAction(item);
        else
            menu->addSeparator();
    }
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(icon);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* place = bar->addWidget(button);
    place->setObjectName(QString::fromLatin1(name));
    return place;
}

} // namespace

CommandBar CommandBar::build(QWidget* window)
{
    CommandBar c;
    QStyle* style = window->style();
    c.bar = new QToolBar(QStringLiteral("Команды"), window);
    c.bar->setObjectName(QStringLiteral("dxBarManager1Bar"));
    c.bar->setMovable(false);
    c.bar->setFloatable(false);
    c.bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    c.bar->setContextMenuPolicy(Qt::PreventContextMenu);
    const int icon = style->pixelMetric(QStyle::PM_LargeIconSize);
    c.bar->setIconSize(QSize(icon, icon));

    c.dxBarButtonInfo = command(window, "dxBarButtonInfo", QStringLiteral("Реквизиты"));
    c.dxBarButtonInfo->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    c.dxBarButtonMakeXML = command(window, "dxBarButtonMakeXML", QStringLiteral("Сформировать выходной файл"), 2);
    c.dxBarButtonMakeForMainInst =
        command(window, "dxBarButtonMakeForMainInst", QStringLiteral("Сформировать данные для головной ОО"), 1);
    c.dxBarButtonLoadDataFil = command(window, "dxBarButtonLoadDataFil", QStringLiteral("Загрузить данные филиала"));
    c.dxBarButton_MakeBackup = command(window, "dxBarButton_MakeBackup", QStringLiteral("Создать резервную копию БД"), 4);
    c.dxBarButtonLoadFromBackup =
        command(window, "dxBarButtonLoadFromBackup", QStringLiteral("Восстановть резервную копию БД"));
    c.dxBarButtonEmptyReport = command(window, "dxBarButtonEmptyReport", QStringLiteral("Пустой бланк"));
    c.dxBarButtonReport = command(window, "dxBarButtonReport", QStringLiteral("Отчет"));
    c.dxBarButtonControl = command(window, "dxBarButtonControl", QStringLiteral("Протокол контроля"));
    c.dxBarButtonHelp = command(window, "dxBarButtonHelp", QStringLiteral("Содержание"));
    c.dxBarLargeButton1 = command(window, "dxBarLargeButton1", QStringLiteral("Указания по заполнению формы"));
    c.dxBarButtonAbout = command(window, "dxBarButtonAbout", QStringLiteral("О Программе"));
    c.dxBarLargeButton2 = command(window, "dxBarLargeButton2", QStringLiteral("Обновление"));
    c.dxBarLargeButton2->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    c.dxBarLargeButton9 = command(window, "dxBarLargeButton9", QStringLiteral("Выйти"));
    c.dxBarLargeButton9->setIcon(style->standardIcon(QStyle::SP_DialogCloseButton));

    c.bar->addSeparator();
    c.bar->addAction(c.dxBarButtonInfo);
    c.bar->addSeparator();
    c.dxBarSubItem5 = subMenu(c.bar, "dxBarSubItem5", QStringLiteral("Выходной файл"),
                              style->standardIcon(QStyle::SP_DialogSaveButton), {c.dxBarButtonMakeXML});
    c.bar->addSeparator();
    c.dxBarSubItem1 = subMenu(c.bar, "dxBarSubItem1", QStringLiteral("Сервис"),
                              style->standardIcon(QStyle::SP_DirIcon),
                              {c.dxBarButtonMakeForMainInst, c.dxBarButtonLoadDataFil, nullptr,
                               c.dxBarButton_MakeBackup, c.dxBarButtonLoadFromBackup});
    c.bar->addSeparator();
    c.dxBarSubItem2 = subMenu(c.bar, "dxBarSubItem2", QStringLiteral("Печатные формы"),
                              style->standardIcon(QStyle::SP_FileIcon), {c.dxBarButtonEmptyReport, c.dxBarButtonReport});
    c.bar->addSeparator();
    c.dxBarSubItem3 = subMenu(c.bar, "dxBarSubItem3", QStringLiteral("Контроль"),
                              style->standardIcon(QStyle::SP_DialogApplyButton), {c.dxBarButtonControl});
    c.bar->addSeparator();
    c.dxBarSubItem4 = subMenu(c.bar, "dxBarSubItem4", QStringLiteral("Справка"),
                              style->standardIcon(QStyle::SP_DialogHelpButton),
                              {c.dxBarButtonHelp, c.dxBarLargeButton1, c.dxBarButtonAbout});
    c.bar->addSeparator();
    c.bar->addAction(c.dxBarLargeButton2);
    c.bar->addSeparator();
    c.bar->addAction(c.dxBarLargeButton9);
    return c;
}

} // namespace zorv::app
