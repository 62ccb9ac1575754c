/*
 * Takes a branch's name, has createOwnBranch store it and then swaps itself for the main window.
 * The constructor builds the widgets and ties the buttons to save() and reject(). A refusal or an
 * error leaves the dialog open with the typed name, so the clerk can correct it and save again.
 * After a success the dialog is hidden but must stay alive, since it owns the main window.
 */
#include "app/ui/AddBranchDialog.h"

#include "app/AddBranch.h"
#include "app/ui/MainWindow.h"
#include "platform/Error.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zorv::app {

AddBranchDialog::AddBranchDialog(const QString& programDir, QWidget* parent)
    : QDialog(parent)
    , m_programDir(programDir)
{
    setObjectName(QStringLiteral("addBranchDialog"));
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(Title, this);
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_name = new QPlainTextEdit(this);
    m_name->setObjectName(QStringLiteral("nameBox"));
    // Room for three lines of text: a line spacing of 16 and a frame of 1 give 48 + 2 + 8 = 58
    // pixels.
    m_name->setFixedHeight(m_name->fontMetrics().lineSpacing() * 3 + 2 * m_name->frameWidth() + 8);
    m_name->installEventFilter(this);
    m_save = new QPushButton(QStringLiteral("Сохранить"), this);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    // With auto-default off, QDialog makes neither button the default one that Enter would press.
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addWidget(caption);
    layout->addWidget(line);
    layout->addWidget(m_name);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());
    // Subtracting the centre of the dialog's own rectangle turns a centre into a top left corner:
    // for a screen centre of (960, 520) and a size of 460 by 200 that is (731, 421).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only declares MainWindow, and unique_ptr needs the complete type
// to delete it.
AddBranchDialog::~AddBranchDialog() = default;

void AddBranchDialog::save()
{
    try {
        if (const std::optional<platform::Message> refusal = createOwnBranch(m_programDir, m_name->toPlainText())) {
            platform::messageService().showMessage(*refusal);
            return;
        }
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        return;
    }
    // Reached only when the branch was created; until then mainWindow() returns null.
    m_main = std::make_unique<MainWindow>(m_programDir);
    if (const QScreen* screen = m_main->screen())
        m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();
    // Closing the main window closes this hidden first window too, which ends the program.
    connect(m_main.get(), &MainWindow::closed, this, &QDialog::reject);
    // Comes after the main window is shown, so that a window of the program is visible throughout.
    hide();
}

bool AddBranchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The name takes no line breaks from the keyboard.
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // Other keys, and events of other objects, take their normal way.
    return QDialog::eventFilter(watched, event);
}

} // namespace zorv::app
