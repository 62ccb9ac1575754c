/*
 * Checks how the program decides what to open first, from the bare rule in decideStartupStep to
 * whole starts with runStartup on a program folder. A start opens the database, loads the
 * organisation list if the rule asks for it, and reports the window to open, the number of
 * organisations loaded, any failure and the connection for the main window. The tests then read
 * T_INSTITUTION over a connection of their own to see what was really stored. Some start twice in
 * one folder, because the second decision depends on the rows the first start left.
 */
#include "app/Startup.h"
#include "app/OrganisationList.h"
#include "data/ReportDatabase.h"
#include "platform/QtTranslations.h"
#include "support/ProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;
using zorv::test::ProgramFolder;

namespace {

const QString ListFile = OrganisationListFileName;

// Counts over a fresh connection and not the one in a StartupResult, so it also works after a
// start that handed none over.
int organisations(const ProgramFolder& folder)
{
    return folder.open()->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt();
}

// Puts a row in directly, without the add-branch window or a list file. A single row is enough to
// change the decision of the next start.
void addOrganisation(const ProgramFolder& folder)
{
    folder.open()->exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (999000, 0, 'Филиал')"));
}

} // namespace

// The kind of installation matters only while there are no organisations: kind 0 with 3
// organisations opens the main window, but with 0 it loads the list. Of the kinds tried with an
// empty table, only 1 leads to the add-branch window; 0, 2 and a missing value all load the list.
TEST(Startup, DecisionsByInstallationKindAndOrganisations)
{
    const struct
    {
        // A QVariant, so that a missing value can be told apart from the number 0.
        QVariant kind;
        qint64 organisations;
        StartupStep step;
    } cases[] = {
        {1, 1, StartupStep::OpenMainWindow},
        {1, 0, StartupStep::OpenAddBranch},
        {0, 3, StartupStep::OpenMainWindow},
        {0, 0, StartupStep::LoadOrganisationList},
        {2, 0, StartupStep::LoadOrganisationList},
        {QVariant(), 0, StartupStep::LoadOrganisationList}, // an empty T_TYPE_DB is a head installation
    };
    for (const auto& c : cases)
        EXPECT_EQ(decideStartupStep(c.kind, c.organisations), c.step)
            << c.kind.toString().toStdString() << "/" << c.organisations;
}

TEST(Startup, HeadInstallationLoadsTheDemoListOnce)
{
    ProgramFolder folder;
    folder.addDemoOrganisationList();
    StartupResult result = runStartup(folder.path());
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.window, FirstWindow::MainWindow);
    EXPECT_EQ(result.organisationsLoaded, 4);
    {
        // The block ends the statement and this connection before the next start, so neither can
        // hold the lock file that the end of the test expects to be gone.
        auto db = folder.open();
        data::Statement list =
            db->prepare(QStringLiteral("SELECT ID, PARENT_ID, INN, Data, OKIN FROM T_INSTITUTION ORDER BY rowid"));
        QStringList ids;
        while (list.next()) {
            // A head organisation is its own parent, hence 1001/1001; the three branches carry
            // 1001 as their parent.
            ids << list.value(0).toString() + QLatin1Char('/') + list.value(1).toString();
            // The INN of a legal entity has ten digits, so a cut or empty value shows here.
            EXPECT_EQ(list.value(2).toString().size(), 10);
            EXPECT_TRUE(list.value(3).toString().startsWith(QStringLiteral("20")));
        }
        EXPECT_EQ(ids, (QStringList{QStringLiteral("1001/1001"), QStringLiteral("1002/1001"),
                                    QStringLiteral("1003/1001"), QStringLiteral("1004/1001")}));
        // Loading the list brings in organisations only; no report values appear with them.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T_DATA")).toInt(), 0);
    }
    // Once organisations exist the file is never read again, even when it is gone.
    QFile::remove(folder.file(ListFile));
    // The call finishes before its result is assigned, so the first start's result, with any
    // connection in it, still exists while the second start runs. The assignment then releases it.
    result = runStartup(folder.path());
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.window, FirstWindow::MainWindow);
    EXPECT_EQ(result.organisationsLoaded, 0);
    // The lock of the database goes with the connection handed to the main window.
    EXPECT_TRUE(result.connection);
    result.connection.reset();
    EXPECT_FALSE(QFile::exists(data::ReportDatabase::lockFilePath(folder.path())));
}

