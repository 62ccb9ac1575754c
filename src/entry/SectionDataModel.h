#pragma once

#include "data/ValueColumns.h"
#include "entry/CellBlockStore.h"
#include "entry/CellMarks.h"
#include "entry/SectionTemplate.h"
#include "entry/TypedCells.h"

#include <QAbstractTableModel>

#include <array>

namespace zorv::entry {

// The rows of values of one organisation and section that one grid of a section page shows (T_Data for the
// main grid, T_Data_Appendix for the appendix grid), with the column layout of the template. A stored cell
// is written to the database at once.
class SectionDataModel : public QAbstractTableModel, public TypedCells, public CellBlockStore
{
    Q_OBJECT

public:
    SectionDataModel(GridTemplate grid, int section, bool appendix, QObject* parent = nullptr);

    // The column whose cells choose from codes instead of taking typed numbers (section 8).
    void setCodeColumn(int column, const CodeList* codes);

    // Reads the rows of the section that this grid shows, the crossed-out and protected cells (main grid)
    // and the number pictures. The connection must outlive the model's use until clear().
    void load(data::Connection& db, qlonglong organisation, int formId);
    void clear();
    bool isLoaded() const override { return m_db != nullptr; }
    // The control findings' marks of the section; they stay until replaced, whatever the model shows.
    void setMarks(const QList<CellMark>& marks);

    int section() const override { return m_section; }
    // The organisation whose rows the model shows.
    qlonglong organisation() const { return m_organisation; }
    const GridTemplate& grid() const { return m_grid; }
    // ID_ROW of a row of the model; the model row showing an ID_ROW, -1 when none does.
    int rowNumber(int row) const override { return m_rows.at(row).idRow; }
    int rowOf(int rowNumber) const;
    // The model column of the value column n (GRn), -1 when the grid has none.
    int columnOf(int valueColumn) const;

    std::optional<GridCell> cellOf(const CellChange& change) const override;

    int rows() const override { return rowCount(); }
    int columns() const override { return columnCount(); }
    bool takesTyping(int row, int column) const override;
    CellState cellState(int row, int column) const override { return stateOf(index(row, column)); }
    QString editPicture(int column) const override { return m_grid.columns.at(column).editPicture; }
    double valueAt(int row, int column) const override;
    QString shownText(int row, int column, double value) const override;
    QString rowLabel(int row) const override;
    int formColumn(int column) const override { return column + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    StoreResult storeText(const QModelIndex& index, const QString& text) override;
    void storeCode(const QModelIndex& index, int key) override;
    const CodeList* codesOfColumn(int column) const override;

signals:
    // A value was written to the database.
    void valueStored();
    // A typed value, a chosen code or a paste changed these cells (not a restore of earlier values).
    void cellsEdited(const QList<CellChange>& changes);

private:
    struct DataRow
    {
        int idRow = 0;
        qlonglong dicVal = 0;
        std::array<double, data::ValueColumnCount> values{}; // from the first value column
    };

    QList<DataRow> readRows(data::Connection& db, qlonglong organisation, int formId) const;
    void rereadValues(data::Connection& db) override;
    bool isValueCell(const QModelIndex& index) const;
    double valueAt(const QModelIndex& index) const { return valueAt(index.row(), index.column()); }
    CellState stateOf(const QModelIndex& index) const;
    QString fieldText(const QModelIndex& index) const;
    void storeValue(const QModelIndex& index, double value);
    data::Connection* blockDatabase() const override { return m_db; }
    std::optional<CellChange> writeCell(data::Connection& db, const CellWrite& write) override;
    void showCell(const CellWrite& write) override;
    void tellWritten(int firstRow, int lastRow, const QList<CellChange>& changes, bool edited) override;

    GridTemplate m_grid;
    int m_section;
    bool m_appendix;
    QHash<int, const CodeList*> m_codes;

    data::Connection* m_db = nullptr;
    qlonglong m_organisation = 0;
    int m_formId = 0;
    QList<DataRow> m_rows;
    CellLists m_cells;
    CellMarks m_marks;
    RowLookup m_lookup;
};

} // namespace zorv::entry
