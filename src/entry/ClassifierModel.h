#pragma once

#include <QAbstractTableModel>

namespace zorv::data {
class Connection;
}

namespace zorv::entry {

// The window caption and kind-column title of the classifier for a buildings row.
QString classifierCaption(int buildingRow);

// T_Classifier: the building kinds offered for one row of an organisation's buildings (Q_DIC_Building_UP).
class ClassifierModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Kod, Name, ColumnCount };

    explicit ClassifierModel(QObject* parent = nullptr);

    // Re-reads the offered kinds; a sort chosen earlier is kept.
    void load(data::Connection& db, qlonglong organisation, int formId, int buildingRow);
    // ID_DIC of the kind in the model row.
    int kindAt(int row) const { return m_kinds.at(row).id; }
    // The first row at or after `from` whose name contains the text (case ignored), wrapping round; -1 if none.
    int findName(const QString& text, int from) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Kind
    {
        int id = 0;
        QVariant code;
        QString name;
    };

    void sortKinds();

    int m_buildingRow = 1;
    QList<Kind> m_kinds;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace zorv::entry
