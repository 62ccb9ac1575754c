// The user's copy of an installed program folder: made on first start, refreshed by a newer installed
// program without touching the clerk's database and settings.

#include "platform/UserProgramFolder.h"
#include "platform/Error.h"
#include "platform/ProgramVersion.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>

using namespace zorv;
using namespace zorv::platform;
using zorv::test::readFile;
using zorv::test::writeBytes;

namespace {

// An executable as far as the version check reads it: the build's version record and nothing else.
QByteArray executableOfVersion(const QByteArray& version)
{
    QByteArray record("\x01ZORV-FILE-");
    record += "VERSION\x02";
    return "ELF..." + record + version + '\0';
}

// Every file under `folder`, relative to it.
QStringList filesUnder(const QString& folder)
{
    // Hidden files are asked for explicitly, since the iterator would otherwise pass over them and
    // a leftover could go unseen. The list is sorted because the iterator promises no order.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Holds two folders under one temporary root: one plays the installed program, the other the
// user's copy. SetUp fills only the installed one, so the first prepareUserFolder of a test is a
// first start; tests then change either side with writeShipped or writeOwn and call it again.
class UserProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with paths under
        // a root that was not made.
        ASSERT_TRUE(root.isValid());
        writeShipped(QStringLiteral("zorv"), executableOfVersion("10.3.20.1"));
        writeShipped(QStringLiteral("DBZORV.mdb"), "shipped database");
        writeShipped(QStringLiteral("zorv.ini"), "[Database]\n");
        writeShipped(QStringLiteral("REPORT_ZORV.fr3"), "shipped template");
        writeShipped(QStringLiteral("ZORVHELP/index.html"), "shipped help");
        // This file is what makes the folder count as installed; it must not reach the user's
        // copy.
        writeShipped(InstalledFolderMarker, "installed");
        // The shipped database is made read-only, so that a copy which merely kept the source's
        // permissions would be caught by the first-start test.
        QFile::setPermissions(installed + QStringLiteral("/DBZORV.mdb"), QFile::ReadOwner | QFile::ReadOther);
    }

    void writeShipped(const QString& name, const QByteArray& bytes) { writeBytes(installed + u'/' + name, bytes); }
    void writeOwn(const QString& name, const QByteArray& bytes) { writeBytes(user + u'/' + name, bytes); }
    QByteArray own(const QString& name) const { return readFile(user + u'/' + name); }

    // Must stay declared before the two paths: members are initialised in order of declaration,
    // and both paths are built from root.
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("usr/lib/zorv"));
    const QString user = root.filePath(QStringLiteral("home/.local/share/zorv"));
};

// The copy holds the five shipped files other than the marker, plus the copy record that
// prepareUserFolder adds, which makes the six files other tests count.
TEST_F(UserProgramFolderTest, FirstStartCopiesTheInstalledFolderWithoutItsMarkerAndMakesItWritable)
{
    EXPECT_TRUE(isInstalledFolder(installed));
    prepareUserFolder(installed, user);

    EXPECT_EQ(filesUnder(user),
              QStringList({CopyRecordName, QStringLiteral("DBZORV.mdb"), QStringLiteral("REPORT_ZORV.fr3"),
                           QStringLiteral("ZORVHELP/index.html"), QStringLiteral("zorv"), QStringLiteral("zorv.ini")}));
    // With the marker copied along, the user's folder would itself pass for an installed one.
    EXPECT_FALSE(isInstalledFolder(user));
    EXPECT_EQ(own(QStringLiteral("ZORVHELP/index.html")), "shipped help");
    EXPECT_TRUE(QFile::permissions(user + QStringLiteral("/DBZORV.mdb")) & QFile::WriteOwner);
    EXPECT_EQ(fileVersionOf(user + QStringLiteral("/zorv")), QStringLiteral("10.3.20.1"));
}

// Both sides have the same version here, so a file that exists is left alone even when its content
// differs from the shipped one, and only the deleted help page is copied again.
TEST_F(UserProgramFolderTest, LaterStartsKeepTheUsersFilesAndBringBackMissingOnes)
{
    prepareUserFolder(installed, user);
    writeOwn(QStringLiteral("DBZORV.mdb"), "the clerk's figures");
    writeOwn(QStringLiteral("REPORT_ZORV.fr3"), "template of an installed update");
    QFile::remove(user + QStringLiteral("/ZORVHELP/index.html"));

    prepareUserFolder(installed, user);

    EXPECT_EQ(own(QStringLiteral("DBZORV.mdb")), "the clerk's figures");
    EXPECT_EQ(own(QStringLiteral("REPORT_ZORV.fr3")), "template of an installed update");
    EXPECT_EQ(own(QStringLiteral("ZORVHELP/index.html")), "shipped help");
}

TEST_F(UserProgramFolderTest, NewerInstalledProgramReplacesProgramFilesButNotTheClerksData)
{
    prepareUserFolder(installed, user);
    writeOwn(QStringLiteral("DBZORV.mdb"), "the clerk's figures");
    writeOwn(QStringLiteral("zorv.ini"), "[Update]\nServer=http://collection\n");
    writeShipped(QStringLiteral("zorv"), executableOfVersion("10.3.21.0"));
    writeShipped(QStringLiteral("REPORT_ZORV.fr3"), "newer template");

    prepareUserFolder(installed, user);

    EXPECT_EQ(fileVersionOf(user + QStringLiteral("/zorv")), QStringLiteral("10.3.21.0"));
    EXPECT_EQ(own(QStringLiteral("REPORT_ZORV.fr3")), "newer template");
    EXPECT_EQ(own(QStringLiteral("DBZORV.mdb")), "the clerk's figures");
    EXPECT_EQ(own(QStringLiteral("zorv.ini")), "[Update]\nServer=http://collection\n");
    // Still the six files of a first start: the refresh leaves no temporary or backup file behind.
    EXPECT_EQ(filesUnder(user).size(), 6);

    // An older installed program (the updater brought a newer one) changes nothing.
    writeShipped(QStringLiteral("zorv"), executableOfVersion("10.3.20.1"));
    prepareUserFolder(installed, user);
    EXPECT_EQ(fileVersionOf(user + QStringLiteral("/zorv")), QStringLiteral("10.3.21.0"));
}

