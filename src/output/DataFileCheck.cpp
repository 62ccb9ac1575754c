/*
 * Checks a data file on its own figures and turns what it finds into a verdict with text. The
 * archive is opened and its document parsed first; a platform::Error there ends the check as
 * Unreadable, while a document that parses is walked by DocumentCheck, which collects findings in
 * a shared FileCheck. That walk goes from structure to service part, then rows, then organisations
 * with their formulas and hashes, and the kind of file settled in the service part steers the
 * later steps. Hash texts are rebuilt from the rows read, so the sorting, filtering and number
 * format here decide whether a hash matches. The dictionaries are read from the database
 * beforehand, which leaves the checks themselves free of a connection and able to run side by
 * side.
 */
#include "output/DataFileCheck.h"

#include "control/ControlDataSet.h"
#include "control/SectionCheck.h"
#include "data/Connection.h"
#include "data/DataHash.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "data/ValueColumns.h"
#include "data/ValueRowRules.h"
#include "output/BranchDataFile.h"
#include "output/FileProblems.h"
#include "output/OutputXml.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace zorv::output {

namespace {

using Verdict = FileCheck::Verdict;
using Kind = FileCheck::Kind;

using data::BuildingsSection;
using data::rowPlace;
using platform::XmlElement;
constexpr int ValueColumns = data::ValueColumnCount;
const QString FormVersion = QStringLiteral("1.0");

// The index counts from 0 within the value columns. A value absent from the row reads as 0, so the
// sums, hashes, formulas and value rules can't tell it from a written zero.
double value(const FileDataRow& row, int index)
{
    return row.values[static_cast<std::size_t>(index)].value_or(0);
}

// A row takes part in the hashes when its values add up to more than zero, as in the database.
bool filled(const FileDataRow& row)
{
    double sum = 0;
    for (int i = 0; i < ValueColumns; ++i)
        sum += value(row, i);
    // The sum decides, not the single values: a row with 5 and -5 adds up to 0 and counts as
    // unfilled, although two of its columns carry figures.
    return sum > 0;
}

using RowKey = std::tuple<int, int, qlonglong>; // section, row, building kind

// Tuples compare from left to right, so section outranks row and row outranks building kind: {1,
// 9, 0} comes before {2, 1, 0}. Both hash texts rely on this order, and changing it changes the
// expected hashes.
RowKey keyOf(const FileDataRow& row)
{
    return {row.section, row.row, row.dicVal};
}

// All columns go in, zeros included, with no separator added between the numbers. The digest
// therefore depends on the exact output of number::fileText and on the column order.
void appendValues(QString& text, const std::array<double, ValueColumns>& values)
{
    for (double v : values)
        text += number::fileText(v);
}

// The organisation hash text of one organisation's rows of the file.
QString organisationHashText(QList<const FileDataRow*> rows)
{
    // The list is a copy, so the caller's order is untouched. The sort is stable, which keeps rows
    // with equal keys in file order and the text the same from run to run.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FileDataRow* a, const FileDataRow* b) { return keyOf(*a) < keyOf(*b); });
    QString text;
    for (const FileDataRow* row : rows) {
        // An unfilled row adds no text at all, not a run of zeros. If no row is filled the text
        // stays empty, which checkOrganisationHash treats as a case of its own.
        if (!filled(*row))
            continue;
        std::array<double, ValueColumns> values{};
        for (int i = 0; i < ValueColumns; ++i)
            values[static_cast<std::size_t>(i)] = value(*row, i);
        appendValues(text, values);
    }
    return text;
}

// The consolidated hash text: the sums of the filled rows of the given organisations by section, row and kind.
QString consolidatedHashText(const QList<FileDataRow>& rows, const QSet<qlonglong>& organisations)
{
    // The map keeps its keys sorted, so the loop below appends the sums in section, row and kind
    // order without a separate sort.
    std::map<RowKey, std::array<double, ValueColumns>> sums;
    for (const FileDataRow& row : rows) {
        // The filter looks at each single row before it is added, not at the finished sum. A row
        // that adds up to -2 is left out altogether instead of taking 2 off the total.
        if (!organisations.contains(row.id) || !filled(row))
            continue;
        // A new key starts from an array of zeros, since operator[] value-initialises it. Two
        // organisations with 3 and 4 in the same column of the same key give 7.
        std::array<double, ValueColumns>& sum = sums[keyOf(row)];
        for (int i = 0; i < ValueColumns; ++i)
            sum[static_cast<std::size_t>(i)] += value(row, i);
    }
    QString text;
    for (const auto& [key, values] : sums)
        appendValues(text, values);
    return text;
}

// One pass over one parsed document. It keeps references to the FileCheck it fills and to the
// dictionaries, so both must outlive it.
class DocumentCheck
{
public:
    DocumentCheck(FileCheck& check, const CheckDictionaries& dictionaries)
        : m_check(check)
        , m_dictionaries(dictionaries)
    {
    }

