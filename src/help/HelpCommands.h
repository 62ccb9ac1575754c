#pragma once

#include <QString>

namespace zorv::help {

inline const QString HelpFileName = QStringLiteral("ZORVHELP.CHM");
inline const QString InstructionsFileName = QStringLiteral("Указания по заполнению формы ЗОРВ.doc");

// "Содержание" and "Указания по заполнению формы": the file of the program folder is handed to the desktop,
// which opens it with the application registered for its type; a missing file changes nothing in the program.
void openHelp(const QString& programDir);
void openInstructions(const QString& programDir);

} // namespace zorv::help
