/*
 * Reads and writes zip archives through libzip. For reading, ReadArchive opens the archive and
 * lists its files under plain names; the public functions pick entries from that list and stream
 * them through read() into a whole file or into memory. For writing, newArchive() builds an
 * archive of one entry in memory, and writeArchiveBytes() then puts its bytes in place as a whole
 * file, so a failure while building leaves an existing archive untouched. What is wrong with an
 * archive being read is mostly told by an ArchiveError with its kind, other failures by
 * platform::Error.
 */
#include "platform/ZipArchive.h"

#include "platform/Error.h"
#include "platform/SystemErrorText.h"
#include "platform/WholeFile.h"

#include <zip.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace zorv::zip {

namespace {

QString nativePath(const QString& path)
{
    // Made absolute so that a message names the full place even when the caller gave a relative
    // path.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void missingArchive(const QString& archivePath)
{
    throw ArchiveError(ArchiveError::Kind::Missing, QStringLiteral("Архив не найден: %1").arg(nativePath(archivePath)));
}

[[noreturn]] void damagedArchive(const QString& archivePath, const QString& reason)
{
    throw ArchiveError(
        ArchiveError::Kind::Damaged,
        QStringLiteral("Архив повреждён или не является zip-архивом: %1 (%2)").arg(nativePath(archivePath), reason));
}

// The message names both causes because failRead() comes here for a failed read of any encrypted
// entry.
[[noreturn]] void wrongPassword(const QString& archivePath)
{
    throw ArchiveError(ArchiveError::Kind::WrongPassword,
                       QStringLiteral("Неверный пароль архива или архив повреждён: %1").arg(nativePath(archivePath)));
}

[[noreturn]] void writeFailed(const QString& path, const QString& reason)
{
    throw platform::Error(QStringLiteral("Не удалось записать файл %1: %2").arg(nativePath(path), reason));
}

// Why libzip could not write: the system's answer in the clerk's words (a full disk), else libzip's text.
QString writeReason(zip_t* archive)
{
    zip_error_t* error = zip_get_error(archive);
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        return platform::systemErrorText(zip_error_code_system(error));
    return QString::fromLocal8Bit(zip_strerror(archive));
}

QString codeText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text is copied before zip_error_fini(), which frees what the error object holds.
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

void requireWritableFolder(const QString& folder)
{
    // Asked ahead so that a missing or locked folder gets a message of its own. The answer may be
    // out of date by the time of writing; WholeFile then reports the failure.
    const QFileInfo info(folder);
    if (!info.isDir())
        throw platform::Error(QStringLiteral("Папка не найдена: %1").arg(nativePath(folder)));
    if (!info.isWritable())
        throw platform::Error(QStringLiteral("Нет доступа на запись в папку %1").arg(nativePath(folder)));
}

// A name that stays inside the folder it is joined to, on this system and on the one the file goes to.
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // A backslash and a colon are ordinary characters in a Linux file name, but on Windows
        // they part folders and mark a drive, so they are refused here too.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
            c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// The plain file name an entry is written under: backslashes count as separators as on the system that
// wrote most archives; folder entries give nullopt; a name that is no plain file name is refused.
std::optional<QString> bareName(const QString& storedName, const QString& archivePath)
{
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.endsWith(QLatin1Char('/')))
        return std::nullopt;
    // "docs\2024\a.xml" becomes "a.xml", and "docs\" has already left as a folder. Without a slash
    // lastIndexOf() gives -1, so mid(0) keeps the whole name. A name such as "docs/.." is refused,
    // as ".." remains of it.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (!isPlainFileName(name))
        damagedArchive(archivePath, QStringLiteral("недопустимое имя файла «%1»").arg(storedName));
    return name;
}

struct ArchiveCloser
{
    // zip_discard() closes without writing anything, which suits an archive opened for reading as
    // well as a new one given up half-built.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct FileEntry
{
    // The number in the archive, not the place in ReadArchive's list: if entry 0 is the folder
    // "docs/" and entry 1 is "docs/a.xml", the list's first element has index 1.
    zip_uint64_t index;
    QString name;
    bool encrypted;
    zip_uint16_t encryptionMethod;
    bool executable;
};

// An archive held open for reading, with its files listed once by the constructor. One entry with
// a refused name therefore rejects the whole archive before anything is extracted. The password
// plays no part until read(), so names can be listed without it. References to entries last as
// long as the object.
class ReadArchive
{
public:
    ReadArchive(const QString& archivePath, const QString& password)
        : m_path(archivePath)
        , m_password(password.toUtf8())
    {
        // A folder under this name counts as missing too.
        if (!QFileInfo(archivePath).isFile())
            missingArchive(archivePath);
        int code = 0;
        m_archive.reset(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
        if (!m_archive) {
            // The file may have vanished since the check above.
            if (code == ZIP_ER_NOENT)
                missingArchive(archivePath);
            damagedArchive(archivePath, codeText(code));
        }
        const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i)
            addEntry(static_cast<zip_uint64_t>(i));
    }

