// The check of output files and branch data files on their own figures, in the core and through zorvctl check.

#include "output/DataFileCheck.h"
#include "control/ControlRun.h"
#include "output/OutputXml.h"
#include "platform/Settings.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"
#include "support/Zorvctl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::output;
using Verdict = FileCheck::Verdict;

namespace {

// The head organisation is inserted below as its own parent, and the branch has Head as its
// parent.
constexpr qlonglong Head = 1001;
constexpr qlonglong Branch = 1002;
// A fixed moment given to both writers in place of the current time, so the files made here do not
// vary with the clock.
const QDateTime Now(QDate(2019, 3, 5), QTime(14, 7, 9));

// Each test starts with a fresh program folder holding a head organisation and two branches, all
// filled. A test either changes the database and writes a file from it, or takes the document out
// of a written file, changes its bytes and checks them without packing them again.
class DataFileCheck : public ::testing::Test
{
protected:
    // Declared first because the members below are initialised from it in this order. They are
    // destroyed in reverse, so the connection is closed before the folder object goes.
    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
    QString password = platform::Settings(folder.path()).archivePassword();
    QString files = folder.file(QStringLiteral("files"));

    void SetUp() override
    {
        QDir().mkpath(files);
        test::insertFilledOrganisation(*db, Head, Head);
        test::insertFilledOrganisation(*db, Branch, Head, 3);
        test::insertFilledOrganisation(*db, 1003, Head);
    }

