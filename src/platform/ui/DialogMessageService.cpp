#include "platform/ui/DialogMessageService.h"

#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace zorv::platform {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the cases above; the box then shows no icon.
    return QMessageBox::NoIcon;
}

// Some stored messages join their lines by LF CR. Qt's text layout breaks the line on each of the two, which
// would show an empty line between them; the box shows such a pair as the one line break it stands for.
QString shownText(const QString& text)
{
    QString shown = text;
    return shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

} // namespace

void DialogMessageService::showMessage(const Message& message)
{
    QMessageBox box(boxIcon(message.icon), message.caption, shownText(message.text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool DialogMessageService::askYesNo(const Message& question, DefaultAnswer defaultAnswer)
{
    QMessageBox box(boxIcon(question.icon), question.caption, shownText(question.text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(defaultAnswer == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString DialogMessageService::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    // An empty string means the user cancelled; the open mode accepts only an existing file.
    return runFileDialog(QFileDialog::AcceptOpen, caption, folder, filter);
}

QString DialogMessageService::saveFileName(const QString& caption, const QString& path, const QString& filter)
{
    // Unlike opening, this also accepts a name that does not exist yet.
    return runFileDialog(QFileDialog::AcceptSave, caption, path, filter);
}

} // namespace zorv::platform

namespace zorv::platform {

void DialogMessageService::openPath(const QString& path)
{
    // fromLocalFile keeps characters special to URLs literal: in "/tmp/a#1.txt" the "#1.txt" stays
    // part of the name, whereas QUrl(path) would read it as a fragment.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DialogMessageService::openUrl(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

} // namespace zorv::platform
