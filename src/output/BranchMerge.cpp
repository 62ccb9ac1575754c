/*
 * Replaces one branch in the head organisation's database with the contents of a branch data file.
 * loadFile reads the file and matches its current organisation with the stored branches, the user
 * may choose another branch, replaceQuestion words the confirmation, and replace deletes the
 * stored organisation and imports the new one in a single transaction. The branches have to be set
 * before loading, since matching uses the list held at that moment. The state rests on the current
 * organisation and the chosen branch ID; current and target resolve these to records on each call,
 * and a branch is chosen only while there is a current organisation.
 */
#include "output/BranchMerge.h"

#include "data/FilledRows.h"
#include "data/ReportDatabase.h"
#include "data/TableColumns.h"
#include "data/Transaction.h"
#include "data/ValueColumns.h"
#include "data/ValueRows.h"
#include "output/FileProblems.h"
#include "output/ReadinessChecks.h"
#include "platform/BoundedXmlReader.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace zorv::output {

namespace {

using data::TableColumns;
using platform::Error;
using platform::Message;
using platform::MessageIcon;

Message refusal(const QString& text, MessageIcon icon)
{
    return Message{platform::captions::Notice, text, icon};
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

// A lenient first pass that gathers the branch's ID and name even when the document breaks off
// later, so that loadFile can say whose file is unusable. It reads on to the end or the first
// error and does not throw for damage itself; that is returned in the look.
DocumentLook lookAt(const QByteArray& document)
{
    DocumentLook look;
    platform::BoundedXmlReader reader(document);
    // The names of the open elements, root first. Within Institutions, an Institution has a path
    // of 3 names and its NAME one of 4, so the sizes tested below are depths; the root's own name
    // is not checked.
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
            // The counter rises to 2 at the second Institution, so its ID and NAME cannot
            // overwrite those of the first.
            const bool ofFirst = institutions == 1 && path.size() == 4 && path[2] == QLatin1String("Institution");
            if (ofFirst && (path[3] == QLatin1String("ID") || path[3] == QLatin1String("NAME"))) {
                const QString text = reader.readElementText().trimmed();
                (path[3] == QLatin1String("ID") ? look.branch.id : look.branch.name) = text;
                // readElementText has already consumed the end tag, so the loop will not see an
                // EndElement for this name. Without this removal the path would stay one level too
                // deep and later depth tests would fail.
                path.removeLast();
            }
        }
    }
    // Asked after the loop, when the reader has stopped either at the end of the document or at
    // its error.
    look.damage = documentDamage(reader);
    return look;
}

// A file that cannot be merged: what is wrong with it, the branch it names, what to do, and which file it is.
QString unusableFile(const QString& path, const QString& problem, const NamedBranch& branch,
                     const QString& advice = messages::AskForNewFile)
{
    // The problem comes without a final full stop, as one is added here. The branch line is left
    // out when the look found neither an ID nor a name.
    QStringList lines{QStringLiteral("Файл данных филиала не загружен: ") + problem + QLatin1Char('.')};
    if (const QString named = namedBranchText(branch); !named.isEmpty())
        lines << named + QLatin1Char('.');
    lines << advice << QStringLiteral("Файл: ") + QDir::toNativeSeparators(path);
    return lines.join(QStringLiteral("\r\n"));
}

// A row the file could only carry if its branch's program had let in what typing never gives. The branch is
// asked for a new file, as for any other file that cannot be merged.
data::ValueRow storedRow(const FileDataRow& row)
{
    data::ValueRow stored{row.section, row.row, row.dicVal, {}};
    // Empty values become 0.0, because a ValueRow has no notion of a missing number. The row's
    // organisation and form are dropped as well; importBranch gives both to the writer instead.
    for (int i = 0; i < data::ValueColumnCount; ++i)
        stored.values[static_cast<std::size_t>(i)] = row.values[static_cast<std::size_t>(i)].value_or(0.0);
    return stored;
}

// Throws when the data rules reject the row. The throw passes through importBranch to replace,
// which then does not reach its commit.
void refuseUnstorableRow(const data::ValueRow& row, const data::BuildingKinds& kinds)
{
    std::optional<QString> refused = data::rowRefusal(row, kinds);
    if (!refused)
        return;
    // The message adds its own full stop after the reason, so one that the reason already carries
    // would be doubled.
    if (refused->endsWith(QLatin1Char('.')))
        refused->chop(1);
    throw Error(QStringLiteral("Файл данных филиала не загружен: %1: %2.\r\n")
                    .arg(data::rowPlace(row.section, row.row), *refused) +
                messages::AskForNewFile);
}

} // namespace

