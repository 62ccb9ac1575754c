/*
 * Builds a dialog of fixed size with a picture, the program name, its version and two contact
 * links read from the settings. The links are plain labels that carry their address as a property.
 * The dialog filters their events: it changes their font under the mouse and hands the address to
 * the message service on a click.
 */
#include "help/AboutBox.h"

#include "platform/MessageService.h"
#include "platform/ProgramVersion.h"
#include "platform/Settings.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace zorv::help {

namespace {

// A link: blue, a hand cursor; its address is opened on a click (see eventFilter).
QLabel* link(const QString& text, const QString& address, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    label->setCursor(Qt::PointingHandCursor);
    // Stored on the label itself, so eventFilter can open whichever link was clicked without
    // knowing which one it is.
    label->setProperty("address", address);
    return label;
}

} // namespace

AboutBox::AboutBox(const QString& programDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(Title);
    const Settings settings(programDir);

    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    auto* picture = new QLabel(panel);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Программное обеспечение ЗОРВ (за 2018 г)"), panel);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setWordWrap(true);
    m_version = new QLabel(executableVersion(), panel);
    m_version->setObjectName(QStringLiteral("versionLabel"));
    m_site = link(settings.siteShownAddress(), settings.siteOpenedAddress(), panel);
    m_mail = link(settings.supportMail(), QStringLiteral("mailto:") + settings.supportMail(), panel);
    // QLabel has no signal for a plain click, so the dialog watches the events of both labels.
    for (QLabel* label : {m_site, m_mail})
        label->installEventFilter(this);

    auto* facts = new QGridLayout;
    // The name spans both columns; the rows below it hold a caption on the left and its value on
    // the right.
    facts->addWidget(name, 0, 0, 1, 2);
    facts->addWidget(new QLabel(QStringLiteral("Версия:"), panel), 1, 0);
    facts->addWidget(m_version, 1, 1);
    facts->addWidget(new QLabel(QStringLiteral("Сайт:"), panel), 2, 0);
    facts->addWidget(m_site, 2, 1);
    facts->addWidget(new QLabel(QStringLiteral("Эл.почта:"), panel), 3, 0);
    facts->addWidget(m_mail, 3, 1);
    facts->setColumnStretch(1, 1);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture, 0, Qt::AlignTop);
    panelLayout->addLayout(facts, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // The width is chosen and the height comes from the finished layout, so this must follow the
    // adding of all widgets. The next line then locks that size.
    resize(420, sizeHint().height());
    setFixedSize(size());
    // Uses the parent's screen if there is a parent. A screen centre of (959, 519) and a box of
    // 420 by 200, whose own centre is (209, 99), put the top left corner at (750, 420).
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && (label == m_site || label == m_mail)) {
        // A link turns bold under the mouse.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = label->font();
            // Enter sets bold and Leave clears it; both events then go on to the base class.
            font.setBold(event->type() == QEvent::Enter);
            label->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            messageService().openUrl(label->property("address").toString());
            // The release is consumed here and does not reach the label.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zorv::help