    const QList<FileEntry>& entries() const { return m_entries; }

    const FileEntry& first() const
    {
        // Folder entries are not in the list, so an archive of nothing but folders is empty as
        // well.
        if (m_entries.isEmpty())
            throw ArchiveError(ArchiveError::Kind::Empty,
                               QStringLiteral("Архив не содержит файлов: %1").arg(nativePath(m_path)));
        return m_entries.first();
    }

    const FileEntry& find(const QString& name) const
    {
        for (const FileEntry& entry : m_entries) {
            // Letter case is ignored: "REPORT.XML" finds "report.xml". When entries from different
            // folders share a plain name, the first in the archive is taken.
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return entry;
        }
        throw platform::Error(QStringLiteral("В архиве %1 нет файла %2").arg(nativePath(m_path), name));
    }

    // Streams the entry's content to sink in pieces; the last read checks the entry's checksum.
    void read(const FileEntry& entry, const std::function<void(const char*, qint64)>& sink) const
    {
        // An entry that claims an encryption this library cannot undo is refused before it is opened: the
        // library's own refusal of it loses the reader it has built over the archive.
        if (entry.encrypted && !zip_encryption_method_supported(entry.encryptionMethod, 0))
            damagedArchive(m_path, codeText(ZIP_ER_ENCRNOTSUPP));
        // An empty password is handed over as none. The unique_ptr closes the entry also when the
        // sink throws.
        std::unique_ptr<zip_file_t, FileCloser> file(
            entry.encrypted ? zip_fopen_index_encrypted(m_archive.get(), entry.index, 0,
                                                        m_password.isEmpty() ? nullptr : m_password.constData())
                            : zip_fopen_index(m_archive.get(), entry.index, 0));
        if (!file)
            failRead(entry, QString::fromLocal8Bit(zip_strerror(m_archive.get())));
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
            if (n < 0)
                failRead(entry, QString::fromLocal8Bit(zip_file_strerror(file.get())));
            // Zero marks the end of the entry; for an empty entry the sink is never called.
            if (n == 0)
                break;
            sink(buffer, n);
        }
        // Closed by hand to see the error code, which FileCloser would drop; release() keeps the
        // deleter from closing it a second time.
        if (const int code = zip_fclose(file.release()); code != 0)
            failRead(entry, codeText(code));
    }

    // Writes the entry to path as a whole file: it appears under its name once its content has been read and
    // checked.
    void extractTo(const FileEntry& entry, const QString& path) const
    {
        requireWritableFolder(QFileInfo(path).absolutePath());
        platform::WholeFile file(path);
        // If this throws, commit() is not reached: the destructor of `file` removes the part file,
        // and a file already at path stays as it was.
        read(entry, [&](const char* data, qint64 size) { file.write(data, size); });
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // A replaced program stays a program even when the archive was made where files carry no such mark.
        if (entry.executable || QFileInfo(path).isExecutable())
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        file.commit(permissions);
    }

private:
    void addEntry(zip_uint64_t index)
    {
        // With this flag libzip guesses the stored encoding and hands the name out as UTF-8, hence
        // fromUtf8() below.
        const char* stored = zip_get_name(m_archive.get(), index, ZIP_FL_ENC_GUESS);
        zip_stat_t stat;
        if (!stored || zip_stat_index(m_archive.get(), index, 0, &stat) != 0)
            damagedArchive(m_path, QString::fromLocal8Bit(zip_strerror(m_archive.get())));
        const std::optional<QString> name = bareName(QString::fromUtf8(stored), m_path);
        if (!name)
            return;
        // A field of zip_stat_t means something only when its bit in `valid` is set; without the
        // bit the entry is treated as not encrypted.
        const zip_uint16_t encryption =
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) ? stat.encryption_method : zip_uint16_t(ZIP_EM_NONE);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(m_archive.get(), index, 0, &system, &attributes);
        // Archives made on Unix keep the file mode in the upper 16 bits: 0100755 has execute bits
        // and marks a program, 0100644 has none. From other systems these bits are not taken for a
        // mode.
        const bool executable = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0111) != 0;
        m_entries.append({index, *name, encryption != ZIP_EM_NONE, encryption, executable});
    }

    [[noreturn]] void failRead(const FileEntry& entry, const QString& reason) const
    {
        // The traditional encryption checks a password by one byte only: a wrong password often shows
        // itself later as a decompression or checksum error.
        if (entry.encrypted)
            wrongPassword(m_path);
        damagedArchive(m_path, reason);
    }

    QString m_path;
    // As UTF-8, the same as newArchive() uses, so that a password with letters beyond ASCII opens
    // what was written with it.
    QByteArray m_password;
    Archive m_archive;
    QList<FileEntry> m_entries;
};