// Measures the file's side of the comparison shown to the clerk. A row with the values 2, empty
// and 3.5 adds 2 to the value count, and its sum of 5.5 marks its section as filled. Further
// filled rows of that section add values but do not list the section again.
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
    // Sections were collected in document order. Sorting keeps the ascending order FilledAmount
    // promises, on which its comparison by == depends.
    std::sort(amount.sections.begin(), amount.sections.end());
    return amount;
}

// The database's counterpart of fileAmount, limited to the same form, so that the two can be set
// side by side in replaceQuestion.
FilledAmount storedAmount(data::Connection& db, qlonglong organisationId)
{
    return FilledAmount{data::filledSections(db, organisationId, data::ReportDatabase::FormId),
                        data::nonZeroValueCount(db, organisationId, data::ReportDatabase::FormId)};
}

QString amountText(const FilledAmount& amount, const QSet<int>& requiredSections)
{
    if (amount.values == 0)
        return QStringLiteral("значений нет");
    // Filled sections that are not required are left out, so the first number cannot exceed the
    // second: sections 1, 2 and 5 against the required 1, 2 and 3 give "2 из 3".
    const auto filled =
        std::ranges::count_if(amount.sections, [&](int section) { return requiredSections.contains(section); });
    return QStringLiteral("значений: %1, разделов: %2 из %3")
        .arg(amount.values)
        .arg(filled)
        .arg(requiredSections.size());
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

// Either part may be missing: with the ID alone there is no comma, and with the name alone the
// text starts at the quotation mark.
QString branchIdentity(const NamedBranch& branch)
{
    QStringList parts;
    if (!branch.id.isEmpty())
        parts << QStringLiteral("ID ") + branch.id;
    if (!branch.name.isEmpty())
        parts << QStringLiteral("«%1»").arg(branch.name);
    return parts.join(QStringLiteral(", "));
}

// The condition leaves out an organisation that is its own parent, and by SQL's rules for NULL
// also one without a parent. INN and KPP are trimmed here because matchBranch compares them
// directly with the trimmed codes of the file.
QList<StoredBranch> readStoredBranches(data::Connection& db)
{
    data::Statement query = db.prepare(
        QStringLiteral("SELECT ID, PARENT_ID, NAME, INN, KPP FROM T_INSTITUTION WHERE PARENT_ID <> ID ORDER BY ID"));
    QList<StoredBranch> branches;
    while (query.next())
        branches.append({query.value(0).toLongLong(), query.value(1), query.value(2).toString(),
                         query.value(3).toString().trimmed(), query.value(4).toString().trimmed()});
    return branches;
}

// Tries ID, then INN with KPP, then name, from the strongest evidence to the weakest, and returns
// at the first step that succeeds. The step is reported in by, since choiceNeeded treats a match
// by ID differently from the others.
BranchMatch matchBranch(const QList<StoredBranch>& branches, const FileOrganisation& organisation)
{
    const std::optional<qlonglong> id = organisation.id();
    for (const StoredBranch& branch : branches) {
        if (id && branch.id == *id)
            return {BranchMatch::By::Id, branch.id};
    }
    const auto single = [&branches](const std::function<bool(const StoredBranch&)>& matches) {
        std::optional<qlonglong> found;
        for (const StoredBranch& branch : branches) {
            if (!matches(branch))
                continue;
            // A second candidate makes the result empty at once, so the order of the branches
            // cannot decide. If two branches share the INN and KPP, the codes give nothing and the
            // name may still settle it.
            if (found)
                return std::optional<qlonglong>();
            found = branch.id;
        }
        return found;
    };
    const QString inn = organisation.value(QStringLiteral("INN")).toString().trimmed();
    const QString kpp = organisation.value(QStringLiteral("KPP")).toString().trimmed();
    if (!inn.isEmpty() && !kpp.isEmpty()) {
        if (const auto found = single([&](const StoredBranch& b) { return b.inn == inn && b.kpp == kpp; }))
            return {BranchMatch::By::Codes, found};
    }
    // Runs of spaces are collapsed and case is ignored on both sides, so "Муромский  филиал" with
    // two spaces equals "муромский филиал". An empty name is not tried, as it would match a branch
    // stored without one.
    const QString name = organisation.name().simplified();
    if (!name.isEmpty()) {
        if (const auto found = single(
                [&](const StoredBranch& b) { return b.name.simplified().compare(name, Qt::CaseInsensitive) == 0; }))
            return {BranchMatch::By::Name, found};
    }
    return {};
}

// Opens no transaction of its own. A row refused halfway throws after the organisation and earlier
// rows have been written, so the caller has to hold the transaction that undoes them.
void importBranch(data::Connection& db, const QVariantList& requisites, const QList<FileDataRow>& rows,
                  qlonglong branchId, qlonglong headId)
{
    const TableColumns table = TableColumns::read(db, QStringLiteral("T_INSTITUTION"));
    QList<TableColumns::Column> columns;
    QVariantList values;
    const QList<OrganisationField>& fields = organisationFields();
    // Columns and values grow in step, one pair per field, because insertSql and exec pair them by
    // position. The file's own ID and PARENT_ID give way to branchId and headId, so the branch
    // keeps its place in the head's database whatever the file says.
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
            values << requisites.value(i);
    }
    // The organisation has to exist before its values: they hang on its row, as the cascading
    // delete in replace relies on.
    db.exec(table.insertSql(columns), values);

    // Read once and used both by the writer and by the check before it, so the two judge a row by
    // the same kinds.
    const data::BuildingKinds kinds = data::readBuildingKinds(db);
    data::ValueRowWriter writer(db, branchId, data::ReportDatabase::FormId, data::ValueRowWriter::Mode::Insert, kinds);
    for (const FileDataRow& row : rows) {
        const data::ValueRow stored = storedRow(row);
        // Refused in the merge's words before the writer would refuse it in its own.
        refuseUnstorableRow(stored, kinds);
        writer.write(stored);
    }
}

