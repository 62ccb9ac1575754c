/*
 * Builds a fixed-size box with the program name, the version and up to two contact links, and
 * handles the links itself. The labels are plain QLabels: link() stores the target in the
 * "address" property, and a label without that property stays ordinary text. The constructor
 * installs the box as event filter on both labels, and eventFilter() turns clicks and keys into
 * calls of the message service. The contacts come from the settings of the program folder, and an
 * empty one gets no line.
 */
#include "help/ui/AboutBox.h"

#include "data/FormEdition.h"
#include "platform/MessageService.h"
#include "platform/ProgramVersion.h"
#include "platform/Settings.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include <utility>

namespace zorv::help {

namespace {

// A link: blue, a hand cursor; its address is opened on a click (see eventFilter). Without an address it is
// plain text.
QLabel* link(const QString& text, const QString& address, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    if (text.isEmpty() || address.isEmpty())
        return label;
    label->setStyleSheet(QStringLiteral("color: blue;"));
    label->setCursor(Qt::PointingHandCursor);
    // This property marks the label as a link for the constructor, which gives it keyboard focus,
    // and for eventFilter(), which opens it.
    label->setProperty("address", address);
    return label;
}

} // namespace

AboutBox::AboutBox(const QString& programDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(Title);
    const platform::Settings settings(programDir);

    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    auto* picture = new QLabel(panel);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    auto* name =
        new QLabel(QStringLiteral("Программное обеспечение ЗОРВ (за %1 г)").arg(data::CurrentForm.year), panel);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setWordWrap(true);
    // Made in the order they are read: a screen reader reads the caption before the version.
    auto* versionCaption = new QLabel(QStringLiteral("Версия:"), panel);
    m_version = new QLabel(platform::executableVersion(), panel);
    m_version->setObjectName(QStringLiteral("versionLabel"));
    m_site = link(settings.siteShownAddress(), settings.siteOpenedAddress(), panel);
    const QString mail = settings.supportMail();
    m_mail = link(mail, mail.isEmpty() ? QString() : QStringLiteral("mailto:") + mail, panel);
    for (QLabel* label : {m_site, m_mail}) {
        label->installEventFilter(this);
        // A link takes the keyboard by Tab and opens by Enter or Space.
        if (!label->property("address").toString().isEmpty()) {
            label->setFocusPolicy(Qt::StrongFocus);
            label->setAccessibleName(label->text());
        }
    }

    auto* facts = new QGridLayout;
    facts->addWidget(name, 0, 0, 1, 2);
    facts->addWidget(versionCaption, 1, 0);
    facts->addWidget(m_version, 1, 1);
    // Advances only for a contact that is shown: without a site, the mail line moves up to row 2
    // and leaves no gap.
    int row = 2;
    for (const auto& [title, value] :
         {std::pair{QStringLiteral("Сайт:"), m_site}, std::pair{QStringLiteral("Эл.почта:"), m_mail}}) {
        // A contact that the settings leave empty is no line of the box.
        if (value->text().isEmpty()) {
            // The label is already a child of the panel but gets no place in the layout, so it
            // would otherwise appear in the panel's corner.
            value->hide();
            continue;
        }
        facts->addWidget(new QLabel(title, panel), row, 0);
        facts->addWidget(value, row++, 1);
    }
    facts->setColumnStretch(1, 1);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture, 0, Qt::AlignTop);
    panelLayout->addLayout(facts, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // The height comes from the finished layout, so everything must be added before this; the size
    // is then frozen.
    resize(420, sizeHint().height());
    setFixedSize(size());
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Opening a link consumes the event, so Enter on a link does not reach the dialog as well. Hover
// events and other keys are passed on, which keeps Tab and Escape working.
bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && (label == m_site || label == m_mail) && !label->property("address").toString().isEmpty()) {
        // A link turns bold under the mouse.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = label->font();
            font.setBold(event->type() == QEvent::Enter);
            label->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            platform::messageService().openUrl(label->property("address").toString());
            return true;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                platform::messageService().openUrl(label->property("address").toString());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zorv::help
