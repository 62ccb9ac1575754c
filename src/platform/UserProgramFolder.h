#pragma once

#include <QString>

#include <optional>

namespace zorv::platform {

// The program folder as installed for every user of the machine carries this file. It is shared and
// read-only: each user works in their own copy of it, so that the database is theirs and writable, and the
// updater can replace the program's files there. A program folder without it (a build tree, a copy a
// clerk unpacked by hand) is worked in directly.
inline const QString InstalledFolderMarker = QStringLiteral("INSTALLED");

// The record in the user's copy of the installed version it was last made whole from, written after every
// file of a copy or refresh.
inline const QString CopyRecordName = QStringLiteral(".copied-version");

// The user's own copy of the program folder: "zorv" in their data folder (XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share).
QString userProgramFolder();

bool isInstalledFolder(const QString& folder);

// Makes `userFolder` a working copy of `installedFolder`, readable by its owner alone (folders 0700, files
// 0600, programs 0700). Files missing there are copied; when the copy's record names another installed
// version and the installed program is not older than the copy's, the program's files are replaced too, but
// never the clerk's database and settings, and the record is written last. Each file appears whole or not
// at all; a second start at the same time waits for the first. Throws platform::Error saying what failed.
void prepareUserFolder(const QString& installedFolder, const QString& userFolder);

// For an executable of an installed program folder: prepares the user's copy and replaces this process by
// the same executable of the copy, with the same arguments. Returns an empty text at once for an executable
// of any other folder; otherwise returns only when that failed, with what failed. Call it first in main(),
// before any application object exists.
QString continueInUserProgramFolder(char** argv);

// The folder of the running executable from the link the system keeps to it ("/proc/self/exe"), also when
// the file was replaced meanwhile; empty when the link names no absolute path.
QString programFolderOf(const QString& executableLink);
// The program folder of this process: never the current directory. Throws platform::Error when it cannot be
// told.
QString ownProgramFolder();
// The program folder a desktop program starts in, once its message service is set: nothing, after telling the
// clerk why, when the start cannot go on (`notContinued`, what continueInUserProgramFolder returned) or the
// folder of the running executable cannot be told (never the current directory: the updater replaces files in
// it).
std::optional<QString> startingProgramFolder(const QString& notContinued);

} // namespace zorv::platform
