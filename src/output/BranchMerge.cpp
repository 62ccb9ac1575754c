#include "output/BranchMerge.h"

#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/TableColumns.h"
#include "data/Transaction.h"
#include "data/ValueColumns.h"
#include "platform/BoundedXmlReader.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

NamedBranch namedBranch(const FileOrganisation& organisation)
{
    const std::optional<qlonglong> id = organisation.id();
    return {id ? QString::number(*id) : QString(), organisation.name()};
}

// "Филиал в файле: ID 999000, «Муромский филиал»", or empty when the file named none.
QString namedBranchText(const NamedBranch& branch)
{
    const QString identity = branchIdentity(branch);
    return identity.isEmpty() ? QString() : QStringLiteral("Филиал в файле: ") + identity;
}

// The document as far as it can be read: the first organisation it names, and whether it breaks off, is
// garbled or goes beyond the bounds of every document somewhere. A document type declaration ends the look;
// the full reading refuses it.
struct DocumentLook
{
    NamedBranch branch;
    std::optional<QString> damage;
};

DocumentLook lookAt(const QByteArray& document)
{
    DocumentLook look;
    BoundedXmlReader reader(document);
    QStringList path;
    int institutions = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && !path.isEmpty()) {
            path.removeLast();
        } else if (token == QXmlStreamReader::StartElement) {
            path << reader.name().toString();
            if (path.size() == 3 && path[1] == QLatin1String("Institutions") && path[2] == QLatin1String("Institution"))
                ++institutions;
            const bool ofFirst = institutions == 1 && path.size() == 4 && path[2] == QLatin1String("Institution");
            if (ofFirst && (path[3] == QLatin1String("ID") || path[3] == QLatin1String("NAME"))) {
                const QString text = reader.readElementText().trimmed();
                (path[3] == QLatin1String("ID") ? look.branch.id : look.branch.name) = text;
                path.removeLast();
            }
        }
    }
    QString what;
    switch (reader.fault()) {
    case BoundedXmlReader::Fault::None:
    case BoundedXmlReader::Fault::Dtd:
        return look;
    case BoundedXmlReader::Fault::Premature:
        what = QStringLiteral("файл обрывается, он записан или передан не полностью");
        break;
    case BoundedXmlReader::Fault::Malformed:
        what = QStringLiteral("данные в файле искажены");
        break;
    case BoundedXmlReader::Fault::Bound:
        what = reader.faultText();
        break;
    }
    look.damage = what + QStringLiteral(" (строка %1, позиция %2)").arg(reader.lineNumber()).arg(reader.columnNumber());
    return look;
}

// What is wrong with an archive, in the clerk's words.
QString archiveProblem(const zip::ArchiveError& error)
{
    switch (error.kind()) {
    case zip::ArchiveError::Kind::Missing:
        return QStringLiteral("файл не найден");
    case zip::ArchiveError::Kind::Damaged:
        return QStringLiteral("файл повреждён или не является zip-архивом");
    case zip::ArchiveError::Kind::WrongPassword:
        return QStringLiteral("архив не открывается паролем программы: файл повреждён или сформирован другой "
                              "программой");
    case zip::ArchiveError::Kind::Empty:
        return QStringLiteral("в архиве нет файла данных");
    case zip::ArchiveError::Kind::TooLarge:
        return QStringLiteral("файл данных в архиве больше %1 МБ").arg(xmlLimits::MaxDocumentBytes / (1024 * 1024));
    }
    return error.message();
}

