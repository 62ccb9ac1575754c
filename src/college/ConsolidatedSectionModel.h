#pragma once

#include "college/Consolidation.h"
#include "entry/SectionTemplate.h"

#include <QAbstractTableModel>

namespace zorv::college {

// One grid of a section with the college's summed figures, laid out as the section page's grid: the
// template's titles and row names, crossed-out cells. Read-only. Code cells show nothing; every value
// cell's tool tip names what each organisation holds there (numbers other than 0, every code).
class ConsolidatedSectionModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    ConsolidatedSectionModel(entry::GridTemplate grid, int section, bool appendix, QObject* parent = nullptr);

    void load(data::Connection& db, const Consolidation& consolidation, int formId);

    int section() const { return m_section; }
    const entry::GridTemplate& grid() const { return m_grid; }
    int rowNumber(int row) const { return m_rows.at(row).row; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const ConsolidatedCell* cellAt(const QModelIndex& index) const;
    bool isCrossedOut(const QModelIndex& index) const;
    QString fieldText(const QModelIndex& index) const;
    QString contributionsText(const QModelIndex& index) const;

    entry::GridTemplate m_grid;
    int m_section;
    bool m_appendix;
    QList<ConsolidatedRow> m_rows;
    QHash<qlonglong, QString> m_names;
    entry::CellLists m_cells;
    entry::RowLookup m_lookup;
};

} // namespace zorv::college
