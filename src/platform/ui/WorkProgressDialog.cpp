#include "platform/ui/WorkProgressDialog.h"

namespace zorv::platform {

WorkProgressDialog::WorkProgressDialog(const QString& text, QWidget* parent)
    : QProgressDialog(text, QString(), 0, 0, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The title of the window it stands over; no buttons on its frame, as the work cannot be stopped.
    setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    setMinimumWidth(360);
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(500);
    setAutoClose(false);
    setAutoReset(false);
}

StepProgress WorkProgressDialog::steps()
{
    // A modal progress dialog processes the pending events on each new value: the windows stay painted.
    return [this](int done, int total) {
        setMaximum(total);
        setValue(done);
    };
}

} // namespace zorv::platform
