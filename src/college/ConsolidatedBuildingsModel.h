#pragma once

#include "college/Consolidation.h"

#include <QAbstractTableModel>
#include <QHash>

namespace zorv::college {

// Every building of the head organisation and its branches, read-only: the organisation's name, then the
// columns of the buildings page (kind, row 01 or 02, columns 3 to 8 with their code texts and years).
class ConsolidatedBuildingsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ConsolidatedBuildingsModel(QObject* parent = nullptr);

    void load(const Consolidation& consolidation);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString text(const QModelIndex& index) const;

    QList<ConsolidatedBuilding> m_buildings;
    QHash<qlonglong, QString> m_names;
};

} // namespace zorv::college