// Killed after the new program was in place, before the rest: the next start brings the rest.
TEST_F(UserProgramFolderTest, AnInterruptedRefreshIsFinishedByTheNextStart)
{
    prepareUserFolder(installed, user);
    writeShipped(QStringLiteral("zorv"), executableOfVersion("10.3.21.0"));
    writeShipped(QStringLiteral("REPORT_ZORV.fr3"), "newer template");
    writeOwn(QStringLiteral("zorv"), executableOfVersion("10.3.21.0")); // what the interrupted refresh did

    prepareUserFolder(installed, user);
    EXPECT_EQ(own(QStringLiteral("REPORT_ZORV.fr3")), "newer template");
    // The record holds the bare version, without a line end, and by now names the version whose
    // files have all been brought over.
    EXPECT_EQ(own(CopyRecordName), "10.3.21.0");
}

// Folders and the program end up as 0700 and the other files as 0600, whatever the installed files
// allow to others.
TEST_F(UserProgramFolderTest, TheCopyIsReadableByItsOwnerAlone)
{
    // Gives the installed program mode 0505, so the copy must both drop the rights of others and
    // gain the owner's write right.
    QFile::setPermissions(installed + QStringLiteral("/zorv"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    prepareUserFolder(installed, user);
    const auto mode = [](const QString& path) {
        // The word struct is needed because a function named stat exists too. The status starts
        // zeroed, so a failed call gives mode 0, which matches neither expected mode.
        struct stat status
        {
        };
        ::stat(QFile::encodeName(path).constData(), &status);
        // Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file
        // type, which would spoil the comparison.
        return status.st_mode & 07777;
    };
    EXPECT_EQ(mode(user), 0700u);
    EXPECT_EQ(mode(user + QStringLiteral("/ZORVHELP")), 0700u);
    EXPECT_EQ(mode(user + QStringLiteral("/zorv")), 0700u);
    for (const QString& file : {QStringLiteral("DBZORV.mdb"), QStringLiteral("zorv.ini"),
                                QStringLiteral("ZORVHELP/index.html"), CopyRecordName})
        EXPECT_EQ(mode(user + u'/' + file), 0600u) << file.toStdString();
}

// Two first starts of one user at once: both find a whole copy, none fails.
TEST_F(UserProgramFolderTest, TwoFirstStartsAtOnceBothSucceed)
{
    // A race may not show in one attempt, so it is repeated; each round takes a new folder, since
    // a second run on the same one would no longer be a first start.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const QString folder = root.filePath(QStringLiteral("round%1/zorv").arg(round));
        // Atomic because both threads may count a failure at the same moment.
        std::atomic<int> failures{0};
        const auto start = [&] {
            // The Error has to be caught inside the thread: an exception that leaves a thread's
            // function ends the whole process.
            try {
                prepareUserFolder(installed, folder);
            } catch (const Error&) {
                ++failures;
            }
        };
        std::thread first(start);
        std::thread second(start);
        first.join();
        second.join();
        // Read only after both joins, when neither thread can still change the counter or the
        // folder.
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(filesUnder(folder).size(), 6);
    }
}

// A relative XDG_DATA_HOME gives way to .local/share under the home folder; an absolute one is
// used, with zorv appended.
TEST(UserProgramFolder, ARelativeDataHomeIsIgnored)
{
    // The environment belongs to the whole process, so the former value is kept and put back for
    // the tests that follow.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(userProgramFolder(), QDir::homePath() + QStringLiteral("/.local/share/zorv"));
    qputenv("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(userProgramFolder(), QStringLiteral("/srv/data/zorv"));
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed rather than set to nothing. The checks above do not stop the test on failure, so
    // this is reached either way.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

// Linux adds " (deleted)" to the path of a running executable whose file was removed or replaced;
// the folder must come out the same with that suffix.
TEST(UserProgramFolder, TheProgramFolderIsTheExecutablesEvenWhenItWasReplaced)
{
    EXPECT_EQ(programFolderOf(QStringLiteral("/home/clerk/.local/share/zorv/zorvctl")),
              QStringLiteral("/home/clerk/.local/share/zorv"));
    EXPECT_EQ(programFolderOf(QStringLiteral("/home/clerk/.local/share/zorv/zorvctl (deleted)")),
              QStringLiteral("/home/clerk/.local/share/zorv"));
    // An empty path or a bare name holds no folder, and the answer is then empty rather than the
    // current directory.
    EXPECT_EQ(programFolderOf(QString()), QString());
    EXPECT_EQ(programFolderOf(QStringLiteral("zorvctl")), QString());
    EXPECT_TRUE(QDir::isAbsolutePath(ownProgramFolder()));
}

// A regular file stands where the parent folder should be, so the folder cannot be made even by
// root, whom permissions alone would not stop. The message must name the folder that was asked
// for.
TEST_F(UserProgramFolderTest, FolderThatCannotBeMadeIsReported)
{
    writeBytes(root.filePath(QStringLiteral("a-file")), "not a folder");
    try {
        prepareUserFolder(installed, root.filePath(QStringLiteral("a-file/zorv")));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("a-file/zorv"))) << error.message().toStdString();
    }
}

} // namespace
