#pragma once

#include <QString>

namespace zorv {

// The program folder as installed for every user of the machine carries this file. It is shared and
// read-only: each user works in their own copy of it, so that the database is theirs and writable, and the
// updater can replace the program's files there. A program folder without it (a build tree, a copy a
// clerk unpacked by hand) is worked in directly.
inline const QString InstalledFolderMarker = QStringLiteral("INSTALLED");

// The user's own copy of the program folder: "zorv" in their data folder (~/.local/share/zorv).
QString userProgramFolder();

bool isInstalledFolder(const QString& folder);

// Makes `userFolder` a working copy of `installedFolder`. Files missing there are copied; when the installed
// program is of a newer version than the copy's, the program's files are replaced too, but never the
// clerk's database and settings. Each file appears whole or not at all. Throws zorv::Error saying what
// failed.
void prepareUserFolder(const QString& installedFolder, const QString& userFolder);

// For an executable of an installed program folder: prepares the user's copy and replaces this process by
// the same executable of the copy, with the same arguments. Returns an empty text at once for an executable
// of any other folder; otherwise returns only when that failed, with what failed. Call it first in main(),
// before any application object exists.
QString continueInUserProgramFolder(char** argv);

} // namespace zorv
