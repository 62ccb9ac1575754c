#include "entry/ui/EntryPage.h"

#include "entry/ui/GridView.h"
#include "platform/Error.h"

#include <QEvent>

namespace zorv::entry {

EntryPage::EntryPage(int section, const QString& shortName, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_shortName(shortName)
{
}

bool EntryPage::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        try {
            for (GridView* grid : findChildren<GridView*>())
                grid->showStoredFigures();
        } catch (const platform::Error&) {
            // No message here, where every activation would bring it back: the next store meets the failure and
            // says so.
        }
    }
    return QWidget::event(event);
}

void EntryPage::restoreCells(int, const QList<CellChange>&, bool) {}

void EntryPage::setWindowActions(const QList<QAction*>&) {}

QString pageCaption(const QString& shortName)
{
    return QStringLiteral("Раздел ") + shortName;
}

} // namespace zorv::entry