    // Returns early wherever a later step would lack its input; findings made up to that point
    // stay in the check. checkService must come before the tables are read, because it sets
    // m_check.kind, which is used from there on.
    void run(const XmlElement& report)
    {
        if (report.name != QLatin1String("Report")) {
            find({}, QStringLiteral("корневой элемент «%1» вместо Report").arg(report.name),
                 QStringLiteral("документ"));
            return;
        }
        const XmlElement* service = report.child(QStringLiteral("Service"));
        if (!service) {
            missing(QStringLiteral("Service"), QStringLiteral("Report"));
            return;
        }
        if (!checkService(*service))
            return;
        const XmlElement* institutions = report.child(QStringLiteral("Institutions"));
        const XmlElement* values = report.child(QStringLiteral("Data"));
        // Both elements are looked up before returning, so a document that lacks the two gets two
        // findings at once.
        if (!institutions)
            missing(QStringLiteral("Institutions"), QStringLiteral("Report"));
        if (!values)
            missing(QStringLiteral("Data"), QStringLiteral("Report"));
        if (!institutions || !values)
            return;

        BranchFile file;
        try {
            // A failure to read the tables becomes a finding about the document, not an Unreadable
            // verdict, because the XML itself has parsed by now.
            file = readDocumentTables(report, m_check.kind == Kind::OutputFile);
        } catch (const platform::Error& error) {
            find({}, error.message(), QStringLiteral("Report"));
            return;
        }
        // Set once the tables are read, so the count stays 0 when the check stops earlier.
        m_check.organisations = static_cast<int>(file.organisations.size());
        checkRows(file);
        checkOrganisations(*institutions, file);
        if (m_check.kind == Kind::OutputFile)
            checkConsolidatedHash(*service, file);
    }

private:
    void find(const QString& organisation, const QString& what, const QString& where)
    {
        m_check.findings << FileFinding{organisation, what, where};
    }

    void missing(const QString& element, const QString& where, const QString& organisation = {})
    {
        find(organisation, QStringLiteral("нет элемента ") + element, where);
    }

    // The service part: its elements, the kind of file, the form's template. False when the figures are of
    // another form and not worth checking.
    bool checkService(const XmlElement& service)
    {
        const QString where = QStringLiteral("Report/Service");
        // A missing element is reported and the check goes on; of these five, CodeTemplate alone
        // can stop it, through the return value.
        for (const char* name : {"ReportName", "CodeTemplate", "VersionTemplate", "Type_DB", "Date"}) {
            if (!service.child(QLatin1String(name)))
                missing(QLatin1String(name), where);
        }
        const XmlElement* reportName = service.child(QStringLiteral("ReportName"));
        // Only the exact branch name makes a branch file. A missing or different ReportName counts
        // as an output file, and the hashes are then required.
        m_check.kind = reportName && reportName->text == BranchFileName ? Kind::BranchFile : Kind::OutputFile;
        const bool hashed = service.child(QStringLiteral("Hash")) != nullptr;
        if (m_check.kind == Kind::OutputFile && !hashed)
            missing(QStringLiteral("Hash"), where);
        if (m_check.kind == Kind::BranchFile && hashed)
            find({}, QStringLiteral("хеш в файле данных филиала"), where + QStringLiteral("/Hash"));

        const XmlElement* codeTemplate = service.child(QStringLiteral("CodeTemplate"));
        if (codeTemplate && codeTemplate->text != data::CurrentForm.codeTemplate) {
            find({},
                 QStringLiteral("шаблон формы «%1», а не «%2» этой программы")
                     .arg(codeTemplate->text, data::CurrentForm.codeTemplate.toString()),
                 where + QStringLiteral("/CodeTemplate"));
            return false;
        }
        const XmlElement* version = service.child(QStringLiteral("VersionTemplate"));
        // Unlike a foreign template code, another version is a finding that does not stop the
        // check of the figures.
        if (version && version->text != FormVersion)
            find({}, QStringLiteral("версия шаблона «%1», а не «%2»").arg(version->text, FormVersion),
                 where + QStringLiteral("/VersionTemplate"));
        // The absence of CodeTemplate was already reported by the loop above, so it only ends the
        // check here.
        return codeTemplate != nullptr;
    }

