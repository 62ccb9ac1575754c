#pragma once

#include "updater/UpdateInstall.h"
#include "updater/UpdateSignature.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zorv::updater {

// The updater's only window: which program is about to be updated, and "Обновить", which downloads the
// update archive named by the update-info file, checks its signature and unpacks it over the program folder.
// The update-info file is read and deleted as the window is made: it serves one run.
class UpdaterWindow : public QDialog
{
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Обновление программы");

    explicit UpdaterWindow(const QString& programDir, const QByteArray& publicKey = builtInPublicKey(),
                           QWidget* parent = nullptr);

    // "Обновить"; usable once per run.
    void runUpdate();

    QLabel* formNameLabel() const { return m_formName; }
    QLabel* versionLabel() const { return m_version; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void reject() override;

private:
    void buildLayout();
    void readUpdateInfo();
    // Fixes the window's size to what its texts need.
    void fitToTexts();
    void install();
    void hideProgress();

    QString m_programDir;
    QByteArray m_publicKey;
    UpdateSource m_source;
    QLabel* m_formName = nullptr;
    QLabel* m_version = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_cancel = nullptr;
    // The client of the running download, which "Отмена" stops.
    platform::HttpClient* m_client = nullptr;
};

} // namespace zorv::updater
