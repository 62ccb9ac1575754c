/*
 * Shows the progress of requests in one modal dialog that can be used again for the next.
 * started() remembers the client and shows a busy bar, progressed() moves the bar, and finished()
 * forgets the client and hides the window.
 */
#include "platform/ui/TransferProgressDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace zorv::platform {

TransferProgressDialog::TransferProgressDialog(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("transferProgress"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(m_cancel, &QPushButton::clicked, this, &TransferProgressDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void TransferProgressDialog::started(HttpClient& client)
{
    // Borrowed, not owned: the client must stay alive until finished() clears the pointer.
    m_client = &client;
    m_bar->setRange(0, 0);
    show();
}

void TransferProgressDialog::progressed(qint64 received, qint64 total)
{
    showTransferProgress(*m_bar, received, total);
}

void TransferProgressDialog::finished()
{
    m_client = nullptr;
    hide();
}

// QDialog sends Escape and the close button here as well. The base reject() is not called, so the
// dialog stays up while the request winds down; between requests this does nothing.
void TransferProgressDialog::reject()
{
    // The request ends at once and finished() hides the dialog.
    if (m_client)
        m_client->cancel();
}

void showTransferProgress(QProgressBar& bar, qint64 received, qint64 total)
{
    constexpr qint64 Largest = std::numeric_limits<int>::max();
    // Keeps both figures within int: a total of 3,000,000,000 gives 1 + 1 = 2 and so a range of
    // 1,500,000,000. A total of -1 ends as the range 0 to 0, which Qt draws as busy.
    const qint64 scale = std::max<qint64>(1, std::max(total, received) / Largest + 1);
    bar.setRange(0, static_cast<int>(std::max<qint64>(total, 0) / scale));
    if (total > 0)
        bar.setValue(static_cast<int>(std::min(received, total) / scale));
}

} // namespace zorv::platform
