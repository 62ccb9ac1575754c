#include "platform/ui/WorkProgressDialog.h"

namespace zorv {

WorkProgressDialog::WorkProgressDialog(const QString& text, QWidget* parent)
    : QProgressDialog(text, QString(), 0, 0, parent)
{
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

} // namespace zorv
