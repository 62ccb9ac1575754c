// Hostile branch data files and organisation lists, each generated small by the test: the program that reads
// them refuses every one with its message, within bounded memory, and leaves the database as it was.

#include "TestConfig.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"
#include "support/MergeFixture.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace zorv;
using namespace zorv::test;

namespace {

// The memory a reading program may take, as a limit on its data (heap and private mappings): beyond it an
// allocation fails and the program dies instead of refusing. Sanitizer builds reserve far more for their own
// bookkeeping, so there the limit is left out and only the refusals are checked.
constexpr rlim_t MemoryBound = 200 * 1024 * 1024;

// How a run of the program ended. When exited is false the process crashed or was killed, and
// status says nothing.
struct CtlResult
{
    bool exited;
    int status;
    QString err;
};

// Runs the real program as a child process, so that its exit code, its messages and its memory
// limit are those of a user's run and a crash does not take the tests down.
CtlResult zorvctl(const ProgramFolder& folder, const QStringList& args)
{
    QProcess process;
#if !defined(__SANITIZE_ADDRESS__)
    // The modifier runs in the child between fork and exec, so the limit holds for the program and
    // not for the test process.
    process.setChildProcessModifier([] {
        // Soft and hard limit are equal, so the program cannot raise its own bound.
        const rlimit limit{MemoryBound, MemoryBound};
        ::setrlimit(RLIMIT_DATA, &limit);
    });
#endif
    process.start(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("zorvctl")),
                  QStringList{QStringLiteral("--dir"), folder.path()} + args);
    // Input ends at once, so a program that reads from it sees the end instead of waiting.
    process.closeWriteChannel();
    // Five minutes in milliseconds, in place of Qt's default of 30 seconds.
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            QString::fromUtf8(process.readAllStandardError())};
}

// Seven bytes for each level: 2 000 000 levels make 14 MB, still under the 16 MB bound, so it is
// the depth that gets refused.
QByteArray nested(const QByteArray& root, int depth)
{
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><" + root + ">" + QByteArray("<a>").repeated(depth) +
           QByteArray("</a>").repeated(depth) + "</" + root + ">";
}

// Four bytes for each element: 600 000 make 2.4 MB and run into the element count, while 4 250 000
// make 17 000 000 bytes and exceed 16 MB, which is 16 777 216.
QByteArray manyElements(const QByteArray& root, qsizetype count)
{
    return "<" + root + ">" + QByteArray("<a/>").repeated(count) + "</" + root + ">";
}

// With 9 000 000 characters the text passes its own bound of 8 388 608 but stays below the bound
// on the file size.
QByteArray longText(const QByteArray& root, qsizetype chars)
{
    return "<" + root + "><Institution><NAME>" + QByteArray(chars, 'x') + "</NAME></Institution></" + root + ">";
}

// The names a0, a1 and so on are all different, because XML forbids repeating an attribute in a
// tag and a repeat would be refused for that reason instead. A million of them take about 11 MB,
// below the size bound.
QByteArray manyAttributes(const QByteArray& root, int count)
{
    QByteArray tag = "<Institution";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"\"";
    return "<" + root + ">" + tag + "/></" + root + ">";
}

QByteArray organisationList(const QByteArray& institutions)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListInstitution>" + institutions + "</ListInstitution>";
}

// A valid organisation placed before the faulty one, so that the message has to count to № 2.
const QByteArray Head = "<Institution><ID>1</ID><PARENT_ID>1</PARENT_ID><NAME>Колледж</NAME></Institution>";

// Selects the command under test: merge for a branch data file, init for an organisation list.
enum class Reader { BranchDataFile, OrganisationList };

// One case: the document to be read and a piece of the message that must appear in the error
// output.
struct HostileFile
{
    const char* name;
    Reader reader;
    QByteArray document;
    const char* message;
};

} // namespace

