/*
 * Builds a dialog whose centred caption repeats the window title, and keeps the program folder it
 * was given in `m_programDir`.
 */
#include "app/ui/TfrmAddFil.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorv::app {

TfrmAddFil::TfrmAddFil(const QString& programDir, QWidget* parent)
    : QDialog(parent)
    , m_programDir(programDir)
{
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(Title, this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
}

} // namespace zorv::app
