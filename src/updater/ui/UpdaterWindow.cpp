/*
 * Shows the updater's dialog and drives one installation from it. Construction reads the
 * update-info file into the labels and m_source; the update button then leads through runUpdate,
 * which turns failures into messages, to install, which sets up the HTTP client and hands over to
 * installUpdate. While install runs, m_client points to its local client, and this is how the
 * cancel button and closing the window reach a transfer under way. The pointer is null at other
 * times, so both test it first.
 */
#include "updater/ui/UpdaterWindow.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProxyLookup.h"
#include "platform/Settings.h"
#include "platform/UpdateInfoFile.h"
#include "platform/ui/TransferProgressDialog.h"
#include "updater/UpdateSignature.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::updater {

UpdaterWindow::UpdaterWindow(const QString& programDir, const QByteArray& publicKey, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
    , m_programDir(programDir)
    , m_publicKey(publicKey)
{
    setObjectName(QStringLiteral("updaterWindow"));
    setWindowTitle(Title);
    // The order matters: readUpdateInfo fills labels and may disable a button that buildLayout
    // creates, and fitToTexts measures the window with those texts already in place.
    buildLayout();
    readUpdateInfo();
    fitToTexts();
}

void UpdaterWindow::buildLayout()
{
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(64, 64));

    // Names come from a file: shown as they are written, never as markup.
    m_formName = new QLabel(this);
    m_formName->setTextFormat(Qt::PlainText);
    m_formName->setWordWrap(true);
    m_version = new QLabel(this);
    m_version->setTextFormat(Qt::PlainText);
    auto* facts = new QGridLayout;
    facts->addWidget(new QLabel(QStringLiteral("Название:"), this), 0, 0, Qt::AlignTop);
    facts->addWidget(m_formName, 0, 1);
    facts->addWidget(new QLabel(QStringLiteral("Версия программы:"), this), 1, 0);
    facts->addWidget(m_version, 1, 1);
    facts->setColumnStretch(1, 1);

    // A read-only text in a white frame, every line shown.
    auto* note = new QLabel(QStringLiteral("Для обновления программы нажмите \"Обновить\".\n"
                                           "В случае возникновения проблем с автоматическим \n"
                                           "обновлением новую версию программы можно скачать\n"
                                           " в личном кабинете образовательной организации."),
                            this);
    note->setFrameShape(QFrame::StyledPanel);
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::Base);
    note->setMargin(4);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    // The window keeps its size when the bar appears.
    QSizePolicy keepSpace = m_progress->sizePolicy();
    // Without this the hidden bar would be left out of the layout, and the size fixed by
    // fitToTexts would have no room for it later.
    keepSpace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepSpace);
    m_progress->hide();
    m_update = new QPushButton(QStringLiteral("Обновить"), this);
    m_exit = new QPushButton(QStringLiteral("Выйти"), this);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    m_cancel->hide();
    connect(m_update, &QPushButton::clicked, this, &UpdaterWindow::runUpdate);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::close);
    // The click can arrive while install() is still on the stack. cancel() only asks the client to
    // stop; the clean-up happens in runUpdate once TransferCancelled reaches it.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_client)
            m_client->cancel();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_exit);

    auto* right = new QVBoxLayout;
    right->addLayout(facts);
    right->addWidget(note);
    right->addWidget(m_progress);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(right, 1);
}

