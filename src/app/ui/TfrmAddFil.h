#pragma once

#include <QDialog>

namespace zorv::app {

// The first window of a branch installation without an organisation: asks for the branch's name.
class TfrmAddFil : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAddFil(const QString& programDir, QWidget* parent = nullptr);

    static inline const QString Title = QStringLiteral("Введите наименование филиала");

private:
    QString m_programDir;
};

} // namespace zorv::app