    // Rows of organisations the file does not carry, of sections the form lacks, with a building kind they cannot
    // carry or a value typing could not give.
    void checkRows(const BranchFile& file)
    {
        // IDs from Institutions, against which the rows are matched. Organisations without an ID
        // are left out here and reported by checkOrganisations.
        QSet<qlonglong> carried;
        for (const FileOrganisation& organisation : file.organisations) {
            if (organisation.id())
                carried.insert(*organisation.id());
        }
        // Remembers organisations already reported, so one with forty rows in Data gives one
        // finding instead of forty. Its rows still go through the section, kind and value checks
        // below.
        QSet<qlonglong> strangers;
        for (const FileDataRow& row : file.rows) {
            const QString organisation = QString::number(row.id);
            if (!carried.contains(row.id) && !strangers.contains(row.id)) {
                strangers.insert(row.id);
                find(organisation, QStringLiteral("данные организации, которой нет среди Institutions"),
                     QStringLiteral("Report/Data/Sections"));
            }
            const QString place = rowPlace(row.section, row.row);
            // The building kind is judged only for a section the form has; the values are judged
            // either way.
            if (!m_dictionaries.sections.contains(row.section))
                find(organisation, QStringLiteral("раздела %1 нет в форме").arg(row.section), place);
            else if (const auto refused = data::kindRefusal(row.section, row.dicVal, m_dictionaries.buildingKinds))
                find(organisation, *refused, place);
            for (int i = 0; i < ValueColumns; ++i) {
                if (const auto refused = data::valueRefusal(value(row, i)))
                    find(organisation,
                         QStringLiteral("%1: %2").arg(data::valueColumnName(data::FirstValueColumn + i), *refused),
                         place);
            }
        }
    }

    void checkOrganisations(const XmlElement& institutions, const BranchFile& file)
    {
        QSet<qlonglong> seen;
        int index = 0;
        for (const XmlElement& element : institutions.children) {
            if (element.name != QLatin1String("Institution"))
                continue;
            // Pairs the n-th Institution element with the n-th organisation read from the tables.
            // The index must advance for each such element, before any of the skips below, or the
            // later elements would be matched with the wrong organisation.
            const FileOrganisation& organisation = file.organisations[index++];
            const QString where = QStringLiteral("Report/Institutions/Institution");
            if (!organisation.id()) {
                missing(QStringLiteral("ID"), where);
                continue;
            }
            const qlonglong id = *organisation.id();
            const QString label = QString::number(id);
            // A repeated ID is reported and then skipped. Rows are gathered by ID, so the first
            // occurrence has already taken all of them through the formulas and the hash.
            if (seen.contains(id)) {
                find(label, QStringLiteral("организация записана дважды"), where);
                continue;
            }
            seen.insert(id);
            const QVariant parent = organisation.value(QStringLiteral("PARENT_ID"));
            if (parent.isNull())
                missing(QStringLiteral("PARENT_ID"), where, label);

            // Pointers into file.rows, valid because the file is const here and outlives the call.
            // The whole row list is scanned for each organisation, so the work grows with
            // organisations times rows.
            QList<const FileDataRow*> rows;
            for (const FileDataRow& row : file.rows) {
                if (row.id == id)
                    rows << &row;
            }
            // Without a PARENT_ID the organisation is checked as not being a head.
            checkFormulas(id, !parent.isNull() && data::isHeadOrganisation(id, parent.toLongLong()), rows);
            if (m_check.kind == Kind::OutputFile)
                checkOrganisationHash(element, label, rows);
            else if (element.child(QStringLiteral("Hash")))
                find(label, QStringLiteral("хеш в файле данных филиала"), where + QStringLiteral("/Hash"));
        }
    }

