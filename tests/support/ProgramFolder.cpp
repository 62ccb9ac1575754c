/*
 * Builds a temporary program folder by copying the settings, a database and the report templates
 * into it, and offers the file helpers tests use around it. The constructor does the copying, so a
 * folder is complete before a connection is opened on it. Files added later go through the same
 * copy step and replace a file of the same name.
 */
#include "support/ProgramFolder.h"

#include "TestConfig.h"
#include "data/ReportDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zorv::test {

namespace {

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString() + " to " + to.toStdString());
    // The copy inherits the source's permissions; a read-only source would otherwise leave a
    // database or settings file that tests cannot change.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

ProgramFolder::ProgramFolder(Installation installation)
{
    const QDir bin(QStringLiteral(ZORV_BIN_DIR));
    copyFile(bin.filePath(QStringLiteral("zorv.ini")), file(QStringLiteral("zorv.ini")));
    // Either database lands under the same file name, so opening the folder works alike for both
    // kinds of installation.
    copyFile(installation == Installation::Head ? bin.filePath(data::ReportDatabase::FileName)
                                                : QStringLiteral(ZORV_TEST_BRANCH_DB),
             databasePath());
    // Report templates lie in the program folder too.
    for (const QString& name : bin.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        copyFile(bin.filePath(name), file(name));
}

QString ProgramFolder::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString ProgramFolder::databasePath() const
{
    return file(data::ReportDatabase::FileName);
}

void ProgramFolder::addFixture(const QString& fixture, const QString& name)
{
    copyFile(fixturePath(fixture), file(name));
}

void ProgramFolder::addDemoOrganisationList()
{
    copyFile(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("InfoScriptGenerate.xml")),
             file(QStringLiteral("InfoScriptGenerate.xml")));
}

std::unique_ptr<data::Connection> ProgramFolder::open() const
{
    return data::ReportDatabase::open(path());
}

QString fixturePath(const QString& relative)
{
    return QDir(QStringLiteral(ZORV_TEST_FIXTURES)).filePath(relative);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString integrityOf(const QString& programDir)
{
    return data::ReportDatabase::open(programDir)->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT returns from this function only; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace zorv::test
