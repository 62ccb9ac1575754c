#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorv::platform {
class WholeFile;
}

namespace zorv::zip {

// Zip archives as the program exchanges them: every entry carries a bare file name, no folder. With a
// password, entries are written with the traditional PKWARE encryption that every zip tool can open.
//
// Writing makes a new archive of the one entry, whatever archive of that name was there before, so a file
// handed on holds only what the program wrote; it takes the archive's place only once it is complete
// (platform/WholeFile.h).
//
// Extracting writes every file under the bare name of its entry directly into the target folder,
// replacing a file of that name; a file appears only once it is complete (platform/WholeFile.h). Folder entries
// ("dir/") carry no data and are passed over. An archive with an entry name that does not reduce to a plain file name
// ("..", ".", an empty name, a drive letter, control characters) is refused as damaged before anything is
// written, so no archive can place a file outside the target folder.
//
// Every failure throws platform::Error with a text for the user: archive missing, damaged, wrong password,
// folder not writable. A failure to read an archive throws ArchiveError, which also says what kind it is.

class ArchiveError : public platform::Error
{
public:
    enum class Kind { Missing, Damaged, WrongPassword, Empty, TooLarge };

    ArchiveError(Kind kind, const QString& message)
        : platform::Error(message)
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

void writeEntry(const QString& archivePath, const QString& entryName, const QByteArray& content,
                const QString& password = {});
// writeEntry in its two steps: the bytes of the new archive, built in memory (on any thread: nothing is shared
// but the content, which is only read; archivePath names the archive in messages), then written whole.
QByteArray archiveOfEntry(const QString& archivePath, const QString& entryName, const QByteArray& content,
                          const QString& password = {});
void writeArchiveBytes(const QString& archivePath, const QByteArray& bytes);
// The entry is named after the file.
void writeFile(const QString& archivePath, const QString& filePath, const QString& password = {});

// Returns the paths of the files written, in the order of the archive.
QStringList extractAll(const QString& archivePath, const QString& folder, const QString& password = {});
// Extracts the entry whose bare name equals entryName, letter case ignored, and writes it under entryName
// as the caller spells it; returns the path written.
QString extractEntry(const QString& archivePath, const QString& entryName, const QString& folder,
                     const QString& password = {});

// Writes the content of the entry whose bare name equals entryName, letter case ignored, into a whole file
// that the caller commits or drops.
void extractEntryInto(const QString& archivePath, const QString& entryName, platform::WholeFile& file,
                      const QString& password = {});

// The bare names of the archive's file entries, in the order of the archive.
QStringList entryNames(const QString& archivePath);
// The first file entry of the archive, by its bare name.
QString firstEntryName(const QString& archivePath);
// Writes the content of the first file entry to filePath; returns the entry's bare name.
QString extractFirstEntry(const QString& archivePath, const QString& filePath, const QString& password = {});

struct Entry
{
    QString name;
    QByteArray content;
};
// The first file entry read into memory, for documents. Decompression stops and the archive is refused as
// soon as the entry grows beyond maxBytes, whatever size its header claims.
Entry readFirstEntry(const QString& archivePath, const QString& password, qint64 maxBytes);

} // namespace zorv::zip
