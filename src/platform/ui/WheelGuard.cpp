#include "platform/ui/WheelGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace zorv::platform {

namespace {

class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->hasFocus())
            return false;
        // Ignored and filtered out: the application passes the turn on to the parents, so the form scrolls.
        event->ignore();
        return true;
    }
};

} // namespace

void keepWheelFromUnfocusedEditors(QWidget* root)
{
    auto* guard = new WheelGuard(root);
    const auto guardEditor = [guard](QWidget* editor) {
        // A wheel turn must not give the editor the keyboard either.
        editor->setFocusPolicy(Qt::StrongFocus);
        editor->installEventFilter(guard);
    };
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        guardEditor(combo);
    for (QAbstractSpinBox* spin : root->findChildren<QAbstractSpinBox*>())
        guardEditor(spin);
}

} // namespace zorv::platform
