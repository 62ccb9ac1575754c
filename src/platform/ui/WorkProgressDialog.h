#pragma once

#include "platform/StepProgress.h"

#include <QProgressDialog>

namespace zorv::platform {

// The progress of work the clerk waits for, driven by its steps: it appears only when the work takes longer
// than half a second, and each step lets the windows repaint. Modal, without a cancel button: the work runs
// on the interface thread and takes no command meanwhile.
class WorkProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    WorkProgressDialog(const QString& text, QWidget* parent);

    // The steps of the work go to the bar.
    StepProgress steps();
};

} // namespace zorv::platform
