#pragma once

#include "college/HeadOverview.h"

#include <QDialog>

class QComboBox;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zorv::college {

// "Свод по организации": a line for the head organisation and one per branch, with its sections holding data,
// its control findings and whether the output file would take it; double-clicking a line, or Enter on it,
// chooses that organisation in the main window. The summed figures of a section open from here, and all of them print.
// The window reads through a short connection of its own and keeps none, so the main window may reconnect
// while it is open.
class HeadOverviewWindow : public QDialog
{
    Q_OBJECT

public:
    HeadOverviewWindow(const QString& programDir, qlonglong headId, QWidget* parent = nullptr);

    static inline const QString Caption = QStringLiteral("Свод по организации");

    // Reads the lines anew (the figures may have changed since the window opened).
    void reload();
    // Opens the summed figures of the section chosen in the list of sections.
    void showSummedSection();
    // The preview of every section's summed figures, with print and export.
    void printSummed();

    qlonglong headId() const { return m_headId; }
    QTableView* lines() const { return m_lines; }
    QComboBox* sections() const { return m_sections; }
    const QList<OverviewLine>& overview() const { return m_overview; }

Q_SIGNALS:
    // A line was double-clicked or Enter pressed on it.
    void organisationChosen(qlonglong id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseLine(const QModelIndex& index);

    QString m_programDir;
    qlonglong m_headId;
    QList<OverviewLine> m_overview;
    QStandardItemModel* m_model;
    QTableView* m_lines;
    QComboBox* m_sections;
};

} // namespace zorv::college
