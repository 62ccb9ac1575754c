/*
 * Presents a list of organisations as table cells for a Qt view: a row per list entry, a column
 * per entry of organisationFields(), whose order the values of each row must follow.
 * setOrganisations() swaps the whole list at once. Titles and widths come from a fixed table keyed
 * by field name, so the static functions answer without a model.
 */
#include "output/ui/BranchOrganisationModel.h"

#include <QDate>
#include <QHash>

namespace zorv::output {

void BranchOrganisationModel::setOrganisations(const QList<FileOrganisation>& organisations)
{
    // The list changes only between the two reset calls; attached views then drop their indexes
    // and ask for the counts again.
    beginResetModel();
    m_organisations = organisations;
    endResetModel();
}

namespace {

struct GridColumn
{
    QString title;
    int width;
};

const QHash<QString, GridColumn>& gridColumns()
{
    static const QHash<QString, GridColumn> columns = {
        {QStringLiteral("NAME"), {QStringLiteral("Наименование филиала"), 230}},
        {QStringLiteral("OKPO"), {QStringLiteral("ОКПО"), 80}},
        {QStringLiteral("POST"), {QStringLiteral("Адрес"), 230}},
        {QStringLiteral("Responsible_Position"), {QStringLiteral("Должность"), 140}},
        {QStringLiteral("Responsible_Fio"), {QStringLiteral("ФИО ответственного"), 150}},
        {QStringLiteral("Responsible_Tel"), {QStringLiteral("Телефон"), 120}},
        {QStringLiteral("Data"), {QStringLiteral("Дата"), 80}},
    };
    return columns;
}

} // namespace

QString BranchOrganisationModel::title(const QString& field)
{
    // A field that is not in the table yields a default GridColumn: an empty title here, a width
    // of 0 in width().
    return gridColumns().value(field).title;
}

int BranchOrganisationModel::width(const QString& field)
{
    return gridColumns().value(field).width;
}

int BranchOrganisationModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_organisations.size());
}

int BranchOrganisationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(organisationFields().size());
}

QVariant BranchOrganisationModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // A row with fewer values than columns gives an invalid value here, which ends as an empty
    // cell.
    const QVariant value = m_organisations[index.row()].values.value(index.column());
    // 5 March 2024 becomes "05.03.2024".
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.isNull() ? QString() : value.toString();
}

QVariant BranchOrganisationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= organisationFields().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return title(organisationFields()[section].name);
}

} // namespace zorv::output
