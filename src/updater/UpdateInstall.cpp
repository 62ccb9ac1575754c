#include "updater/UpdateInstall.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/LockFile.h"
#include "platform/ZipArchive.h"
#include "updater/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zorv::updater {

namespace {

void saveArchive(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Error(
            QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

QByteArray readArchive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

// Deletes the archive unless the maker's signature, fetched from beside it, matches it.
void requireSignature(const QString& archivePath, const QString& url, const QByteArray& publicKey, HttpClient& client)
{
    QByteArray signature;
    try {
        signature = client.get(QUrl(url + SignatureSuffix));
    } catch (const Error& error) {
        QFile::remove(archivePath);
        throw Error(QStringLiteral("Не получена подпись архива обновления: %1").arg(error.message()));
    }
    bool valid = false;
    try {
        valid = isSignedBy(readArchive(archivePath), signature, publicKey);
    } catch (const Error&) {
        QFile::remove(archivePath);
        throw;
    }
    if (!valid) {
        QFile::remove(archivePath);
        throw Error(QStringLiteral("Подпись архива обновления неверна: архив удалён, файлы программы не изменены."));
    }
}

} // namespace

QString lockFileName(const QString& dbName)
{
    const qsizetype dot = dbName.indexOf(QLatin1Char('.'));
    return (dot < 0 ? QString() : dbName.left(dot)) + QStringLiteral(".ldb");
}

InstallOutcome installUpdate(const QString& programDir, const UpdateSource& source, const QByteArray& publicKey,
                             HttpClient& client, const HttpClient::Progress& progress)
{
    // Held while the files are replaced, so that the program started meanwhile waits for the new version. A
    // lock file left behind by a killed program holds nothing and does not stop the update.
    QString lockPath = findFileIgnoringCase(programDir, lockFileName(source.dbName));
    if (lockPath.isEmpty())
        lockPath = QDir(programDir).filePath(lockFileName(source.dbName));
    const auto lock = LockFile::tryExclusive(lockPath);
    if (!lock)
        return InstallOutcome::DatabaseInUse;
    const QByteArray content = client.get(QUrl(source.url), progress);
    const QString archivePath = QDir(programDir).filePath(UpdateArchiveName);
    saveArchive(archivePath, content);
    if (!QFile::exists(archivePath))
        return InstallOutcome::ArchiveMissing;
    requireSignature(archivePath, source.url, publicKey, client);
    zip::extractAll(archivePath, programDir);
    if (!QFile::remove(archivePath))
        throw Error(QStringLiteral("Не удалось удалить файл %1").arg(QDir::toNativeSeparators(archivePath)));
    return InstallOutcome::Installed;
}

} // namespace zorv::updater
