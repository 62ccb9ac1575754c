#include "platform/UserProgramFolder.h"

#include "platform/Error.h"
#include "platform/ProgramVersion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVersionNumber>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace zorv {

namespace {

// The executable whose version stands for the version of a program folder.
const QString ProgramExecutable = QStringLiteral("zorv");

// What the clerk's work lives in: a newer program never replaces them.
bool isClerkFile(const QString& relativePath)
{
    return relativePath == QLatin1String("DBZORV.mdb") || relativePath == QLatin1String("zorv.ini");
}

bool isNewerProgram(const QString& installedFolder, const QString& userFolder)
{
    const auto versionIn = [](const QString& folder) {
        return QVersionNumber::fromString(fileVersionOf(QDir(folder).filePath(ProgramExecutable)));
    };
    return versionIn(installedFolder) > versionIn(userFolder);
}

// Copies under a temporary name and renames it into place, so that an interrupted copy leaves no half file.
void copyWhole(const QString& source, const QString& target)
{
    const QString failed = QStringLiteral("Не удалось скопировать файл %1 в %2.")
                               .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target));
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw Error(failed);
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part))
        throw Error(failed);
    // The installed files may be read-only; the user's copies are theirs to change.
    QFile::setPermissions(part, QFile::permissions(part) | QFile::WriteOwner);
    std::error_code error;
    std::filesystem::rename(part.toStdString(), target.toStdString(), error);
    if (error) {
        QFile::remove(part);
        throw Error(failed);
    }
}

} // namespace

QString userProgramFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("zorv"));
}

bool isInstalledFolder(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(InstalledFolderMarker)).isFile();
}

void prepareUserFolder(const QString& installedFolder, const QString& userFolder)
{
    if (!QDir().mkpath(userFolder))
        throw Error(QStringLiteral("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(userFolder)));
    const bool replaceProgram = isNewerProgram(installedFolder, userFolder);
    const QDir installed(installedFolder);
    QDirIterator files(installedFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = installed.relativeFilePath(source);
        if (relative == InstalledFolderMarker)
            continue;
        const QString target = QDir(userFolder).filePath(relative);
        if (QFileInfo::exists(target) && !(replaceProgram && !isClerkFile(relative)))
            continue;
        copyWhole(source, target);
    }
}

QString continueInUserProgramFolder(char** argv)
{
    const QFileInfo executable(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QString ownFolder = executable.absolutePath();
    if (!isInstalledFolder(ownFolder))
        return {};
    const QString userFolder = userProgramFolder();
    if (QFileInfo(userFolder).canonicalFilePath() == ownFolder)
        return {};
    try {
        prepareUserFolder(ownFolder, userFolder);
    } catch (const Error& error) {
        return error.message();
    }
    const QByteArray target = QFile::encodeName(QDir(userFolder).filePath(executable.fileName()));
    ::execv(target.constData(), argv);
    return QStringLiteral("Не удалось запустить %1: %2")
        .arg(QFile::decodeName(target), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace zorv