TEST(Startup, BranchInstallationNeverLooksAtTheList)
{
    ProgramFolder folder(ProgramFolder::Installation::Branch);
    // The list is there to be found: had the start read it, the count below would not be 0.
    folder.addDemoOrganisationList();
    StartupResult result = runStartup(folder.path());
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.window, FirstWindow::AddBranch);
    // The add-branch window is not given a connection; only a start that leads to the main window
    // hands one over.
    EXPECT_FALSE(result.connection);
    EXPECT_EQ(organisations(folder), 0);

    addOrganisation(folder);
    result = runStartup(folder.path());
    EXPECT_EQ(result.window, FirstWindow::MainWindow);
    EXPECT_EQ(organisations(folder), 1);
    // The main window takes over the open connection instead of deriving the database key again.
    ASSERT_TRUE(result.connection);
    // Running a query shows that the connection handed over is open and usable, not merely
    // present.
    EXPECT_EQ(result.connection->scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt(), 1);
}

TEST(Startup, MissingListEndsWithItsMessageAndTriesAgainNextTime)
{
    ProgramFolder folder;
    StartupResult result = runStartup(folder.path());
    EXPECT_EQ(result.window, FirstWindow::None);
    EXPECT_FALSE(result.connection);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(*result.failure,
              (platform::Message{QStringLiteral("Ошибка"),
                                 QStringLiteral("Не найден файл со списком образовательных организаций\r\n"
                                                "Обратитесь к разработчикам программного обеспечения."),
                                 platform::MessageIcon::Error}));
    // A file whose name differs only in letter case is found.
    folder.addFixture(QStringLiteral("orglist/three_orgs.xml"), QStringLiteral("infoscriptgenerate.XML"));
    // The same folder as before: the failed start left nothing behind that stops this one from
    // loading the three organisations.
    result = runStartup(folder.path());
    EXPECT_EQ(result.window, FirstWindow::MainWindow);
    EXPECT_EQ(organisations(folder), 3);
}

TEST(Startup, FieldRulesOfTheList)
{
    ProgramFolder folder;
    folder.addFixture(QStringLiteral("orglist/three_orgs.xml"), ListFile);
    // The result is a temporary, so any connection it carries is gone at the end of this
    // statement, before the test opens its own.
    ASSERT_EQ(runStartup(folder.path()).organisationsLoaded, 3);
    auto db = folder.open();
    data::Statement rows = db->prepare(QStringLiteral("SELECT * FROM T_INSTITUTION ORDER BY rowid"));
    QList<QVariantMap> read;
    while (rows.next()) {
        // Rows are copied out by column name, because the statement only steps forward while the
        // checks below compare fields of different rows.
        QVariantMap row;
        for (const QString& name : rows.columnNames())
            row.insert(name, rows.value(name));
        read << row;
    }
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0][QStringLiteral("ID")].toInt(), 1);
    EXPECT_EQ(read[0][QStringLiteral("PARENT_ID")].toInt(), 1);
    EXPECT_EQ(read[1][QStringLiteral("PARENT_ID")].toInt(), 1);
    // An empty element leaves NULL, not an empty text.
    EXPECT_TRUE(read[1][QStringLiteral("OKPO")].isNull());
    // The same column filled from an element with text, which shows that the NULL above comes from
    // the empty element and not from a column that is never written.
    EXPECT_EQ(read[2][QStringLiteral("OKPO")].toString(), QStringLiteral("62673620"));
    // Elements beyond the number of fields of the first organisation are ignored, unknown names included.
    EXPECT_TRUE(read[2][QStringLiteral("Website")].isNull());
    EXPECT_EQ(read[2][QStringLiteral("ORG_TYPE")].toString(), QStringLiteral("СПО"));
}

