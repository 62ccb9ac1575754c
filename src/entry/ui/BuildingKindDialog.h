#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace zorv::data {
class Connection;
}

namespace zorv::entry {

class ClassifierModel;

// The building-kind classifier: the kinds offered for the current buildings row; "Добавить" (or a double click,
// or Enter) adds a building of the chosen kind and leaves the window open with a fresh list; Ctrl+F finds a
// kind by its name; a click on a column title sorts by it.
class BuildingKindDialog : public QDialog
{
    Q_OBJECT

public:
    BuildingKindDialog(data::Connection& db, qlonglong organisation, int formId, int buildingRow,
                       std::function<void(int kind)> addBuilding, QWidget* parent = nullptr);

    // Re-reads the offered kinds.
    void reloadKinds();
    // Adds a building of the current kind; closes the window when none is offered.
    void addChosenKind();
    // Sorts by the column, down first, then up.
    void sortByColumn(int column);

    QTableView* grid() const { return m_grid; }
    ClassifierModel* kinds() const { return m_model; }
    QLineEdit* findEdit() const { return m_find; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void openFind();
    void findNext(bool fromNext);

    data::Connection& m_db;
    qlonglong m_organisation;
    int m_formId;
    int m_buildingRow;
    std::function<void(int)> m_addBuilding;

    ClassifierModel* m_model;
    QTableView* m_grid;
    QWidget* m_findBar;
    QLineEdit* m_find;
    QPushButton* m_addButton;
    QPushButton* m_closeButton;
    // Sort markers of the two columns; both start pointing up.
    std::array<bool, 2> m_markerDown{false, false};
};

} // namespace zorv::entry
