#pragma once

#include "platform/HttpClient.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace zorv::platform {

// The progress of a client's requests, with "Отмена", which stops the running request, as does closing the
// dialog. It is shown, modal, as soon as a request starts, so that the windows below take no command
// meanwhile but stay painted.
class TransferProgressDialog : public QDialog, public TransferWatcher
{
    Q_OBJECT

public:
    TransferProgressDialog(const QString& title, const QString& text, QWidget* parent);

    void started(HttpClient& client) override;
    void progressed(qint64 received, qint64 total) override;
    void finished() override;

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void reject() override;

private:
    HttpClient* m_client = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Shows a count of bytes on a bar, whose range is an int: beyond it both figures are scaled down alike.
// An unknown total (-1) keeps the bar busy.
void showTransferProgress(QProgressBar& bar, qint64 received, qint64 total);

} // namespace zorv::platform
