#pragma once

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace zorv::app {

class MainWindow;

// The first window of a branch installation without an organisation: asks for the branch's name, creates
// the branch's own organisation record, opens the main window and hides itself. It stays the program's first
// window: when the main window closes, it closes too.
class AddBranchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddBranchDialog(const QString& programDir, QWidget* parent = nullptr);
    ~AddBranchDialog() override;

    static inline const QString Title = QStringLiteral("Введите наименование филиала");

    // "Сохранить".
    void save();

    QPlainTextEdit* nameBox() const { return m_name; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    MainWindow* mainWindow() const { return m_main.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_programDir;
    QPlainTextEdit* m_name = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    std::unique_ptr<MainWindow> m_main;
};

} // namespace zorv::app
