#pragma once

#include "data/ValueRowRules.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zorv::output {

// What a check of a data file needs from the database: the shipped dictionaries, never anyone's figures.
struct CheckDictionaries
{
    data::BuildingKinds buildingKinds; // T_DIC_Building: ID_DIC → name
    QSet<int> sections;                // the sections of the form (ID_SECTION above 0)

    static CheckDictionaries read(data::Connection& db);
};

// One thing wrong with a data file: the organisation it concerns (its ID, empty for the file as a whole),
// what is wrong and where in the file or the form.
struct FileFinding
{
    QString organisation;
    QString what;
    QString where;
};

struct FileCheck
{
    enum class Verdict {
        Sound,      // nothing found
        Findings,   // read, with findings
        Unreadable, // the archive cannot be opened or the document is not well-formed
    };
    enum class Kind { Unknown, OutputFile, BranchFile };

    QString path;
    Verdict verdict = Verdict::Sound;
    Kind kind = Kind::Unknown;
    QList<FileFinding> findings;
    QString error;         // why the file cannot be read
    int organisations = 0; // the organisations the file carries
};

// Checks an output file or a branch data file against what the program writes, on the file's own figures:
// the archive opens with the archive password and its document is well-formed; the document has the structure
// of the writers, the form's template code and version, the form's sections and known building kinds; each
// organisation's figures pass the control formulas; and in an output file each hash equals the one recomputed
// from the figures. Reads nothing from the database beyond the dictionaries it is given.
FileCheck checkDataFile(const QString& path, const QString& archivePassword, const CheckDictionaries& dictionaries);
FileCheck checkDataDocument(const QByteArray& document, const CheckDictionaries& dictionaries);

// Checks the files side by side on every processor core; the checks in the order of the paths.
QList<FileCheck> checkDataFiles(const QStringList& paths, const QString& archivePassword,
                                const CheckDictionaries& dictionaries);

// The verdict in a sentence, as a window shows it, with the first findings on the lines after it.
QString verdictText(const FileCheck& check);
// The verdict of the check of the file at path, the dictionaries read from db.
QString checkedFileVerdict(const QString& path, const QString& archivePassword, data::Connection& db);

} // namespace zorv::output