BranchMerge::BranchMerge(qlonglong headId)
    : m_headId(headId)
{
}

// Works on local variables until the document has been read completely. A throw or a template
// refusal before that point leaves the loaded file, the match and the choice as they were.
QList<Message> BranchMerge::loadFile(const QString& path, const QString& archivePassword)
{
    if (!QFileInfo(path).isFile())
        return {Message{platform::captions::Notice, messages::BranchFileNotChosen, MessageIcon::Information}};
    // Stands outside the try blocks, so an empty password is reported in its own words and not as
    // a file the branch should send again.
    platform::requireArchivePassword(archivePassword);
    QByteArray document;
    try {
        document = zip::readFirstEntry(path, archivePassword, platform::xmlLimits::MaxDocumentBytes).content;
    } catch (const zip::ArchiveError& error) {
        // No branch can be named here, since the content was not obtained.
        throw Error(unusableFile(path, archiveProblem(error), {}));
    }
    // Runs before the full reading so that each later message can name the branch. Damage found by
    // the look ends the loading at once, without a second attempt at parsing.
    const DocumentLook look = lookAt(document);
    if (look.damage)
        throw Error(unusableFile(path, *look.damage, look.branch));
    BranchFileReading reading;
    try {
        reading = readBranchDocument(document);
    } catch (const BranchFileError& error) {
        // BranchFileError derives from Error and must be caught first. Its detail() lacks the
        // opening words of message(), which would otherwise repeat what unusableFile says.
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
    // The last organisation becomes current: with 3 in the file the index is 2, with none it is
    // -1. Both m_file and m_current must be set before matchCurrent, which reads them through
    // current().
    m_current = m_file.organisations.isEmpty() ? -1 : static_cast<int>(m_file.organisations.size()) - 1;
    matchCurrent();
    if (m_branches.isEmpty() && m_current >= 0)
        return {refusal(messages::NoBranchesInDatabase, MessageIcon::Warning)};
    return {};
}

// Replaces the list without matching again, so m_match still describes the earlier lookup. Since
// replace writes the branch back under the same ID, the choice survives the reading that follows
// it. Pointers obtained from target() before this call no longer hold.
void BranchMerge::setBranches(const QList<StoredBranch>& branches)
{
    m_branches = branches;
    if (m_chosen && std::none_of(branches.begin(), branches.end(),
                                 [this](const StoredBranch& branch) { return branch.id == *m_chosen; }))
        m_chosen.reset();
}

void BranchMerge::setCurrentOrganisation(int index)
{
    // Selecting the organisation that is already current does nothing, so a branch the clerk
    // picked by hand is not overwritten by a new match. An index outside the list is ignored.
    if (index >= 0 && index < m_file.organisations.size() && index != m_current) {
        m_current = index;
        matchCurrent();
    }
}

void BranchMerge::matchCurrent()
{
    const FileOrganisation* organisation = current();
    m_match = organisation ? matchBranch(m_branches, *organisation) : BranchMatch{};
    // The match becomes the first choice and displaces an earlier one, including a manual one.
    // Without a match, or without a current organisation, the choice is cleared.
    m_chosen = m_match.branchId;
}

// A match by codes or name still counts as needing a choice: it fills in a suggestion, which the
// clerk may change through chooseBranch.
bool BranchMerge::choiceNeeded() const
{
    return current() && !m_branches.isEmpty() && m_match.by != BranchMatch::By::Id;
}

bool BranchMerge::chooseBranch(qlonglong branchId)
{
    if (!current())
        return false;
    for (const StoredBranch& branch : m_branches) {
        if (branch.id == branchId) {
            m_chosen = branchId;
            return true;
        }
    }
    return false;
}

// The pointer leads into m_file and lasts until the next file is loaded.
const FileOrganisation* BranchMerge::current() const
{
    return m_current >= 0 && m_current < m_file.organisations.size() ? &m_file.organisations[m_current] : nullptr;
}

// Looks the chosen ID up anew each time instead of keeping a pointer, because setBranches replaces
// the list. A non-null result also means that current() is not null, since a choice is made only
// for a current organisation; the callers below rely on this.
const StoredBranch* BranchMerge::target() const
{
    if (!m_chosen)
        return nullptr;
    for (const StoredBranch& branch : m_branches) {
        if (branch.id == *m_chosen)
            return &branch;
    }
    return nullptr;
}

MergedRequisites BranchMerge::mergedRequisites(data::Connection& db) const
{
    const StoredBranch* branch = target();
    if (!branch)
        throw Error(messages::UnknownBranch);
    return mergeRequisites(storedRequisites(db, branch->id), fileRequisites(db, *current()));
}

std::optional<FileDetails> BranchMerge::details() const
{
    const FileOrganisation* organisation = current();
    if (!organisation)
        return std::nullopt;
    const std::optional<qlonglong> id = organisation->id();
    // Rows are tied to an organisation by its ID, so without one the amount stays empty.
    return FileDetails{m_path, m_file.written, id, organisation->name(),
                       id ? fileAmount(m_file.rows, *id) : FilledAmount{}};
}

BranchMerge::Question BranchMerge::replaceQuestion(data::Connection& db) const
{
    const StoredBranch* branch = target();
    // Returned with refused set, so that the caller shows the text and does not take it for a
    // question whose answer could lead to replace.
    if (!branch)
        return {refusal(messages::UnknownBranch, MessageIcon::Error), true};
    // Decides the wording alone; a branch without filled rows can be replaced as well.
    const bool hasData = data::hasFilledRow(db, branch->id);
    // What is replaced by what: the branch as the database holds it, and the file by the date it was written.
    const QSet<int> required = requiredSections(db);
    const QString stored =
        QStringLiteral("%1 (ID %2): %3")
            .arg(branch->name, QString::number(branch->id), amountText(storedAmount(db, branch->id), required));
    const QString written =
        m_file.written.isEmpty() ? QStringLiteral("без даты") : QStringLiteral("от ") + m_file.written;
    const QString incoming = QStringLiteral("файла %1: %2").arg(written, amountText(details()->amount, required));
    // The pieces are filled in at once, so that none can be taken for a place marker.
    QString text = hasData
                       ? QStringLiteral("В БД уже есть данные по: %1.\r\nЗаменить их данными %2?").arg(stored, incoming)
                       : QStringLiteral("Заменить в БД данные: %1,\r\nна данные %2?").arg(stored, incoming);
    const QList<RequisiteChange> changes = mergedRequisites(db).changes;
    QStringList changed;
    // A new name gets a line of its own with the text it will become, while other changed
    // requisites are listed by caption only, which keeps the question short.
    for (const RequisiteChange& change : changes) {
        if (change.field == QLatin1String("NAME"))
            text += QStringLiteral("\r\nНаименование филиала в БД станет: «%1».").arg(change.file);
        else
            changed << change.caption;
    }
    if (!changed.isEmpty())
        text += QStringLiteral("\r\nФайл изменит реквизиты: ") + changed.join(QStringLiteral(", ")) + QLatin1Char('.');
    return {Message{platform::captions::Notice, text, MessageIcon::Warning}, false};
}

Message BranchMerge::replace(data::Connection& db)
{
    const StoredBranch* branch = target();
    if (!branch)
        throw Error(messages::UnknownBranch);
    // Taken before the deletion, as the same ID is used to remove the old row and to insert the
    // new one.
    const qlonglong targetId = branch->id;
    const FileOrganisation& organisation = *current();
    // Must come before the deletion: the merge reads the requisites stored for the branch, and
    // those go with its row.
    const MergedRequisites requisites = mergedRequisites(db);
    QList<FileDataRow> rows;
    // A file may hold several organisations; only the rows of the current one are imported.
    for (const FileDataRow& row : m_file.rows) {
        if (row.id == *organisation.id())
            rows << row;
    }

    // Everything from the deletion to the last value lies between here and commit. If importBranch
    // throws, commit is not reached and the old branch remains.
    data::Transaction transaction(db);
    // The organisation's values of every form go with its row (cascading delete).
    db.exec(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID = ?"), {targetId});
    importBranch(db, requisites.values, rows, targetId, m_headId);
    transaction.commit();
    // The name the branch now bears: the file's, or the one kept when the file gives none.
    const QString name = FileOrganisation{requisites.values}.name();
    return Message{platform::captions::Notice, name + QStringLiteral(" заменен в БД"), MessageIcon::Information};
}

} // namespace zorv::output