// A file that cannot be merged: what is wrong with it, the branch it names, what to do, and which file it is.
QString unusableFile(const QString& path, const QString& problem, const NamedBranch& branch,
                     const QString& advice = messages::AskForNewFile)
{
    QStringList lines{QStringLiteral("Файл данных филиала не загружен: ") + problem + QLatin1Char('.')};
    if (const QString named = namedBranchText(branch); !named.isEmpty())
        lines << named + QLatin1Char('.');
    lines << advice << QStringLiteral("Файл: ") + QDir::toNativeSeparators(path);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

FilledAmount fileAmount(const QList<FileDataRow>& rows, qlonglong organisationId)
{
    FilledAmount amount;
    for (const FileDataRow& row : rows) {
        if (row.id != organisationId)
            continue;
        double sum = 0;
        for (const std::optional<double>& value : row.values) {
            sum += value.value_or(0.0);
            if (value.value_or(0.0) != 0)
                ++amount.values;
        }
        // A filled row, as the database counts it: its values sum to more than 0.
        if (sum > 0 && !amount.sections.contains(row.section))
            amount.sections << row.section;
    }
    std::sort(amount.sections.begin(), amount.sections.end());
    return amount;
}

FilledAmount storedAmount(data::Connection& db, qlonglong organisationId)
{
    FilledAmount amount;
    data::Statement sections =
        db.prepare(QStringLiteral("SELECT DISTINCT ID_SECTION FROM T_DATA WHERE ID = ? AND ID_FORM = ? AND ") +
                   data::filledRowCondition() + QStringLiteral(" ORDER BY ID_SECTION"));
    sections.bindAll({organisationId, data::ReportDatabase::FormId});
    while (sections.next())
        amount.sections << sections.value(0).toInt();
    const QString nonZero = data::valueColumnList(u"(CASE WHEN %1 <> 0 THEN 1 ELSE 0 END)", u" + ");
    amount.values = db.scalar(QStringLiteral("SELECT coalesce(sum(") + nonZero +
                                  QStringLiteral("), 0) FROM T_DATA WHERE ID = ? AND ID_FORM = ?"),
                              {organisationId, data::ReportDatabase::FormId})
                        .toLongLong();
    return amount;
}

QString amountText(const FilledAmount& amount)
{
    if (amount.values == 0)
        return QStringLiteral("значений нет");
    return QStringLiteral("значений: %1, разделов: %2").arg(amount.values).arg(amount.sections.size());
}

QMap<int, QString> sectionShortNames(data::Connection& db)
{
    data::Statement query =
        db.prepare(QStringLiteral("SELECT ID_SECTION, NAME_SHORT FROM T_SECTION WHERE ID_FORM = ?"));
    query.bindAll({data::ReportDatabase::FormId});
    QMap<int, QString> names;
    while (query.next())
        names.insert(query.value(0).toInt(), query.value(1).toString());
    return names;
}

QString branchIdentity(const NamedBranch& branch)
{
    QStringList parts;
    if (!branch.id.isEmpty())
        parts << QStringLiteral("ID ") + branch.id;
    if (!branch.name.isEmpty())
        parts << QStringLiteral("«%1»").arg(branch.name);
    return parts.join(QStringLiteral(", "));
}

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
    // The clerk learns which branch the file is for, and what to do.
    return {BranchLookup::State::NotFound,
            refusal(messages::UnknownBranch + QStringLiteral("\n\r") + namedBranchText(namedBranch(organisation)) +
                        QStringLiteral(".\n\r") + messages::CheckFileIsOurs,
                    MessageIcon::Error)};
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

    data::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, ") + data::valueColumnList() +
        QStringLiteral(") VALUES (?, ?, ?, ?, ?, ") + data::valueColumnList(u"?") + QStringLiteral(")"));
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
    requireArchivePassword(archivePassword);
    QByteArray document;
    try {
        document = zip::readFirstEntry(path, archivePassword, xmlLimits::MaxDocumentBytes).content;
    } catch (const zip::ArchiveError& error) {
        throw Error(unusableFile(path, archiveProblem(error), {}));
    }
    const DocumentLook look = lookAt(document);
    if (look.damage)
        throw Error(unusableFile(path, *look.damage, look.branch));
    BranchFileReading reading;
    try {
        reading = readBranchDocument(document);
    } catch (const BranchFileError& error) {
        throw Error(unusableFile(path, error.detail(), look.branch));
    } catch (const Error& error) {
        throw Error(unusableFile(path, QStringLiteral("файл не читается: ") + error.message(), look.branch));
    }
    if (reading.refusal) {
        Message refused = *reading.refusal;
        refused.text += QStringLiteral(".\r\n");
        if (const QString named = namedBranchText(look.branch); !named.isEmpty())
            refused.text += named + QStringLiteral(".\r\n");
        refused.text += messages::AskForThisYearsFile + QStringLiteral("\r\nФайл: ") + QDir::toNativeSeparators(path);
        return {refused};
    }

    m_file = std::move(reading.file);
    m_path = path;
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

std::optional<FileDetails> BranchMerge::details() const
{
    const FileOrganisation* organisation = current();
    if (!organisation)
        return std::nullopt;
    const std::optional<qlonglong> id = organisation->id();
    return FileDetails{m_path, m_file.written, id, organisation->name(),
                       id ? fileAmount(m_file.rows, *id) : FilledAmount{}};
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
    // What is replaced by what: the branch as the database holds it, and the file by the date it was written.
    const QString stored =
        QStringLiteral("%1 (ID %2): %3")
            .arg(branch->name, QString::number(branch->id), amountText(storedAmount(db, branch->id)));
    const QString written =
        m_file.written.isEmpty() ? QStringLiteral("без даты") : QStringLiteral("от ") + m_file.written;
    const QString incoming = QStringLiteral("файла %1: %2").arg(written, amountText(details()->amount));
    // The pieces are filled in at once, so that none can be taken for a place marker.
    QString text = hasData
                       ? QStringLiteral("В БД уже есть данные по: %1.\r\nЗаменить их данными %2?").arg(stored, incoming)
                       : QStringLiteral("Заменить в БД данные: %1,\r\nна данные %2?").arg(stored, incoming);
    if (current()->name() != branch->name)
        text += QStringLiteral("\r\nНаименование филиала в БД станет: «%1».").arg(current()->name());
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
