// The readers of the files that come from outside, on the largest real files and on hostile ones.
//
// Real files, for choosing the bounds of xmlLimits: the organisation list of a head organisation with 1 000
// branches, every requisite filled, and the branch data file of an organisation with every row of the form
// and 50 buildings; for scale, the output file of that head organisation with all 1 000 branches filled, the
// largest document the program writes. Counters: bytes, nodes (elements and attributes), characters of text
// (element texts and attribute values) and depth.
//
// Hostile files: the time to refuse each, and the peak memory of a child process that does nothing else.

#include "RunBenchmarks.h"
#include "data/TableColumns.h"
#include "output/BranchDataFile.h"
#include "output/OutputXml.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/XmlTree.h"
#include "platform/ZipArchive.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zorv;

namespace {

constexpr qlonglong Head = 1001;
constexpr int Branches = 1000;
const QDateTime Now(QDate(2019, 3, 5), QTime(14, 7, 9));

void fillRequisites(data::Connection& db, qlonglong id)
{
    db.exec(QStringLiteral(
                "UPDATE T_INSTITUTION SET NAME = ?, NAME_FULL = ?, POST = ?, Leader_Fio = ?, Leader_Tel = ?, "
                "Responsible_Position = ?, Responsible_Fio = ?, Responsible_Tel = ?, Bookkeeper_Fio = ?, "
                "Data = '2019-02-01', Website = ?, Email = ?, OKFS = 13, OKOPF = 75203, OKOGU = 2300223, VID_OU = 1, "
                "KAT_OU = 1, STATUS_OU = 1, TYPE_OU = 1, OKIN = 1, OKATO = '17701000', ORG_TYPE = 'СПО' WHERE ID = ?"),
            {QStringLiteral("Филиал ГБПОУ ВО «Владимирский технологический колледж» в г. Муроме"),
             QStringLiteral("Филиал государственного бюджетного профессионального образовательного учреждения "
                            "Владимирской области «Владимирский технологический колледж» в г. Муроме"),
             QStringLiteral("602267, Владимирская обл., г. Муром, ул. Льва Толстого, д. 2, корп. 1"),
             QStringLiteral("Смирнова Ирина Николаевна"), QStringLiteral("8 (49234) 3-15-05, доб. 101"),
             QStringLiteral("Заместитель директора по учебно-производственной работе"),
             QStringLiteral("Петрова Ольга Викторовна"), QStringLiteral("8 (49234) 3-15-06"),
             QStringLiteral("Кузнецова Татьяна Ивановна"), QStringLiteral("http://vtk-murom.vladimir.example"),
             QStringLiteral("priem@vtk-murom.vladimir.example"), id});
}

struct Shape
{
    qsizetype nodes = 0;
    qsizetype textChars = 0;
    int depth = 0;
};

// Counted by a reader of its own, without the bounds, so that files beyond them are measured too.
Shape shapeOf(const QByteArray& document)
{
    Shape shape;
    QXmlStreamReader reader(document);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            shape.depth = qMax(shape.depth, ++depth);
            shape.nodes += 1 + reader.attributes().size();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                shape.textChars += attribute.value().size();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            shape.textChars += reader.text().size();
            break;
        default:
            break;
        }
    }
    return shape;
}

struct RealFiles
{
    test::ProgramFolder folder;
    QByteArray organisationList;
    QByteArray branchFile;
    QByteArray outputFile;

    RealFiles()
    {
        const auto db = folder.open();
        test::insertFilledOrganisation(*db, Head, Head, 50);
        fillRequisites(*db, Head);
        db->execScript(QStringLiteral("BEGIN"));
        // The branches are copies of the head organisation, values and all.
        db->execScript(QStringLiteral("CREATE TEMP TABLE i AS SELECT * FROM T_INSTITUTION WHERE ID = 1001; "
                                      "CREATE TEMP TABLE d AS SELECT * FROM T_DATA WHERE ID = 1001"));
        for (qlonglong id = Head + 1; id <= Head + Branches; ++id) {
            db->exec(QStringLiteral("UPDATE i SET ID = ?"), {id});
            db->exec(QStringLiteral("UPDATE d SET ID = ?"), {id});
            db->execScript(
                QStringLiteral("INSERT INTO T_INSTITUTION SELECT * FROM i; INSERT INTO T_DATA SELECT * FROM d"));
        }
        db->execScript(QStringLiteral("COMMIT"));

        const data::TableColumns columns = data::TableColumns::read(*db, QStringLiteral("T_INSTITUTION"));
        QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListInstitution>\n");
        data::Statement rows = db->prepare(QStringLiteral("SELECT * FROM T_INSTITUTION ORDER BY ID"));
        while (rows.next()) {
            list += QStringLiteral("  <Institution>\n");
            for (const data::TableColumns::Column& column : columns.columns())
                list += QStringLiteral("    <%1>%2</%1>\n")
                            .arg(column.name, rows.value(column.name).toString().toHtmlEscaped());
            list += QStringLiteral("  </Institution>\n");
        }
        organisationList = (list + QStringLiteral("</ListInstitution>\n")).toUtf8();
        branchFile = output::branchDocument(*db, Head + 1, Now);
        outputFile = output::outputDocument(*db, output::outputFileName(*db, Head, Now.date()), Head, false, Now);
    }
};

