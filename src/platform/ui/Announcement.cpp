/*
 * Stores the message as the widget's description before raising the alert, so a listener that
 * queries the widget finds it.
 */
#include "platform/ui/Announcement.h"

#include <QAccessible>
#include <QWidget>

namespace zorv::platform {

void announce(QWidget* widget, const QString& message)
{
    widget->setAccessibleDescription(message);
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace zorv::platform
