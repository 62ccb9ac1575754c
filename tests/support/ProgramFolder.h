#pragma once

#include "data/Connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zorv::test {

// A program folder in a temporary directory holding a fresh copy of the shipped report database, the
// settings and the report templates, so that no test touches the build's own files.
class ProgramFolder
{
public:
    enum class Installation { Head, Branch };

    explicit ProgramFolder(Installation installation = Installation::Head);

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;
    QString databasePath() const;

    // Copies a fixture (tests/fixtures/...) into the folder under the given name.
    void addFixture(const QString& fixture, const QString& name);
    // Copies the shipped demo organisation list into the folder.
    void addDemoOrganisationList();

    std::unique_ptr<data::Connection> open() const;

private:
    QTemporaryDir m_dir;
};

// The IDs the window tests give a head organisation and its branch.
inline constexpr qlonglong TestHead = 1;
inline constexpr qlonglong TestBranch = 2;

QString fixturePath(const QString& relative);
QByteArray readFile(const QString& path);
// The engine's integrity check of the program folder's database: "ok" for a sound one.
QString integrityOf(const QString& programDir);
// Writes bytes as the whole file, making its folder when missing; a failure fails the test.
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace zorv::test
