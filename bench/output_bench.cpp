// The output file of a head organisation with 100 (or 10, 1 000) fully filled branches: the document, the whole writer,
// the readiness check before it, and the archive step beside the system's zip given the same document bytes.

#include "Ratio.h"
#include "RunBenchmarks.h"
#include "output/CheckedOutput.h"
#include "output/OutputXml.h"
#include "output/ReadinessChecks.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace zorv;

namespace {

constexpr qlonglong Head = 1001;
// A fixed moment goes into the file name and the document, so neither depends on when the
// benchmark is run.
const QDateTime Now(QDate(2019, 3, 5), QTime(14, 7, 9));

// Every requisite filled, Cyrillic texts at their usual lengths.
void fillRequisites(data::Connection& db, qlonglong id)
{
    // The eleven values are bound in the order of the question marks, with the id last for the
    // WHERE clause. The id also goes into the full name, so each organisation has a different one.
    db.exec(
        QStringLiteral(
            "UPDATE T_INSTITUTION SET NAME_FULL = ?, POST = ?, Leader_Fio = ?, Leader_Tel = ?, "
            "Responsible_Position = ?, Responsible_Fio = ?, Responsible_Tel = ?, Bookkeeper_Fio = ?, "
            "Data = '2019-02-01', Website = ?, Email = ?, "
            "OKFS = 13, OKOPF = 75203, OKOGU = 2300223, VID_OU = 1, KAT_OU = 1, STATUS_OU = 1, TYPE_OU = 1, OKIN = 1, "
            "OKATO = '17701000', ORG_TYPE = 'СПО' WHERE ID = ?"),
        {QStringLiteral("Государственное бюджетное профессиональное образовательное учреждение Владимирской области "
                        "«Владимирский технологический колледж», филиал № %1")
             .arg(id),
         QStringLiteral("600017, Владимирская обл., г. Владимир, ул. Горького, д. 14"),
         QStringLiteral("Смирнова Ирина Николаевна"), QStringLiteral("(4922) 32-45-17"),
         QStringLiteral("Заместитель директора по учебной работе"), QStringLiteral("Петрова Ольга Викторовна"),
         QStringLiteral("(4922) 32-45-21"), QStringLiteral("Кузнецова Татьяна Ивановна"),
         QStringLiteral("http://vtk.vladimir.example"), QStringLiteral("priem@vtk.vladimir.example"), id});
}

struct Fixture
{
    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
    QString password = platform::Settings(folder.path()).archivePassword();
    QString name;
    QByteArray document;

    explicit Fixture(int branches)
    {
        // The upper limit is included: 100 branches give ids 1001 to 1101, which is 101
        // organisations with the head.
        for (qlonglong id = Head; id <= Head + branches; ++id) {
            test::insertFilledOrganisation(*db, id, Head);
            fillRequisites(*db, id);
        }
        // The name is needed first because the document is built with it. Both are kept so that
        // the archive benchmarks can work on ready bytes without timing their creation.
        name = output::outputFileName(*db, Head, Now.date());
        document = output::outputDocument(*db, name, Head, false, Now);
    }
};

// A head with 100 branches unless the benchmark names another number; built once per number.
Fixture& fixture(int branches = 100)
{
    // The map lives until the program ends, so references handed out stay valid while further
    // sizes are added. Looking up a new number inserts an empty pointer, which is then filled; if
    // building throws, the pointer stays empty and the next call tries again.
    static std::map<int, std::unique_ptr<Fixture>> instances;
    std::unique_ptr<Fixture>& instance = instances[branches];
    if (!instance)
        instance = std::make_unique<Fixture>(branches);
    return *instance;
}

// The system's zip archiving the document with a password, as a clerk would by hand.
class ZipCommand
{
public:
    // Keeps a reference to the fixture, which must outlive this object; those from fixture() do.
    // The two paths are initialised from m_target, so m_target has to stay declared before them.
    explicit ZipCommand(const Fixture& f)
        : m_f(f)
        , m_xml(QDir(m_target.path()).filePath(f.name + QStringLiteral(".xml")))
        , m_archive(QDir(m_target.path()).filePath(f.name + QStringLiteral(".zip")))
    {
        // The file is local so that its destructor flushes and closes it at the end of the
        // constructor. By the time run() starts zip, the whole document is on disk.
        QFile file(m_xml);
        file.open(QIODevice::WriteOnly);
        file.write(f.document);
    }

    // False when zip failed.
    bool run() const
    {
        // Given an existing archive, zip would update it instead of starting afresh, so the old
        // one is removed first.
        QFile::remove(m_archive);
        QProcess zip;
        // Running in the target folder lets the document be named without a path, so the entry in
        // the archive carries the bare file name.
        zip.setWorkingDirectory(m_target.path());
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"), m_f.password, m_archive,
                                          m_f.name + QStringLiteral(".xml")});
        // Waiting fails when zip could not be started or exceeds the default limit of 30 seconds;
        // the exit code is looked at only after a finished wait.
        return zip.waitForFinished() && zip.exitCode() == 0;
    }
    // Gives 0 when there is no archive.
    qint64 archiveBytes() const { return QFileInfo(m_archive).size(); }