    // Builds the control's records from the file's rows and runs the same section checks the
    // control library offers, turning each protocol row into a finding. Unfilled rows are passed
    // on too, unlike in the hashes.
    void checkFormulas(qlonglong id, bool head, const QList<const FileDataRow*>& rows)
    {
        std::vector<control::ControlRecord> records;
        for (const FileDataRow* row : rows) {
            control::ControlRecord record;
            record.section = row->section;
            record.row = row->row;
            if (row->section == BuildingsSection) {
                // A building of an unknown kind is absent from the control's figures, as in the database.
                const auto kind = m_dictionaries.buildingKinds.constFind(row->dicVal);
                if (kind == m_dictionaries.buildingKinds.cend())
                    continue;
                record.kind = *kind;
            }
            for (int i = 0; i < ValueColumns; ++i)
                record.values[static_cast<std::size_t>(i)] = value(*row, i);
            records.push_back(std::move(record));
        }
        const control::ControlDataSet set = control::ControlDataSet::fromRecords(std::move(records));
        // Runs through all sections of the form, including those for which the organisation has no
        // rows.
        for (const int section : std::as_const(m_sectionOrder)) {
            for (const control::ProtocolRow& finding :
                 control::checkSection(set, id, data::ReportDatabase::FormId, section, head))
                find(QString::number(id), finding.name + QStringLiteral(": ") + finding.err,
                     rowPlace(finding.sectionId, finding.strk));
        }
    }

    void checkOrganisationHash(const XmlElement& institution, const QString& label,
                               const QList<const FileDataRow*>& rows)
    {
        const QString where = QStringLiteral("Report/Institutions/Institution ID=%1/Hash").arg(label);
        const XmlElement* hash = institution.child(QStringLiteral("Hash"));
        if (!hash) {
            // The missing element belongs to the institution, so the five characters of "/Hash"
            // are cut off: "Institution ID=7/Hash" becomes "Institution ID=7".
            missing(QStringLiteral("Hash"), where.chopped(5), label);
            return;
        }
        // A head organisation without figures is written with an empty hash.
        const QString text = organisationHashText(rows);
        // The rule goes by the text and not by the organisation's role: any organisation without
        // filled rows is expected to have an empty hash.
        const QString expected = text.isEmpty() ? QString() : data::md5Digest(text);
        if (hash->text != expected)
            hashDiffers(label, hash->text, expected, where);
    }

    void checkConsolidatedHash(const XmlElement& service, const BranchFile& file)
    {
        const XmlElement* hash = service.child(QStringLiteral("Hash"));
        // Already reported by checkService, so nothing is added here.
        if (!hash)
            return;
        // The first organisation that is its own parent is taken as the head; the search stops
        // there.
        std::optional<qlonglong> head;
        for (const FileOrganisation& organisation : file.organisations) {
            const QVariant parent = organisation.value(QStringLiteral("PARENT_ID"));
            if (organisation.id() && !parent.isNull() &&
                data::isHeadOrganisation(*organisation.id(), parent.toLongLong())) {
                head = organisation.id();
                break;
            }
        }
        if (!head) {
            find({}, QStringLiteral("нет головной организации (PARENT_ID, равного ID)"),
                 QStringLiteral("Report/Institutions"));
            return;
        }
        QSet<qlonglong> family;
        for (const FileOrganisation& organisation : file.organisations) {
            // The head belongs to the family too, since its PARENT_ID is its own ID. With head 10,
            // an organisation 11 under 10 is summed, while 12 under 11 is not.
            if (organisation.id() && organisation.value(QStringLiteral("PARENT_ID")) == QVariant(*head))
                family.insert(*organisation.id());
        }
        // The text goes to the digest even when no row is filled, unlike the hash of a single
        // organisation, which is then expected to be empty.
        const QString expected = data::md5Digest(consolidatedHashText(file.rows, family));
        if (hash->text != expected)
            hashDiffers({}, hash->text, expected, QStringLiteral("Report/Service/Hash"));
    }

    void hashDiffers(const QString& label, const QString& written, const QString& expected, const QString& where)
    {
        find(label, QStringLiteral("хеш «%1» не совпадает с рассчитанным по данным файла «%2»").arg(written, expected),
             where);
    }

    FileCheck& m_check;
    const CheckDictionaries& m_dictionaries;
    // The sections in the order the control runs them.
    const QList<int> m_sectionOrder = [this] {
        // A QSet has no fixed order, so the sections are sorted to keep the findings in the same
        // order on each run. Members are initialised in the order of their declaration, so this
        // one must stay below m_dictionaries, which it reads.
        QList<int> order(m_dictionaries.sections.cbegin(), m_dictionaries.sections.cend());
        std::sort(order.begin(), order.end());
        return order;
    }();
};

// Derives the verdict from the findings, so it has to run after the last of them is added.
// Unreadable is left as it stands.
void conclude(FileCheck& check)
{
    if (check.verdict != Verdict::Unreadable)
        check.verdict = check.findings.isEmpty() ? Verdict::Sound : Verdict::Findings;
}

} // namespace