// Each case prepares a folder, takes a dump of the database, runs the program on the document and
// compares the dump afterwards.
TEST(HostileFiles, AreRefusedWithTheirMessageAndChangeNothing)
{
    const HostileFile cases[] = {
        {"50 000 nested elements", Reader::BranchDataFile, nested("Report", 50'000),
         "вложенность элементов больше 32 уровней"},
        {"15 million empty elements", Reader::BranchDataFile, manyElements("Report", 15'000'000), "больше 16 МБ"},
        {"600 000 empty elements", Reader::BranchDataFile, manyElements("Report", 600'000),
         "в документе больше 500000 элементов и атрибутов"},
        {"text of 9 million characters", Reader::BranchDataFile, longText("Report", 9'000'000),
         "текст документа длиннее 8388608 знаков"},
        {"40 000 attributes in one tag", Reader::BranchDataFile, manyAttributes("Report", 40'000),
         "в одном элементе больше 1024 атрибутов"},
        // The first look at a file, to name its branch, is bounded as the reading is.
        {"a million attributes in one tag", Reader::BranchDataFile, manyAttributes("Report", 1'000'000),
         "в одном элементе больше 1024 атрибутов"},
        {"2 000 000 nested elements", Reader::BranchDataFile, nested("Report", 2'000'000),
         "вложенность элементов больше 32 уровней"},

        {"50 000 nested elements", Reader::OrganisationList, nested("ListInstitution", 50'000),
         "вложенность элементов больше 32 уровней"},
        {"17 MB of elements", Reader::OrganisationList, manyElements("ListInstitution", 4'250'000), "больше 16 МБ"},
        {"600 000 empty elements", Reader::OrganisationList, manyElements("ListInstitution", 600'000),
         "в документе больше 500000 элементов и атрибутов"},
        {"text of 9 million characters", Reader::OrganisationList, longText("ListInstitution", 9'000'000),
         "текст документа длиннее 8388608 знаков"},
        {"40 000 attributes in one tag", Reader::OrganisationList, manyAttributes("ListInstitution", 40'000),
         "в одном элементе больше 1024 атрибутов"},
        {"organisation without ID", Reader::OrganisationList,
         organisationList("<Institution><PARENT_ID>1</PARENT_ID><NAME>Колледж</NAME></Institution>"),
         "организация № 1 в списке «Колледж»: не указан ID"},
        {"empty ID", Reader::OrganisationList, organisationList("<Institution><ID/><NAME>Колледж</NAME></Institution>"),
         "не указан ID"},
        {"second organisation without ID", Reader::OrganisationList,
         organisationList(Head + "<Institution><ID></ID><PARENT_ID>1</PARENT_ID><NAME>Филиал</NAME></Institution>"),
         "организация № 2 в списке «Филиал»: не указан ID"},
        {"ID that is no whole number", Reader::OrganisationList,
         organisationList(Head + "<Institution><ID>2,5</ID><PARENT_ID>1</PARENT_ID><NAME>Филиал</NAME></Institution>"),
         "значение «2,5» поля ID не является целым числом"},
    };
    for (const HostileFile& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so no case sees what an earlier one left behind.
        ProgramFolder folder;
        QTemporaryDir outbox;
        QStringList command;
        if (c.reader == Reader::BranchDataFile) {
            // The connection is a temporary and is closed at the end of the statement, before the
            // program opens the same database.
            addHeadAndBranches(*folder.open());
            const QString file = QDir(outbox.path()).filePath(QStringLiteral("DBZORVf.zip"));
            // Packed with the password from the folder's own settings, so that the program gets as
            // far as the document inside.
            zip::writeEntry(file, QStringLiteral("DBZORVf.xml"), c.document,
                            platform::Settings(folder.path()).archivePassword());
            // Long repetition compresses well: even the document of 60 MB must fit into an archive
            // below 3 MB, so the size of the archive gives no hint of what it unpacks to.
            ASSERT_LT(QFileInfo(file).size(), 3 * 1024 * 1024) << "a small file";
            command = {QStringLiteral("merge"), QString::number(HeadId), file};
        } else {
            // Init takes its list from this name in the program folder; opening for writing
            // replaces any content already there.
            QFile list(folder.file(QStringLiteral("InfoScriptGenerate.xml")));
            ASSERT_TRUE(list.open(QIODevice::WriteOnly));
            list.write(c.document);
            list.close();
            command = {QStringLiteral("init")};
        }
        // Taken after the preparation, so that only changes made by the program can show.
        const QStringList before = databaseDump(*folder.open());

        const CtlResult run = zorvctl(folder, command);
        // Tells a refusal from a death at the memory limit; the exit code and the message are
        // checked on top of it.
        EXPECT_TRUE(run.exited) << "the program died";
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // For init the refusal is reported behind the prefix of a failed database connection, at
        // the very start of the error output.
        if (c.reader == Reader::OrganisationList) {
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("Ошибка подключения к БД - "))) << run.err.toStdString();
        }
        EXPECT_EQ(databaseDump(*folder.open()), before);
    }
}
