#include "output/BranchMerge.h"

#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/TableColumns.h"
#include "data/Transaction.h"
#include "platform/Error.h"

#include <QDate>
#include <QFileInfo>

namespace zorv::output {

namespace {

using data::TableColumns;

// A value of the file's organisation in the type of the database's column. Texts stay exactly as the file
// gives them; the code kept as text in the file but as a number in the database must be a whole number.
QVariant columnValue(const TableColumns::Column& column, const QVariant& value)
{
    if (value.isNull())
        return value;
    if (column.type == TableColumns::Type::Text) {
        TableColumns::checkText(column, value.toString());
        return value;
    }
    const QString text =
        value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
    return TableColumns::fromText(column, text);
}

Message refusal(const QString& text, MessageIcon icon)
{
    return Message{captions::Notice, text, icon};
}

} // namespace

QList<StoredBranch> readStoredBranches(data::Connection& db)
{
    data::Statement query =
        db.prepare(QStringLiteral("SELECT ID, PARENT_ID, NAME FROM T_INSTITUTION WHERE PARENT_ID <> ID ORDER BY ID"));
    QList<StoredBranch> branches;
    while (query.next())
        branches.append({query.value(0).toLongLong(), query.value(1), query.value(2).toString()});
    return branches;
}

BranchLookup findBranch(const QList<StoredBranch>& branches, const FileOrganisation& organisation)
{
    if (branches.isEmpty())
        return {BranchLookup::State::NoBranches, refusal(messages::NoBranchesInDatabase, MessageIcon::Warning)};
    const std::optional<qlonglong> id = organisation.id();
    for (const StoredBranch& branch : branches) {
        if (id && branch.id == *id)
            return {BranchLookup::State::Found, std::nullopt};
    }
    return {BranchLookup::State::NotFound, refusal(messages::UnknownBranch, MessageIcon::Error)};
}

void importBranch(data::Connection& db, const FileOrganisation& organisation, const QList<FileDataRow>& rows,
                  qlonglong branchId, qlonglong headId)
{
    const TableColumns table = TableColumns::read(db, QStringLiteral("T_INSTITUTION"));
    QList<TableColumns::Column> columns;
    QVariantList values;
    const QList<OrganisationField>& fields = organisationFields();
    for (int i = 0; i < fields.size(); ++i) {
        const std::optional<TableColumns::Column> column = table.find(fields[i].name);
        if (!column)
            throw Error(QStringLiteral("В таблице T_INSTITUTION нет поля ") + fields[i].name);
        columns << *column;
        if (fields[i].name == QLatin1String("ID"))
            values << branchId;
        else if (fields[i].name == QLatin1String("PARENT_ID"))
            values << headId;
        else
            values << columnValue(*column, organisation.values.value(i));
    }
    db.exec(table.insertSql(columns), values);

    data::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, GR7, GR8, GR9, GR10, GR11, "
        "GR12, GR13) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const FileDataRow& row : rows) {
        QVariantList parameters{branchId, data::ReportDatabase::FormId, row.section, row.row, row.dicVal};
        for (const std::optional<double>& value : row.values)
            parameters << value.value_or(0.0);
        insert.bindAll(parameters);
        insert.exec();
        insert.reset();
    }
}

BranchMerge::BranchMerge(qlonglong headId)
    : m_headId(headId)
{
}

QList<Message> BranchMerge::loadFile(const QString& path, const QString& archivePassword)
{
    if (!QFileInfo(path).isFile())
        return {Message{captions::Notice, messages::BranchFileNotChosen, MessageIcon::Information}};
    BranchFileReading reading = readBranchFile(path, archivePassword);
    if (reading.refusal)
        return {*reading.refusal};

    m_file = std::move(reading.file);
    m_current = -1;
    m_branchFound = false;
    QList<Message> shown;
    // Each organisation is looked up as it is read; the last one read stays current.
    for (int i = 0; i < m_file.organisations.size(); ++i) {
        m_current = i;
        const BranchLookup lookup = findBranch(m_branches, m_file.organisations[i]);
        if (lookup.state != BranchLookup::State::NotFound)
            m_branchFound = lookup.state == BranchLookup::State::Found;
        if (lookup.message)
            shown << *lookup.message;
    }
    return shown;
}

void BranchMerge::setCurrentOrganisation(int index)
{
    if (index >= 0 && index < m_file.organisations.size())
        m_current = index;
}

const FileOrganisation* BranchMerge::current() const
{
    return m_current >= 0 && m_current < m_file.organisations.size() ? &m_file.organisations[m_current] : nullptr;
}

// The branch to replace is always the one with the ID of the current organisation of the file, also after
// the branches were read again or another organisation was selected.
const StoredBranch* BranchMerge::target() const
{
    const FileOrganisation* organisation = current();
    const std::optional<qlonglong> id = organisation ? organisation->id() : std::nullopt;
    for (const StoredBranch& branch : m_branches) {
        if (id && branch.id == *id)
            return &branch;
    }
    return nullptr;
}

BranchMerge::Question BranchMerge::replaceQuestion(data::Connection& db) const
{
    const StoredBranch* branch = target();
    if (!branch)
        return {refusal(messages::UnknownBranch, MessageIcon::Error), true};
    const bool hasData =
        db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID = ? AND ") + data::filledRowCondition(),
                  {branch->id})
            .toLongLong() > 0;
    // Both names are filled in at once, so that neither can be taken for a place marker.
    const QString text = (hasData ? QStringLiteral("В БД уже есть данные по: %1\r\nЗаменить его данными: %2?")
                                  : QStringLiteral("Заменить в БД данные: %1\r\nна данные: %2?"))
                             .arg(branch->name, current()->name());
    return {Message{captions::Notice, text, MessageIcon::Warning}, false};
}

Message BranchMerge::replace(data::Connection& db)
{
    const StoredBranch* branch = target();
    if (!branch)
        throw Error(messages::UnknownBranch);
    const qlonglong targetId = branch->id;
    const FileOrganisation& organisation = *current();
    QList<FileDataRow> rows;
    for (const FileDataRow& row : m_file.rows) {
        if (row.id == *organisation.id())
            rows << row;
    }

    data::Transaction transaction(db);
    // The organisation's values of every form go with its row (cascading delete).
    db.exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID = ?"), {targetId});
    importBranch(db, organisation, rows, targetId, m_headId);
    transaction.commit();
    return Message{captions::Notice, organisation.name() + QStringLiteral(" заменен в БД"), MessageIcon::Information};
}

} // namespace zorv::output