RealFiles& realFiles()
{
    static RealFiles files;
    return files;
}

void setShape(benchmark::State& state, const QByteArray& document)
{
    const Shape shape = shapeOf(document);
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["nodes"] = static_cast<double>(shape.nodes);
    state.counters["text_chars"] = static_cast<double>(shape.textChars);
    state.counters["depth"] = shape.depth;
}

void readRealFile(benchmark::State& state, const QByteArray& document)
{
    for (auto _ : state) {
        try {
            platform::parseXmlDocument(document);
        } catch (const platform::Error& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    setShape(state, document);
}

void BM_OrganisationList(benchmark::State& state)
{
    readRealFile(state, realFiles().organisationList);
}
BENCHMARK(BM_OrganisationList)->Unit(benchmark::kMillisecond);
void BM_BranchDataFile(benchmark::State& state)
{
    readRealFile(state, realFiles().branchFile);
}
BENCHMARK(BM_BranchDataFile)->Unit(benchmark::kMillisecond);

// Never read by the program (it goes to the collection server): written, and measured for scale only.
void BM_OutputFileOfAThousandBranches(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(shapeOf(realFiles().outputFile));
    setShape(state, realFiles().outputFile);
}
BENCHMARK(BM_OutputFileOfAThousandBranches)->Unit(benchmark::kMillisecond);

// The resident memory of this process now, in bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    return statm.readAll().split(' ').value(1).toDouble() * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Runs refuse in a child process and returns how far the child's resident memory grew above what it had from
// this process, in MB, or a negative number when the child did not end with a refusal.
double peakMegabytesOfRefusal(const std::function<void()>& refuse)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const double start = residentBytes();
        try {
            refuse();
        } catch (const platform::Error&) {
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            const double grown = (static_cast<double>(usage.ru_maxrss) * 1024 - start) / (1024 * 1024);
            ::_exit(::write(channel[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
        }
        ::_exit(1);
    }
    ::close(channel[1]);
    double grown = -1;
    if (::read(channel[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return grown;
}

void refuse(benchmark::State& state, const std::function<void()>& read)
{
    for (auto _ : state) {
        try {
            read();
            state.SkipWithError("read, not refused");
            return;
        } catch (const platform::Error&) {
        }
    }
    state.counters["peak_mb"] = peakMegabytesOfRefusal(read);
}

void refuseDocument(benchmark::State& state, const QByteArray& document)
{
    refuse(state, [&] { output::readBranchDocument(document); });
    state.counters["bytes"] = static_cast<double>(document.size());
}

void BM_RefuseNesting(benchmark::State& state)
{
    refuseDocument(state,
                   "<Report>" + QByteArray("<a>").repeated(50'000) + QByteArray("</a>").repeated(50'000) + "</Report>");
}
BENCHMARK(BM_RefuseNesting)->Unit(benchmark::kMillisecond);

void BM_RefuseElements(benchmark::State& state)
{
    refuseDocument(state, "<Report>" + QByteArray("<a/>").repeated(600'000) + "</Report>");
}
BENCHMARK(BM_RefuseElements)->Unit(benchmark::kMillisecond);

void BM_RefuseText(benchmark::State& state)
{
    refuseDocument(state, "<Report>" + QByteArray(16 * 1024 * 1024 - 17, 'x') + "</Report>");
}
BENCHMARK(BM_RefuseText)->Unit(benchmark::kMillisecond);

void BM_RefuseAttributes(benchmark::State& state)
{
    QByteArray tag = "<Report";
    for (int i = 0; i < 1'000'000; ++i)
        tag += " a" + QByteArray::number(i) + "=\"\"";
    refuseDocument(state, tag.left(16 * 1024 * 1024 - 2) + "/>");
}
BENCHMARK(BM_RefuseAttributes)->Unit(benchmark::kMillisecond);

// 15 million empty elements, 60 MB, packed into an archive of about 60 KB.
void BM_RefuseElementArchive(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString archive = QDir(dir.path()).filePath(QStringLiteral("DBZORVf.zip"));
    const QString password = platform::Settings(realFiles().folder.path()).archivePassword();
    if (!QFile::exists(archive))
        zip::writeEntry(archive, QStringLiteral("DBZORVf.xml"),
                        "<Report>" + QByteArray("<a/>").repeated(15'000'000) + "</Report>", password);
    refuse(state, [&] { output::readBranchFile(archive, password); });
    state.counters["archive_bytes"] = static_cast<double>(QFileInfo(archive).size());
}
BENCHMARK(BM_RefuseElementArchive)->Unit(benchmark::kMillisecond);

// The largest document within every bound, read: the memory a file may take and still be accepted.
void BM_ReadLargestAcceptedDocument(benchmark::State& state)
{
    const QByteArray document = "<Report>" + QByteArray("<a/>").repeated(platform::xmlLimits::MaxNodes - 2) + "<b>" +
                                QByteArray(platform::xmlLimits::MaxTextChars, 'x') + "</b></Report>";
    for (auto _ : state)
        platform::parseXmlDocument(document);
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["peak_mb"] = peakMegabytesOfRefusal([&] {
        platform::parseXmlDocument(document);
        throw platform::Error(QStringLiteral("read"));
    });
}
BENCHMARK(BM_ReadLargestAcceptedDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return zorv::bench::runBenchmarks(argc, argv);
}
