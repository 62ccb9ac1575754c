/*
 * Pins down which commands and pages are open for each kind of organisation, and which
 * organisation is selected at start and after a command. The first test builds organisations in
 * memory and compares the flags and text that workingAccess gives. The second writes and reads
 * Temp.txt in a temporary program folder, then passes IDs to the functions that turn them into a
 * list index. Its steps share that one file, so each starts from what the step before it left
 * there.
 */
#include "app/WorkingState.h"
#include "support/ProgramFolder.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zorv;
using namespace zorv::app;

TEST(WorkingState, AccessFollowsTheCurrentOrganisation)
{
    const Organisation head{10, 10, QStringLiteral("Колледж"), 0, QStringLiteral("СПО")};
    const Organisation university{20, 20, QStringLiteral("Университет"), 0, QStringLiteral("ВПО")};
    const Organisation branch{11, 10, QStringLiteral("Филиал"), 1, QStringLiteral("ВПО")};
    // Has a 0 where branch has 10, and no type text. The expected access is still that of branch,
    // so neither value may decide the result.
    const Organisation ownBranch{999000, 0, QStringLiteral("Филиал"), 1, {}};

    const WorkingAccess forHead = workingAccess(head);
    EXPECT_TRUE(forHead.pagesEnabled);
    EXPECT_TRUE(forHead.information.isEmpty());
    EXPECT_FALSE(forHead.makeBranchDataFile);
    EXPECT_TRUE(forHead.loadBranchData);
    EXPECT_TRUE(forHead.outputFileMenu);

    const WorkingAccess forUniversity = workingAccess(university);
    EXPECT_FALSE(forUniversity.pagesEnabled);
    // The whole text is compared, so a changed space or quotation mark fails here too.
    EXPECT_EQ(forUniversity.information,
              QStringLiteral("Запрещено заполнение отчета по форме № ЗОРВ для головной образовательной организации "
                             "высшего образования. Отчет заполнить можно только по филиалу(-ам), для которого(-ых) "
                             "реализация образовательных программ СПО является основным видом образовательной "
                             "деятельности. См.Указания по заполнению. Выберите из списка \"Выбрать ОО\" филиал."));
    EXPECT_TRUE(forUniversity.loadBranchData);

    // A branch (also one marked "ВПО", and the own branch of a branch installation) may be filled.
    for (const Organisation& b : {branch, ownBranch}) {
        const WorkingAccess forBranch = workingAccess(b);
        EXPECT_TRUE(forBranch.pagesEnabled);
        EXPECT_TRUE(forBranch.information.isEmpty());
        EXPECT_TRUE(forBranch.makeBranchDataFile);
        EXPECT_FALSE(forBranch.loadBranchData);
        EXPECT_FALSE(forBranch.outputFileMenu);
    }
    for (const Organisation& any : {head, university, branch})
        EXPECT_TRUE(workingAccess(any).organisationCommands);

    // The overview of a head organisation's branches needs branches of its own.
    const QList<Organisation> list{head, branch, university, ownBranch};
    // The second number of branch is 10, the ID of head, which gives head its overview. No other
    // entry carries 20, so university gets none.
    EXPECT_TRUE(workingAccess(head, list).headOverview);
    for (const Organisation& other : {university, branch, ownBranch})
        EXPECT_FALSE(workingAccess(other, list).headOverview) << other.id;
    // Without a list there are no branches to find, so even a head organisation gets no overview.
    EXPECT_FALSE(workingAccess(head).headOverview);

    // Without an organisation nothing that works for one is offered.
    const WorkingAccess none = noOrganisationAccess();
    EXPECT_FALSE(none.pagesEnabled);
    EXPECT_FALSE(none.organisationCommands || none.makeBranchDataFile || none.loadBranchData || none.outputFileMenu ||
                 none.headOverview);
}