// Fixes the window's size from its contents and centres it. The width is settled first because the
// form name wraps, so the height needed depends on the width: a long name takes more lines at 520
// pixels than at 700.
void UpdaterWindow::fitToTexts()
{
    constexpr int PreferredWidth = 520;
    layout()->activate();
    // 520 is a floor: a minimum hint of 480 gives 520, one of 600 gives 600.
    const int width = std::max(PreferredWidth, minimumSizeHint().width());
    const int height =
        std::max(minimumSizeHint().height(), layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : 0);
    setFixedSize(width, height);
    // Centred in the area left free by panels, after the size is fixed, since rect() must already
    // be the final one. On a free area 1920 wide starting at 0, a 520-wide window gets x = 959 -
    // 259 = 700.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Loads what the installation needs from the update-info file. On failure the update button is
// disabled, so runUpdate cannot start from it with an empty m_source; the window itself stays
// open.
void UpdaterWindow::readUpdateInfo()
{
    const QString archive = platform::findFileIgnoringCase(m_programDir, platform::UpdateInfoArchiveName);
    if (archive.isEmpty()) {
        m_update->setEnabled(false);
        platform::messageService().showMessage(messages::UpdateInfoMissing);
        return;
    }
    try {
        const platform::Settings settings(m_programDir);
        platform::requireArchivePassword(settings.archivePassword());
        const platform::UpdateInfo info = platform::readUpdateInfoFile(archive, settings.archivePassword());
        m_formName->setText(info.formName);
        m_version->setText(info.versionProgram);
        m_source = {info.url, info.dbName};
        // The file serves one start of the updater. It is removed only after everything has been
        // read from it, so a failed read leaves it in place for another attempt.
        QFile::remove(archive);
    } catch (const platform::Error& error) {
        m_update->setEnabled(false);
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
}

void UpdaterWindow::runUpdate()
{
    // Blocks a second click while the first run is still in progress. No branch below enables the
    // button again, so a window makes one attempt.
    m_update->setEnabled(false);
    m_progress->setValue(0);
    m_progress->show();
    try {
        // UpdateFailed derives from platform::Error, so its handler must stand before the general
        // one, or the news of whether the old files were put back would be lost.
        install();
    } catch (const platform::TransferCancelled&) {
        hideProgress();
        // When the user closed the window during the download, reject() has already hidden it, and
        // a message about the cancellation would appear after the window is gone.
        if (isVisible())
            platform::messageService().showMessage(messages::Cancelled);
    } catch (const UpdateFailed& failure) {
        hideProgress();
        platform::showMessage(platform::captions::Error,
                              messages::UpdateFailed.arg(failure.message(), failure.programUnchanged()
                                                                                ? messages::ProgramUnchanged
                                                                                : messages::ProgramDamaged),
                              platform::MessageIcon::Error);
    } catch (const platform::Error& error) {
        // Errors in reading the settings or finding the proxy come here: they arise before
        // installUpdate is called, so the program's files have not been touched.
        hideProgress();
        platform::showMessage(platform::captions::Error,
                              messages::UpdateFailed.arg(error.message(), messages::ProgramUnchanged),
                              platform::MessageIcon::Error);
    }
}

void UpdaterWindow::install()
{
    // Settings are read anew for each run, and all of them before m_client is set: if one throws,
    // the pointer is still null and the cancel button still hidden.
    const platform::Settings settings(m_programDir);
    platform::HttpClient client;
    client.setProxy(platform::proxyFromEnvironment(m_programDir));
    client.setStallTimeout(settings.stallTimeout());
    client.setAnswerTimeout(settings.answerTimeout());
    const qint64 archiveLimit = settings.archiveLimit();
    m_client = &client;
    m_cancel->show();
    // Declared after `client`, so it runs before the client is destroyed, on each return and on an
    // exception alike. Otherwise m_client would dangle, and a later close of the window would call
    // cancel() on a dead object.
    const auto downloadEnded = qScopeGuard([this] {
        m_client = nullptr;
        m_cancel->hide();
    });
    // installUpdate returns only when the exchange and the replacement of files are over; until
    // then the callback feeds the progress bar. Outcomes returned here get their own messages,
    // failures travel on to runUpdate as exceptions.
    switch (
        installUpdate(m_programDir, m_source, m_publicKey, client, archiveLimit, [this](qint64 received, qint64 total) {
            platform::showTransferProgress(*m_progress, received, total);
        })) {
    case InstallOutcome::DatabaseInUse:
        platform::messageService().showMessage(messages::DatabaseInUse);
        return;
    case InstallOutcome::ArchiveMissing:
        platform::messageService().showMessage(messages::ArchiveMissing);
        return;
    case InstallOutcome::Installed:
        hideProgress();
        platform::messageService().showMessage(messages::Installed);
        return;
    }
}

void UpdaterWindow::reject()
{
    // A download under way ends with the window ("Выйти", the close button, Esc).
    if (m_client)
        m_client->cancel();
    // The dialog is hidden at once, though install() may still be unwinding beneath this call;
    // runUpdate relies on that when it tests isVisible().
    QDialog::reject();
}

void UpdaterWindow::hideProgress()
{
    m_progress->setValue(0);
    m_progress->hide();
}

} // namespace zorv::updater
