/*
 * Vets an update archive from its entry list alone, so nothing has to be unpacked to turn it away.
 * The names come first, compared with the files an installation keeps and with one another; then
 * the archive is opened a second time through libzip to look for symbolic links. The first
 * offending entry ends the check with an exception, so a normal return is the go-ahead.
 * installUpdate calls it after the signature check and before extraction.
 */
#include "updater/UpdateArchiveEntries.h"

#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"
#include "updater/UpdateInstall.h"

#include <QFile>
#include <QSet>

#include <zip.h>

#include <memory>
#include <sys/stat.h>

namespace zorv::updater {

namespace {

void refuseLinks(const QString& archivePath)
{
    int code = 0;
    // Opened read-only and released with zip_discard, which closes the archive without writing
    // anything back, on the throwing path too.
    const std::unique_ptr<zip_t, void (*)(zip_t*)> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code), [](zip_t* a) { zip_discard(a); });
    if (!archive)
        return; // the unpacking says what is wrong with it
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // A link with mode 0120777 has attributes 0xA1FF0000: shifted right by 16 that is 0xA1FF,
        // and the S_IFMT mask leaves 0xA000, which is S_IFLNK.
        if (zip_file_get_external_attributes(archive.get(), i, 0, &system, &attributes) != 0)
            continue;
        // Unix keeps the file's mode in the upper half.
        if (system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK)
            throw platform::Error(
                QStringLiteral("Архив обновления содержит ссылку «%1»: ссылки обновление не принимает.")
                    .arg(QString::fromUtf8(zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS))));
    }
}

} // namespace

void requireSafeUpdateEntries(const QString& archivePath, const QString& dbName)
{
    const QStringList names = zip::entryNames(archivePath);
    // For "reports.db" the list holds "reports.db", "reports.ldb", "reports.db-journal",
    // "reports.db-wal", "reports.db-shm" and the settings file. An empty database name drops out
    // through the isEmpty() test below.
    const QStringList kept{dbName,
                           lockFileName(dbName),
                           dbName + QStringLiteral("-journal"),
                           dbName + QStringLiteral("-wal"),
                           dbName + QStringLiteral("-shm"),
                           platform::Settings::FileName};
    QSet<QString> seen;
    for (const QString& name : names) {
        for (const QString& own : kept)
            if (!own.isEmpty() && name.compare(own, Qt::CaseInsensitive) == 0)
                throw platform::Error(
                    QStringLiteral("Архив обновления содержит файл «%1», который обновление не заменяет.").arg(name));
        // "Zorv" and "zorv" share one folded key. replaceProgramFiles looks up its targets without
        // regard to case, so both would aim at the same file.
        if (seen.contains(name.toCaseFolded()))
            throw platform::Error(QStringLiteral("Архив обновления содержит два файла с именем «%1».").arg(name));
        seen.insert(name.toCaseFolded());
    }
    refuseLinks(archivePath);
}

} // namespace zorv::updater