TEST(WorkingState, RememberedOrganisation)
{
    test::ProgramFolder folder;
    EXPECT_FALSE(data::rememberedOrganisation(folder.path()));
    data::rememberOrganisation(folder.path(), 1003);
    EXPECT_EQ(test::readFile(folder.file(QStringLiteral("Temp.txt"))), QByteArray("1003"));
    EXPECT_EQ(data::rememberedOrganisation(folder.path()), 1003);
    // A shorter number over a longer one: if the old bytes stayed, the file would read "7003".
    data::rememberOrganisation(folder.path(), 7);
    EXPECT_EQ(test::readFile(folder.file(QStringLiteral("Temp.txt"))), QByteArray("7"));
    // A file that already names the organisation is left as it is; any other content is replaced.
    const auto fileNumber = [&] {
        // The keyword struct is needed because stat is also the name of the function called below.
        struct stat status
        {
        };
        return ::stat(QFile::encodeName(folder.file(QStringLiteral("Temp.txt"))).constData(), &status) == 0
                   ? status.st_ino
                   : ino_t(0);
    };
    // A file renamed over Temp.txt would have another inode number, which a comparison of the
    // content could not show.
    const ino_t written = fileNumber();
    data::rememberOrganisation(folder.path(), 7);
    EXPECT_EQ(fileNumber(), written);
    // Near misses of "7": a trailing newline, a longer number with the same first digit, no
    // content, another ID. The match must be on the exact bytes, not on a parsed number or a
    // prefix.
    for (const QByteArray& held : {QByteArray("7\n"), QByteArray("70"), QByteArray(""), QByteArray("1003")}) {
        test::writeBytes(folder.file(QStringLiteral("Temp.txt")), held);
        data::rememberOrganisation(folder.path(), 7);
        EXPECT_EQ(test::readFile(folder.file(QStringLiteral("Temp.txt"))), QByteArray("7")) << held.toStdString();
    }
    // A full disk is told in the clerk's words, and the file named before stays whole.
    const test::SmallDiskRun full = test::runOnSmallDisk(64 * 1024, [](const QString& disk) {
        data::rememberOrganisation(disk, 1003);
        QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
        // Fills the disk in 4 KiB blocks until one fails. The flush matters: QFile buffers writes,
        // so write alone can succeed with no space left.
        if (filler.open(QIODevice::WriteOnly))
            while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
            }
        data::rememberOrganisation(disk, 7);
    });
    // Where the small disk could not be mounted, there is no result to check.
    if (full.mounted) {
        EXPECT_TRUE(full.error.endsWith(QStringLiteral("Temp.txt: на диске нет свободного места")))
            << full.error.toStdString();
        // Two names and no third: the failed write leaves no temporary file.
        EXPECT_EQ(full.files, (QStringList{QStringLiteral("filler"), QStringLiteral("Temp.txt")}));
    }

    // The IDs 5, 1 and 7 stand at 0, 1 and 2, out of order, so an ID taken for an index shows up.
    const QList<Organisation> list{{5, 5, {}, 0, {}}, {1, 5, {}, 1, {}}, {7, 5, {}, 1, {}}};
    EXPECT_EQ(data::initialOrganisationIndex(list, 7), 2);
    EXPECT_EQ(data::initialOrganisationIndex(list, std::nullopt), 1); // no file: the organisation with ID 1
    EXPECT_EQ(data::initialOrganisationIndex(list, 42), 0);           // gone: the first of the list
    // An empty list has no valid index; a caller must test for -1 before using the result.
    EXPECT_EQ(data::initialOrganisationIndex({}, 42), -1);

    // After a command the chosen organisation stays while it exists.
    EXPECT_EQ(data::reconnectedOrganisationIndex(list, 5, 7), 0);
    // 42 is not in the list, so the remembered 7 decides, and it stands at index 2.
    EXPECT_EQ(data::reconnectedOrganisationIndex(list, 42, 7), 2);
    EXPECT_EQ(data::reconnectedOrganisationIndex(list, std::nullopt, 7), 2);
    EXPECT_EQ(data::reconnectedOrganisationIndex({}, 5, 7), -1);
}
