#pragma once

#include "data/Connection.h"
#include "platform/StepProgress.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zorv::output {

// The branch data file: this name with ".zip" for the archive and ".xml" for its one document.
inline const QString BranchFileName = QStringLiteral("DBZORVf");

struct OutputFile
{
    QString name;        // without extension; also the document's ReportName
    QString archivePath; // folder, name, ".zip"
};

// The output file of head organisation headId: the requisites, hashes and values of every organisation
// with data (and of the head organisation alone when headWithoutData, the indicator of checkOutputFileReadiness),
// as the document name.xml in the archive name.zip in folder, encrypted with the archive password. An
// existing archive of that name keeps its other entries. `now` dates the name and the document. An empty
// archive password is refused before anything is written (messages::ArchivePasswordMissing). `progress` is told
// the organisations written and, last, the archive.
OutputFile createOutputFile(data::Connection& db, const QString& folder, qlonglong headId, bool headWithoutData,
                            const QString& archivePassword, const QDateTime& now,
                            const platform::StepProgress& progress = {});

// The branch data file of organisation organisationId: DBZORVf.xml in DBZORVf.zip, without hashes.
OutputFile createBranchDataFile(data::Connection& db, const QString& folder, qlonglong organisationId,
                                const QString& archivePassword, const QDateTime& now);

// The parts of the writers, for the benchmark and the tests.
// Form short name, the edition's year part ("za2018"), the head organisation's INN and the date "yyyyMMdd", joined by
// "_".
QString outputFileName(data::Connection& db, qlonglong headId, const QDate& today);

// createOutputFile in two steps, so that the archive can be made away from the database: the file's name and
// document, read from the database; then the archive of the document, its bytes made on any thread
// (archiveOfOutput), and written whole into the folder (writeOutputArchive).
struct OutputDocument
{
    QString name;
    QByteArray document;
};
OutputDocument prepareOutputDocument(data::Connection& db, qlonglong headId, bool headWithoutData,
                                     const QString& archivePassword, const QDateTime& now,
                                     const platform::StepProgress& progress = {});
QByteArray archiveOfOutput(const QString& folder, const OutputDocument& prepared, const QString& archivePassword);
OutputFile writeOutputArchive(const QString& folder, const QString& name, const QByteArray& archive);
// `progress` is told each organisation read, hashed and its data written, then each institution written.
QByteArray outputDocument(data::Connection& db, const QString& name, qlonglong headId, bool headWithoutData,
                          const QDateTime& now, const platform::StepProgress& progress = {});
QByteArray branchDocument(data::Connection& db, qlonglong organisationId, const QDateTime& now);

} // namespace zorv::output
