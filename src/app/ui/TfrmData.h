#pragma once

#include <QMainWindow>

class QTreeWidget;

namespace zorv::app {

// The main window: the organisations of the installation, heads with their branches under them.
class TfrmData : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmData(const QString& programDir, QWidget* parent = nullptr);

    static inline const QString Title = QStringLiteral("Форма № ЗОРВ за 2018 год");

    // Re-reads the organisations from the report database; a failure is shown as a connection error.
    void DbActivate();

    QTreeWidget* organisationTree() const { return m_tree; }

private:
    QString m_programDir;
    QTreeWidget* m_tree = nullptr;
};

} // namespace zorv::app