    // Each call writes the file anew from the present state of the database, so a test that needs
    // broken figures in it sets them before calling this.
    QString outputFile() { return createOutputFile(*db, files, Head, false, password, Now).archivePath; }
    QString branchFile() { return createBranchDataFile(*db, files, Branch, password, Now).archivePath; }
    // Unpacks the XML in memory as bytes, so that a test can alter it at an exact place and hand
    // it to check().
    QByteArray documentOf(const QString& archive)
    {
        return zip::readFirstEntry(archive, password, platform::xmlLimits::MaxDocumentBytes).content;
    }
    // The dictionaries are read from the database at each call, so neither this nor checkFile()
    // can be used once a test has released db.
    FileCheck check(const QByteArray& document) { return checkDataDocument(document, CheckDictionaries::read(*db)); }
    FileCheck checkFile(const QString& path) { return checkDataFile(path, password, CheckDictionaries::read(*db)); }
};

// Puts each finding as organisation|where. A finding on the file as a whole names no organisation,
// and its entry then begins with the bar.
QStringList wheres(const FileCheck& check)
{
    QStringList found;
    for (const FileFinding& finding : check.findings)
        found << finding.organisation + QLatin1Char('|') + finding.where;
    return found;
}

// Changes the first occurrence only: of the many GR3 columns in a document just the first is
// touched. A text that is not found fails the test here, since an unchanged document would make
// the later expectations misleading.
QByteArray replacedOnce(QByteArray document, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = document.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? document : document.replace(at, from.size(), to);
}

TEST_F(DataFileCheck, FilesJustWrittenAreSound)
{
    // The head organisation is counted with its branches: 1001, 1002 and 1003 make three. The
    // findings are printed on failure, as the verdict alone would not tell what was found.
    const FileCheck output = checkFile(outputFile());
    EXPECT_EQ(output.verdict, Verdict::Sound) << wheres(output).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(output.kind, FileCheck::Kind::OutputFile);
    EXPECT_EQ(output.organisations, 3);

    const FileCheck branch = checkFile(branchFile());
    EXPECT_EQ(branch.verdict, Verdict::Sound) << wheres(branch).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(branch.kind, FileCheck::Kind::BranchFile);

    // A head organisation without figures is written with an empty hash, which is right for it.
    db->exec(QStringLiteral("DELETE FROM T_DATA WHERE ID = ?"), {Head});
    const FileCheck headWithoutData = checkFile(createOutputFile(*db, files, Head, true, password, Now).archivePath);
    EXPECT_EQ(headWithoutData.verdict, Verdict::Sound) << wheres(headWithoutData).join(QLatin1Char('\n')).toStdString();
}

// A figure changed inside the file: the organisation's hash and the consolidated one no longer match it.
TEST_F(DataFileCheck, FiguresChangedInsideDoNotMatchTheHashes)
{
    const QByteArray document = documentOf(outputFile());
    // The searches that follow each start from the place found before, which keeps the change
    // among the figures of 1002. The test stops if this first one fails, since the others rest on
    // it.
    const qsizetype branchData = document.indexOf("INSTITUTION_ID=\"1002\"");
    ASSERT_GE(branchData, 0);
    const qsizetype column = document.indexOf("<Column Field=\"GR3\">", branchData);
    const qsizetype end = document.indexOf("</Column>", column);
    QByteArray changed = document;
    // The stretch replaced runs from the opening tag up to the closing one, which stays. The old
    // figure goes whatever its length, and the document remains well formed, so the check reaches
    // the hashes.
    changed.replace(column, end - column, "<Column Field=\"GR3\">987654321");
    const FileCheck result = check(changed);
    EXPECT_EQ(result.verdict, Verdict::Findings);
    const QStringList found = wheres(result);
    EXPECT_TRUE(found.contains(QStringLiteral("1002|Report/Institutions/Institution ID=1002/Hash")))
        << found.join(QLatin1Char('\n')).toStdString();
    // The consolidated hash belongs to no single organisation, hence the empty part before the
    // bar. The head's own hash covers its own rows alone and must still match.
    EXPECT_TRUE(found.contains(QStringLiteral("|Report/Service/Hash")));
    EXPECT_FALSE(found.contains(QStringLiteral("1001|Report/Institutions/Institution ID=1001/Hash")));
}

// The control formulas run on the file's figures find what the control of the database finds, for a branch and a
// head organisation alike (their rules of section 3.5 differ).
TEST_F(DataFileCheck, FiguresThatBreakControlFormulasAreNamed)
{
    // The figures are broken in the database before the file is written, so its hashes are taken
    // from the broken figures and agree with them. Only the control formulas are left to find
    // anything.
    test::setValue(*db, Branch, 5, 2, 3, 999);
    test::setValue(*db, Branch, 17, 2, 6, 0);
    test::setValue(*db, Head, 17, 2, 6, 0);
    const FileCheck result = checkFile(outputFile());
    EXPECT_EQ(result.verdict, Verdict::Findings);

    QStringList expected;
    // The same formulas run on the database give the expected list, the head organisation first
    // and then the branch. The lists are compared whole and in order, so a hash finding, or any
    // finding for 1003, would fail the test too.
    for (const qlonglong id : {Head, Branch}) {
        for (const control::ProtocolRow& row : control::formulaFindings(*db, id))
            expected << QString::number(id) + QLatin1Char('|') + row.name + QStringLiteral(": ") + row.err;
    }
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    QStringList found;
    for (const FileFinding& finding : result.findings)
        found << finding.organisation + QLatin1Char('|') + finding.what;
    EXPECT_EQ(found, expected);
    // The comparison above looks at the texts only. This one makes sure that the place is told as
    // well: the figure set in section 5 of the branch is reported under раздел 1.5.
    EXPECT_TRUE(std::any_of(result.findings.cbegin(), result.findings.cend(), [](const FileFinding& finding) {
        return finding.organisation == QLatin1String("1002") && finding.where.startsWith(QStringLiteral("раздел 1.5"));
    }));
}

TEST_F(DataFileCheck, DocumentsUnlikeTheWritersAreFindings)
{
    const QByteArray output = documentOf(outputFile());
    const QByteArray branch = documentOf(branchFile());
    struct Case
    {
        const char* what;
        // A reference to one of the two documents above, which outlive the table.
        const QByteArray& document;
        QByteArray from;
        QByteArray to;
        QString expectedWhere; // organisation|where of the first finding
        QByteArray from2 = {}; // a second replacement, where an element is renamed
        QByteArray to2 = {};
    };
    // Each case departs from a sound document in one respect, so the first finding can be pinned
    // to its place. The letter x before a figure still gives findings and not an unreadable file,
    // but the place told is the whole report.
    const Case cases[] = {
        {"a file of another form", output, "<CodeTemplate>4444447_2018_P", "<CodeTemplate>4444447_2019_P",
         QStringLiteral("|Report/Service/CodeTemplate")},
        {"another version of the template", branch, "<VersionTemplate>1.0", "<VersionTemplate>2.0",
         QStringLiteral("|Report/Service/VersionTemplate")},
        {"an output file without its consolidated hash", output, "<Hash>", "<Note>", QStringLiteral("|Report/Service"),
         "</Hash>", "</Note>"},
        {"a section the form lacks", branch, "<Section ID=\"17\"", "<Section ID=\"18\"",
         QStringLiteral("1002|раздел 18, строка 01")},
        {"a building of an unknown kind", branch, "DIC_VAL=\"1\"", "DIC_VAL=\"9999\"",
         QStringLiteral("1002|раздел 1.2, строка 01")},
        {"figures of an organisation the file does not carry", branch, "INSTITUTION_ID=\"1002\"",
         "INSTITUTION_ID=\"1009\"", QStringLiteral("1009|Report/Data/Sections")},
        {"a value that is no number", branch, "<Column Field=\"GR3\">", "<Column Field=\"GR3\">x",
         QStringLiteral("|Report")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray document = replacedOnce(c.document, c.from, c.to);
        // Renaming an element takes two replacements, the opening tag and the closing one. With
        // only the first done the XML would be malformed and the file unreadable, which is another
        // verdict.
        if (!c.from2.isEmpty())
            document = replacedOnce(document, c.from2, c.to2);
        const FileCheck result = check(document);
        EXPECT_EQ(result.verdict, Verdict::Findings);
        // On an empty list value(0) gives an empty string, so a check that finds nothing fails the
        // comparison and does not read past the end.
        EXPECT_EQ(wheres(result).value(0), c.expectedWhere) << wheres(result).join(QLatin1Char('\n')).toStdString();
    }
}

// What the merge refuses the check names: a building kind where no kind may be, a value no typing gives.
TEST_F(DataFileCheck, RowsTheMergeRefusesAreFindings)
{
    const QByteArray branch = documentOf(branchFile());
    // The inserted text goes in front of the figure already there: a minus makes it negative, and
    // eleven nines make it longer than a value may be. Both are still numbers, so the finding
    // names the row and the column, unlike the x in the test above.
    const struct
    {
        QByteArray from;
        QByteArray to;
        QString finding; // organisation|where|what
    } cases[] = {
        {"<Row ID=\"1\" DIC_VAL=\"0\">", "<Row ID=\"1\" DIC_VAL=\"7\">",
         QStringLiteral("1002|раздел 1.1, строка 01|DIC_VAL=7 вне раздела 1.2: вид здания указывается только в разделе "
                        "1.2")},
        {"<Column Field=\"GR3\">", "<Column Field=\"GR3\">-",
         QStringLiteral("1002|раздел 1.1, строка 01|GR3: Неверный формат или значение вне допустимого диапазона")},
        {"<Column Field=\"GR3\">", "<Column Field=\"GR3\">99999999999",
         QStringLiteral("1002|раздел 1.1, строка 01|GR3: Значение превышает предельно допустимое.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        const FileCheck result = check(replacedOnce(branch, c.from, c.to));
        EXPECT_EQ(result.verdict, Verdict::Findings);
        ASSERT_FALSE(result.findings.isEmpty());
        const FileFinding& first = result.findings[0];
        EXPECT_EQ(first.organisation + QLatin1Char('|') + first.where + QLatin1Char('|') + first.what, c.finding);
    }
}

TEST_F(DataFileCheck, FilesThatCannotBeReadAreUnreadable)
{
    const QString archive = outputFile();
    const QString damaged = QDir(files).filePath(QStringLiteral("damaged.zip"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A zip archive keeps its central directory at the end, so the first 200 bytes alone are an
    // archive cut short.
    file.write(test::readFile(archive).left(200));
    // Closing writes out what QFile still buffers, before the check opens the same path on its
    // own.
    file.close();

    const CheckDictionaries dictionaries = CheckDictionaries::read(*db);
    // Told in the clerk's words, as the merge's messages tell them.
    const struct
    {
        FileCheck result;
        QString verdict;
    } cases[] = {
        {checkDataFile(damaged, password, dictionaries), QStringLiteral("Файл повреждён или не является zip-архивом.")},
        {checkDataFile(archive, QStringLiteral("wrong"), dictionaries),
         QStringLiteral("Архив не открывается паролем программы: файл повреждён или сформирован другой программой.")},
        {checkDataFile(QDir(files).filePath(QStringLiteral("absent.zip")), password, dictionaries),
         QStringLiteral("Файл не найден.")},
        {checkDataDocument("<Report><Service></Report>", dictionaries),
         QStringLiteral("Данные в файле искажены (строка 1, позиция 26).")},
        {checkDataDocument("<Report><Service>", dictionaries),
         QStringLiteral("Файл обрывается, он записан или передан не полностью (строка 1, позиция 17).")},
    };
    // The positions can be counted in the samples. The opening tags Report and Service take 8 and
    // 9 characters, so the text that breaks off ends at 17. The wrong closing tag adds 9 more, and
    // the error is told at 26.
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.verdict, Verdict::Unreadable);
        EXPECT_EQ(verdictText(c.result), QStringLiteral("Проверка файла: файл не прочитан. ") + c.verdict)
            << verdictText(c.result).toStdString();
    }
}

QByteArray md5Of(const QString& path)
{
    return QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Md5);
}

TEST_F(DataFileCheck, ZorvctlChecksAFileOrAFolderWithoutTouchingTheDatabase)
{
    const QString sound = outputFile();
    const QString withFindings = QDir(files).filePath(QStringLiteral("other-form.zip"));
    // Packed with the program's own password, so the archive opens and the verdict comes from its
    // content. The entry's name is not the writer's, and that adds no finding.
    zip::writeEntry(withFindings, QStringLiteral("other.xml"),
                    replacedOnce(documentOf(sound), "4444447_2018_P", "4444447_2019_P"), password);
    // Everything that needs the connection is done by now. It is closed before the digest is
    // taken, so that no write of the test's own can fall between the two digests.
    db.reset();
    const QByteArray databaseBefore = md5Of(folder.databasePath());

    test::ZorvctlResult run = test::runZorvctl(folder.path(), {QStringLiteral("check"), sound});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, sound + QStringLiteral("\tsound\t\n"));

    run = test::runZorvctl(folder.path(), {QStringLiteral("check"), withFindings});
    // The exit status follows the verdict: 0 for sound, 1 for findings, 2 for unreadable. The
    // finding lines come first, with an empty organisation column here, and the line of the file
    // with its number of findings closes them.
    EXPECT_EQ(run.status, 1);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\tшаблон формы «4444447_2019_P»")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tReport/Service/CodeTemplate")));
    EXPECT_EQ(lines[1], withFindings + QStringLiteral("\tfindings\t1"));

    // A folder: a line per archive in the order of the paths, a closing count, the worst status.
    QDir(files).mkpath(QStringLiteral("college"));
    const QString damaged = QDir(files).filePath(QStringLiteral("college/damaged.zip"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes start with the signature of a zip entry, so a look at the beginning alone would
    // take this for an archive.
    file.write("PK\x03\x04 not really an archive");
    file.close();
    run = test::runZorvctl(folder.path(), {QStringLiteral("check"), files});
    EXPECT_EQ(run.status, 2);
    QStringList verdicts = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three verdict lines and the count. The finding itself is not printed for a folder, or there
    // would be a fifth line. The damaged archive is among the three, so subfolders are searched
    // too.
    ASSERT_EQ(verdicts.size(), 4) << run.out.toStdString();
    // The count is taken off the list here, leaving only lines that begin with a path, so sorting
    // the lines sorts the paths.
    EXPECT_EQ(verdicts.takeLast(), QStringLiteral("checked 3 files: 1 sound, 1 with findings, 1 unreadable"));
    QStringList sorted = verdicts;
    sorted.sort();
    EXPECT_EQ(verdicts, sorted);
    EXPECT_TRUE(verdicts.contains(withFindings + QStringLiteral("\tfindings\t1")));
    EXPECT_TRUE(verdicts.contains(sound + QStringLiteral("\tsound\t")));
    // Only the start of the line is matched, as the reason follows the last tab.
    EXPECT_EQ(verdicts.filter(damaged + QStringLiteral("\tunreadable\t")).size(), 1);

    // Files named one by one also give the worst status among them: 0 and 1 make 1.
    EXPECT_EQ(test::runZorvctl(folder.path(), {QStringLiteral("check"), sound, withFindings}).status, 1);
    EXPECT_EQ(md5Of(folder.databasePath()), databaseBefore);
}

} // namespace
