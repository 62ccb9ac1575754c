#pragma once

#include "output/BranchDataFile.h"

#include <QAbstractTableModel>

namespace zorv::output {

// The organisations read from a branch data file, one row each, one column per field of the organisation
// table. Only the fields the merge window shows have a title; the window hides the others. Read-only.
class BranchOrganisationModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setOrganisations(const QList<FileOrganisation>& organisations);

    // The title and the width in pixels of the field's grid column; an empty title for a hidden field.
    static QString title(const QString& field);
    static int width(const QString& field);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<FileOrganisation> m_organisations;
};

} // namespace zorv::output