// For names given by the caller, hence platform::Error: bareName() reports a bad name found in an
// archive as damage instead.
void requireBareEntryName(const QString& entryName)
{
    if (!isPlainFileName(entryName))
        throw platform::Error(QStringLiteral("Недопустимое имя файла в архиве: «%1»").arg(entryName));
}

struct SourceFree
{
    // Sources are counted by reference: this gives up one reference, and the source goes with the
    // last.
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

[[noreturn]] void bufferFailed(const QString& archivePath, zip_error_t* error)
{
    const QString reason = QString::fromLocal8Bit(zip_error_strerror(error));
    // Ends the caller's error object after its text has been copied, since the throw leaves the
    // caller no chance to do it.
    zip_error_fini(error);
    writeFailed(archivePath, reason);
}

// The bytes of a new archive of the one entry, built in memory; archivePath names the archive in messages.
// makeSource gives the entry's content.
QByteArray newArchive(const QString& archivePath, const QString& entryName,
                      const std::function<zip_source_t*(zip_t*)>& makeSource, const QString& password)
{
    requireBareEntryName(entryName);
    zip_error_t error;
    zip_error_init(&error);
    Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        bufferFailed(archivePath, &error);
    // Kept past the archive's close, which writes the archive's bytes into it.
    zip_source_keep(buffer.get());
    // Once opened, the archive owns the reference kept above, and `buffer` still has its own.
    // `archive` is declared after `buffer`, so it is discarded first when an error unwinds.
    Archive archive(zip_open_from_source(buffer.get(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        bufferFailed(archivePath, &error);
    zip_error_fini(&error);

    zip_source_t* source = makeSource(archive.get());
    if (!source)
        writeFailed(archivePath, writeReason(archive.get()));
    const zip_int64_t index = zip_file_add(archive.get(), entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // The archive takes over the content's source only when the entry was added; after a failure
    // it is still ours to free.
    if (index < 0) {
        zip_source_free(source);
        writeFailed(archivePath, writeReason(archive.get()));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    // Deflate at zlib's usual level 6, as zip tools do: the library's own default, level 9, takes twice as
    // long for a few per cent.
    if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, 6) != 0)
        writeFailed(archivePath, writeReason(archive.get()));
    const QByteArray secret = password.toUtf8();
    // An empty password makes an archive without encryption.
    if (!password.isEmpty() &&
        zip_file_set_encryption(archive.get(), entry, ZIP_EM_TRAD_PKWARE, secret.constData()) != 0)
        writeFailed(archivePath, writeReason(archive.get()));
    // Only here is the content read, compressed, encrypted and written into the buffer, so
    // whatever the source refers to must live until now. A failed close leaves the archive open:
    // writeReason() can still ask it, and the deleter discards it. A successful one frees it, so
    // the pointer is released and not discarded again.
    if (zip_close(archive.get()) != 0)
        writeFailed(archivePath, writeReason(archive.get()));
    (void)archive.release();

    // The finished archive is read back from the buffer through the reference kept for this.
    if (zip_source_open(buffer.get()) != 0)
        writeFailed(archivePath, QString::fromLocal8Bit(zip_error_strerror(zip_source_error(buffer.get()))));
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer.get(), chunk, sizeof chunk);
        if (n < 0)
            writeFailed(archivePath, QString::fromLocal8Bit(zip_error_strerror(zip_source_error(buffer.get()))));
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    zip_source_close(buffer.get());
    return bytes;
}

// A new archive of the one entry written whole over archivePath: an archive already there is replaced, never
// added to, so the file holds only what was written now.
void writeNewArchive(const QString& archivePath, const QString& entryName,
                     const std::function<zip_source_t*(zip_t*)>& makeSource, const QString& password)
{
    // The bytes are complete before writeArchiveBytes() starts, so an error in the content or the
    // entry name comes before the target's folder is touched.
    writeArchiveBytes(archivePath, newArchive(archivePath, entryName, makeSource, password));
}

} // namespace

// Nothing is written to the disk here: archivePath serves only the messages.
QByteArray archiveOfEntry(const QString& archivePath, const QString& entryName, const QByteArray& content,
                          const QString& password)
{
    return newArchive(
        archivePath, entryName,
        [&](zip_t* archive) {
            // The closing 0 leaves the bytes with the caller: libzip neither copies nor frees
            // them. That holds because newArchive() closes the archive before it returns, while
            // `content` is still alive.
            return zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        },
        password);
}

void writeArchiveBytes(const QString& archivePath, const QByteArray& bytes)
{
    requireWritableFolder(QFileInfo(archivePath).absolutePath());
    platform::WholeFile file(archivePath);
    file.write(bytes.constData(), bytes.size());
    file.commit();
}

void writeEntry(const QString& archivePath, const QString& entryName, const QByteArray& content,
                const QString& password)
{
    writeArchiveBytes(archivePath, archiveOfEntry(archivePath, entryName, content, password));
}

void writeFile(const QString& archivePath, const QString& filePath, const QString& password)
{
    if (!QFileInfo(filePath).isFile())
        throw platform::Error(QStringLiteral("Файл не найден: %1").arg(nativePath(filePath)));
    writeNewArchive(
        archivePath, QFileInfo(filePath).fileName(),
        [&](zip_t* archive) { return zip_source_file(archive, QFile::encodeName(filePath).constData(), 0, -1); },
        password);
}

QStringList extractAll(const QString& archivePath, const QString& folder, const QString& password)
{
    const ReadArchive archive(archivePath, password);
    requireWritableFolder(folder);
    QStringList written;
    // A failure stops the loop by throwing, and files extracted before it stay in the folder. An
    // archive without files gives an empty list here, not an error.
    for (const FileEntry& entry : archive.entries()) {
        const QString path = QDir(folder).filePath(entry.name);
        archive.extractTo(entry, path);
        written << path;
    }
    return written;
}

QString extractEntry(const QString& archivePath, const QString& entryName, const QString& folder,
                     const QString& password)
{
    // The name is joined to the folder below, so it must not be able to lead out of it.
    requireBareEntryName(entryName);
    const ReadArchive archive(archivePath, password);
    const FileEntry& entry = archive.find(entryName);
    // The file gets the name as the caller spelled it: asked for "REPORT.XML", an entry stored as
    // "report.xml" is written as "REPORT.XML".
    const QString path = QDir(folder).filePath(entryName);
    archive.extractTo(entry, path);
    return path;
}

void extractEntryInto(const QString& archivePath, const QString& entryName, platform::WholeFile& file,
                      const QString& password)
{
    const ReadArchive archive(archivePath, password);
    // commit() is left to the caller. It may follow once this has returned, since read() throws on
    // a wrong checksum; after an exception the file holds only part of the content.
    archive.read(archive.find(entryName), [&](const char* data, qint64 size) { file.write(data, size); });
}

QStringList entryNames(const QString& archivePath)
{
    // Listing does not open an entry, so no password is needed for an encrypted archive either.
    const ReadArchive archive(archivePath, {});
    QStringList names;
    for (const FileEntry& entry : archive.entries())
        names << entry.name;
    return names;
}

QString firstEntryName(const QString& archivePath)
{
    // The archive is a temporary, and the name is copied out before it is closed at the end of the
    // statement.
    return ReadArchive(archivePath, {}).first().name;
}

QString extractFirstEntry(const QString& archivePath, const QString& filePath, const QString& password)
{
    const ReadArchive archive(archivePath, password);
    const FileEntry& entry = archive.first();
    // The content goes to the path the caller chose; the stored name is only returned, and plays
    // no part in where the file lands.
    archive.extractTo(entry, filePath);
    return entry.name;
}

Entry readFirstEntry(const QString& archivePath, const QString& password, qint64 maxBytes)
{
    const ReadArchive archive(archivePath, password);
    const FileEntry& first = archive.first();
    Entry entry{first.name, {}};
    archive.read(first, [&](const char* data, qint64 size) {
        // Counts the bytes really unpacked, not the size the archive claims, and does so before
        // appending, so the content never grows beyond maxBytes. With a limit of 1048576, sixteen
        // pieces of 65536 bytes just fit and one byte more throws.
        if (entry.content.size() + size > maxBytes)
            throw ArchiveError(ArchiveError::Kind::TooLarge, QStringLiteral("Файл %1 в архиве %2 больше %3 МБ")
                                                                 .arg(first.name, nativePath(archivePath))
                                                                 .arg(maxBytes / (1024 * 1024)));
        entry.content.append(data, size);
    });
    return entry;
}

} // namespace zorv::zip
