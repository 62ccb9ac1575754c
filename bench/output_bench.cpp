// The output file of a head organisation with 100 fully filled branches: the document, the whole writer, the
// readiness check before it, and the archive step beside the system's zip given the same document bytes.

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

using namespace zorv;

namespace {

constexpr qlonglong Head = 1001;
constexpr int Branches = 100;
const QDateTime Now(QDate(2019, 3, 5), QTime(14, 7, 9));

// Every requisite filled, Cyrillic texts at their usual lengths.
void fillRequisites(data::Connection& db, qlonglong id)
{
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
    QString password = Settings(folder.path()).archivePassword();
    QString name;
    QByteArray document;

    Fixture()
    {
        for (qlonglong id = Head; id <= Head + Branches; ++id) {
            test::insertFilledOrganisation(*db, id, Head);
            fillRequisites(*db, id);
        }
        name = output::outputFileName(*db, Head, Now.date());
        document = output::outputDocument(*db, name, Head, false, Now);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_OutputDocument(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(output::outputDocument(*f.db, f.name, Head, false, Now));
    state.counters["document_bytes"] = static_cast<double>(f.document.size());
}
BENCHMARK(BM_OutputDocument)->Unit(benchmark::kMillisecond);

void BM_CreateOutputXML(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir target;
    for (auto _ : state)
        output::createOutputFile(*f.db, target.path(), Head, false, f.password, Now);
    state.counters["archive_bytes"] =
        static_cast<double>(QFileInfo(QDir(target.path()).filePath(f.name + QStringLiteral(".zip"))).size());
}
BENCHMARK(BM_CreateOutputXML)->Unit(benchmark::kMillisecond);

// The readiness check that runs before: the control of all 101 organisations.
void BM_CheckOutputXML(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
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
        QFile::remove(archive);
        zip::writeEntry(archive, f.name + QStringLiteral(".xml"), f.document, f.password);
    }
    state.counters["archive_bytes"] = static_cast<double>(QFileInfo(archive).size());
}
BENCHMARK(BM_ArchiveWithAdapter)->Unit(benchmark::kMillisecond);

void BM_ArchiveWithZipCommand(benchmark::State& state)
{
    Fixture& f = fixture();
    QTemporaryDir target;
    const QString xml = QDir(target.path()).filePath(f.name + QStringLiteral(".xml"));
    const QString archive = QDir(target.path()).filePath(f.name + QStringLiteral(".zip"));
    QFile file(xml);
    file.open(QIODevice::WriteOnly);
    file.write(f.document);
    file.close();
    for (auto _ : state) {
        QFile::remove(archive);
        QProcess zip;
        zip.setWorkingDirectory(target.path());
        zip.start(QStringLiteral("zip"),
                  {QStringLiteral("-q"), QStringLiteral("-P"), f.password, archive, f.name + QStringLiteral(".xml")});
        if (!zip.waitForFinished() || zip.exitCode() != 0)
            state.SkipWithError("zip failed");
    }
    state.counters["archive_bytes"] = static_cast<double>(QFileInfo(archive).size());
}
BENCHMARK(BM_ArchiveWithZipCommand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