// Collects what the checks look up into plain containers. One result can serve many files, and the
// checks then need no database connection on their threads.
CheckDictionaries CheckDictionaries::read(data::Connection& db)
{
    CheckDictionaries dictionaries;
    dictionaries.buildingKinds = data::readBuildingKinds(db);
    data::Statement sections =
        db.prepare(QStringLiteral("SELECT ID_SECTION FROM T_SECTION WHERE ID_FORM = ? AND ID_SECTION > 0"));
    sections.bindAll({data::ReportDatabase::FormId});
    while (sections.next())
        dictionaries.sections.insert(sections.value(0).toInt());
    return dictionaries;
}

// Leaves the path empty, for checkDataFile to fill in. Of the failures in parsing, only
// platform::Error becomes a verdict; other exceptions reach the caller.
FileCheck checkDataDocument(const QByteArray& document, const CheckDictionaries& dictionaries)
{
    FileCheck check;
    XmlElement report;
    try {
        report = platform::parseXmlDocument(document);
    } catch (const platform::Error& error) {
        check.verdict = Verdict::Unreadable;
        // The description from documentDamage is preferred; the parser's own message is used when
        // there is none.
        check.error = documentDamage(document).value_or(error.message());
        return check;
    }
    DocumentCheck(check, dictionaries).run(report);
    conclude(check);
    return check;
}

FileCheck checkDataFile(const QString& path, const QString& archivePassword, const CheckDictionaries& dictionaries)
{
    QByteArray document;
    try {
        // Stands inside the try so that a refused password gives an Unreadable result for this
        // file instead of an exception, and before the archive is opened.
        platform::requireArchivePassword(archivePassword);
        // The document limit is handed to the reader of the archive, so it applies before the XML
        // is parsed.
        document = zip::readFirstEntry(path, archivePassword, platform::xmlLimits::MaxDocumentBytes).content;
    } catch (const platform::Error& error) {
        FileCheck check;
        check.path = path;
        check.verdict = Verdict::Unreadable;
        // The pointer form of the cast gives null for other errors instead of throwing; those keep
        // their own message.
        const auto* archive = dynamic_cast<const zip::ArchiveError*>(&error);
        check.error = archive ? archiveProblem(*archive) : error.message();
        return check;
    }
    FileCheck check = checkDataDocument(document, dictionaries);
    check.path = path;
    return check;
}

QList<FileCheck> checkDataFiles(const QStringList& paths, const QString& archivePassword,
                                const CheckDictionaries& dictionaries)
{
    // Blocks until all files are done, which is why the lambda may capture the password and
    // dictionaries by reference. The threads share them as const, and each call builds its own
    // FileCheck.
    return QtConcurrent::blockingMapped<QList<FileCheck>>(
        paths, [&](const QString& path) { return checkDataFile(path, archivePassword, dictionaries); });
}

QString verdictText(const FileCheck& check)
{
    constexpr int ShownFindings = 10;
    switch (check.verdict) {
    case Verdict::Sound:
        return QStringLiteral("Проверка файла: замечаний нет.");
    case Verdict::Unreadable: {
        // A sentence of its own, as in the messages of the merge.
        QString problem = check.error;
        // An empty string has no first character to capitalise, so it is passed over.
        if (!problem.isEmpty())
            problem[0] = problem[0].toUpper();
        if (!problem.endsWith(QLatin1Char('.')))
            problem += QLatin1Char('.');
        return QStringLiteral("Проверка файла: файл не прочитан. ") + problem;
    }
    case Verdict::Findings:
        break;
    }
    // The heading gives the full count although the list is cut: with 13 findings it says 13, ten
    // lines follow and then an ellipsis. With exactly ten there is no ellipsis.
    QStringList lines{QStringLiteral("Проверка файла: замечаний %1.").arg(check.findings.size())};
    for (const FileFinding& finding : check.findings.mid(0, ShownFindings)) {
        const QString organisation =
            finding.organisation.isEmpty() ? QString() : QStringLiteral("организация %1: ").arg(finding.organisation);
        lines << organisation + finding.what + QStringLiteral(" (") + finding.where + QLatin1Char(')');
    }
    if (check.findings.size() > ShownFindings)
        lines << QStringLiteral("…");
    return lines.join(QLatin1Char('\n'));
}

// Reads the dictionaries anew on each call, which suits a single file. For several files, read
// them once and pass them to checkDataFiles.
QString checkedFileVerdict(const QString& path, const QString& archivePassword, data::Connection& db)
{
    return verdictText(checkDataFile(path, archivePassword, CheckDictionaries::read(db)));
}

} // namespace zorv::output