// Every refusal names the list file and, where one organisation is at fault, the organisation; a list whose links
// between head organisations and branches do not hold is refused too.
TEST(Startup, AFailedLoadLeavesTheTableEmptyWithTheConnectionMessage)
{
    const struct
    {
        const char* fixture;
        // Only the reason; the common beginning with the path of the list file is put in front of
        // it when the texts are compared.
        const char* why;
    } cases[] = {
        {"orglist/bad_column.xml", "организация № 2 в списке (ID 2): в таблице T_INSTITUTION нет поля NOSUCHCOLUMN"},
        {"orglist/bad_value.xml", "организация № 2 в списке «Кимрский филиал» (ID abc): значение «abc» поля ID не "
                                  "является целым числом"},
        {"orglist/nested.xml",
         "организация № 2 в списке «Кимрский филиал» (ID 2): элемент NAME содержит вложенные элементы"},
        {"orglist/broken.xml", "ошибка в XML (строка 12, позиция 0): Неожиданный конец документа."},
        {"orglist/branch_without_head.xml",
         "организация № 2 в списке «Кимрский филиал» (ID 2): головной организации с ID 7 в списке нет"},
        {"orglist/negative_head.xml", "организация № 1 в списке «Тверской колледж сервиса и туризма» (ID -4): у "
                                      "головной организации отрицательный ID"},
    };
    // The reason expected for broken.xml ends with Qt's own XML error text in Russian, so the
    // translations must be installed before the first load.
    platform::installQtRussianTranslations();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        ProgramFolder folder;
        folder.addFixture(QString::fromLatin1(c.fixture), ListFile);
        const StartupResult result = runStartup(folder.path());
        EXPECT_EQ(result.window, FirstWindow::None);
        ASSERT_TRUE(result.failure);
        EXPECT_EQ(result.failure->caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(result.failure->icon, platform::MessageIcon::Warning);
        // The path is filled into the beginning before the reason is appended, so the reason
        // itself is compared as it stands. Both sides become std::string, which gtest prints as
        // text when they differ.
        EXPECT_EQ(result.failure->text.toStdString(),
                  (QStringLiteral("Ошибка подключения к БД - список организаций %1: ").arg(folder.file(ListFile)) +
                   QString::fromUtf8(c.why))
                      .toStdString());
        // In most cases the fault lies in the second organisation, so an empty table means that
        // the sound first one was not kept either.
        EXPECT_EQ(organisations(folder), 0);
    }
}

TEST(Startup, ConnectionFailuresCarryTheEnginesText)
{
    ProgramFolder missing;
    QFile::remove(missing.databasePath());
    StartupResult result = runStartup(missing.path());
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(*result.failure,
              (platform::Message{QStringLiteral("Ошибка"),
                                 QStringLiteral("Ошибка подключения к БД - не удалось открыть файл базы данных "
                                                "%1: файл или папка не найдены")
                                     .arg(missing.databasePath()),
                                 platform::MessageIcon::Warning}));
    // The failed start must not create a database where the file was missing, or the next start
    // would find an empty one instead of reporting the loss.
    EXPECT_FALSE(QFile::exists(missing.databasePath()));

    ProgramFolder wrongPassword;
    QFile ini(wrongPassword.file(QStringLiteral("zorv.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database]\nPassword=wrong\n");
    // Closing writes out the buffered text; without it the start could read an empty file and miss
    // the wrong password.
    ini.close();
    result = runStartup(wrongPassword.path());
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->text,
              QStringLiteral("Ошибка подключения к БД - файл не является базой данных или пароль базы данных неверен"));
}