private:
    const Fixture& m_f;
    QTemporaryDir m_target;
    QString m_xml;
    QString m_archive;
};

// The work on the head with the benchmark's number of branches, timed in turns with zip archiving the same
// document.
template <class Work> void againstZip(benchmark::State& state, Fixture& f, Work&& work, double bound)
{
    const ZipCommand zip(f);
    bench::compareWith(
        state, std::forward<Work>(work),
        [&] {
            if (!zip.run())
                state.SkipWithError("zip failed");
        },
        bound);
}

void BM_OutputDocument(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(output::outputDocument(*f.db, f.name, Head, false, Now));
    // The size comes from the document stored in the fixture, made with the same arguments as the
    // timed ones, so measuring it adds nothing to the loop.
    state.counters["document_bytes"] = static_cast<double>(f.document.size());
}
BENCHMARK(BM_OutputDocument)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The document against zip archiving the same bytes: bound 2.
void BM_OutputDocumentAgainstZip(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    againstZip(
        state, f, [&] { benchmark::DoNotOptimize(output::outputDocument(*f.db, f.name, Head, false, Now)); }, 2);
    state.counters["document_bytes"] = static_cast<double>(f.document.size());
}
BENCHMARK(BM_OutputDocumentAgainstZip)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The whole writer as the clerk's command runs it: the readiness control of every organisation, the document and
// the archive, written into a folder that holds the file of an earlier run; against zip archiving the same
// document. Bound 2.
void BM_CheckedOutputAgainstZip(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    QTemporaryDir target;
    againstZip(
        state, f,
        [&] {
            if (!output::writeCheckedOutputFile(*f.db, target.path(), Head, f.password, Now).file)
                state.SkipWithError("the check refused");
        },
        2);
}
BENCHMARK(BM_CheckedOutputAgainstZip)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same as the window runs it: the readiness control when the clerk asks for the file, then, the folder chosen,
// the file written on the check passed before (nothing was written between). Bound 3.
void BM_WindowOutputAgainstZip(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    QTemporaryDir target;
    againstZip(
        state, f,
        [&] {
            const output::Readiness readiness = output::checkOutputFileReadiness(*f.db, Head);
            const output::PassedCheck passed{Head, readiness, f.db->dataState()};
            if (!output::writeCheckedOutputFile(*f.db, target.path(), Head, f.password, Now, {}, passed).file)
                state.SkipWithError("the check refused");
        },
        3);
}
BENCHMARK(BM_WindowOutputAgainstZip)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CreateOutputXML(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir target;
    for (auto _ : state)
        output::createOutputFile(*f.db, target.path(), Head, false, f.password, Now);
    // The path is put together from the fixture's name, which was derived from the same head and
    // date that the writer gets. If the two names differed, the size would be reported as 0.
    state.counters["archive_bytes"] =
        static_cast<double>(QFileInfo(QDir(target.path()).filePath(f.name + QStringLiteral(".zip"))).size());
}
BENCHMARK(BM_CreateOutputXML)->Unit(benchmark::kMillisecond);

// The readiness check that runs before: the control of all 101 organisations.
void BM_CheckOutputXML(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // A refusal is turned into an error so that the time of a failed check is not taken for
        // that of a passed one.
        if (!output::checkOutputFileReadiness(*f.db, Head).passed)
            state.SkipWithError("the check refused");
    }
}
BENCHMARK(BM_CheckOutputXML)->Unit(benchmark::kMillisecond);

// The archive step alone, a new archive each time: our adapter and the system's zip on the same bytes.
void BM_ArchiveWithAdapter(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir target;
    const QString archive = QDir(target.path()).filePath(f.name + QStringLiteral(".zip"));
    for (auto _ : state) {
        // Removal is part of the measured time here, as it is in ZipCommand::run(), so the two
        // archive benchmarks stay comparable.
        QFile::remove(archive);
        zip::writeEntry(archive, f.name + QStringLiteral(".xml"), f.document, f.password);
    }
    state.counters["archive_bytes"] = static_cast<double>(QFileInfo(archive).size());
}
BENCHMARK(BM_ArchiveWithAdapter)->Unit(benchmark::kMillisecond);

void BM_ArchiveWithZipCommand(benchmark::State& state)
{
    // Constructing the command writes the document to disk before the loop, so the measured time
    // covers removing the old archive and running zip, not preparing its input.
    const ZipCommand zip(fixture());
    for (auto _ : state) {
        if (!zip.run())
            state.SkipWithError("zip failed");
    }
    state.counters["archive_bytes"] = static_cast<double>(zip.archiveBytes());
}
BENCHMARK(BM_ArchiveWithZipCommand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
