#pragma once

#include "data/FormEdition.h"
#include "data/ValueRowRules.h"
#include "entry/CellBlockStore.h"
#include "entry/CellMarks.h"
#include "entry/TypedCells.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>

namespace zorv::data {
class Connection;
}

namespace zorv::entry {

namespace messages {
// The clerk reads at once which years the cell takes.
inline const QString BadYear =
    QStringLiteral("Некорректное значение. Год: 0 или от 1700 до %1").arg(data::CurrentForm.year);
} // namespace messages

// The year rule of the buildings' columns 6 and 7: 0 or a year from 1700 to the year reported.
bool isAcceptableYear(double value);

// T_LIST_BUILDING: the buildings of one organisation in one row of section 2 (row 1 teaching and laboratory
// buildings, row 2 dormitories), read through Q_LIST_BUILDING; each building is one row of values whose
// Dic_Val names its kind. Changes are written to the database at once; a block of cells is pasted or cleared in
// one transaction, under the rules that typing meets (codes, whole years in their range).
class BuildingModel : public QAbstractTableModel, public TypedCells, public CellBlockStore
{
    Q_OBJECT

public:
    enum Column { Bilding, IdRow, Gr3, Gr4, Gr5, Gr6, Gr7, Gr8, ColumnCount };

    struct ColumnTitle
    {
        QStringList levels;
        int width;
    };
    static const std::array<ColumnTitle, ColumnCount>& columnTitles();

    explicit BuildingModel(QObject* parent = nullptr);

    // Shows the organisation's buildings of the row (1 or 2).
    void load(data::Connection& db, qlonglong organisation, int formId, int buildingRow);
    void clear();
    bool isLoaded() const override { return m_db != nullptr; }
    int buildingRow() const { return m_buildingRow; }
    qlonglong organisation() const { return m_organisation; }

    // Adds a building of the kind (T_DIC_Building.ID_DIC) to the shown row; returns its model row.
    int appendBuilding(int kind);
    // Deletes the building shown in the model row.
    void removeBuilding(int row);
    int kindAt(int row) const { return m_rows.at(row).kind; }
    // The model row of the building of that kind name, -1 when none is shown.
    int rowOfBuilding(const QString& name) const;
    // The control findings' marks of section 1.2, for both building rows.
    void setMarks(const QList<CellMark>& marks);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    StoreResult storeText(const QModelIndex& index, const QString& text) override;
    void storeCode(const QModelIndex& index, int key) override;
    const CodeList* codesOfColumn(int column) const override;

    std::optional<GridCell> cellOf(const CellChange& change) const override;

    int rows() const override { return rowCount(); }
    int columns() const override { return ColumnCount; }
    int section() const override;
    int rowNumber(int) const override { return m_buildingRow; }
    bool takesTyping(int row, int column) const override;
    // The years take whole numbers (their rule is valueRefusal), the codes their list.
    QString editPicture(int) const override { return {}; }
    double valueAt(int row, int column) const override;
    QString shownText(int row, int column, double value) const override;
    // The row number and the building, as "01 (Учебный корпус)".
    QString rowLabel(int row) const override;
    int formColumn(int column) const override { return column + 1; }
    QString valueRefusal(int column, double value) const override;

signals:
    // A value was written to the database.
    void valueStored();
    // A typed value, a chosen code, a paste or a clear changed these cells (not a restore of earlier values).
    void cellsEdited(const QList<CellChange>& changes);

private:
    struct Building
    {
        int kind = 0;
        QString name;
        std::array<double, 6> values{}; // GR3 … GR8
    };

    void reload();
    QList<Building> readBuildings() const;
    void rereadValues(data::Connection& db) override;
    // The buildings' row as the form numbers it: "01" or "02".
    QString buildingRowCode() const;
    void storeValue(const QModelIndex& index, double value);
    data::Connection* blockDatabase() const override { return m_db; }
    std::optional<CellChange> writeCell(data::Connection& db, const CellWrite& write) override;
    void showCell(const CellWrite& write) override;
    void tellWritten(int firstRow, int lastRow, const QList<CellChange>& changes, bool edited) override;

    data::Connection* m_db = nullptr;
    qlonglong m_organisation = 0;
    int m_formId = 0;
    int m_buildingRow = 1;
    QList<Building> m_rows;
    data::BuildingKinds m_kinds; // T_DIC_Building, read with the buildings
    CellMarks m_marks;
};

} // namespace zorv::entry
