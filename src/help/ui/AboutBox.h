#pragma once

#include <QDialog>

class QLabel;

namespace zorv::help {

// The about box: the program's name, its version and the maker's site and support mail as links.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(const QString& programDir, QWidget* parent = nullptr);

    static inline const QString Title = QStringLiteral("О программе");

    QLabel* versionLabel() const { return m_version; }
    QLabel* siteLink() const { return m_site; }
    QLabel* mailLink() const { return m_mail; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_version = nullptr;
    QLabel* m_site = nullptr;
    QLabel* m_mail = nullptr;
};

} // namespace zorv::help
