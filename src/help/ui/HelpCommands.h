#pragma once

#include <QString>

class QWidget;

namespace zorv::help {

inline const QString HelpFileName = QStringLiteral("ZORVHELP.CHM");
// The pages the help file is compiled from, with its table of contents, in this folder of the program folder;
// the program shows them in its own help window.
inline const QString HelpPagesFolder = QStringLiteral("ZORVHELP");
inline const QString HelpContentsFileName = QStringLiteral("ZORVHELP.hhc");
inline const QString InstructionsFileName = QStringLiteral("Указания по заполнению формы ЗОРВ.doc");

// "Содержание": the help window over the pages of the program folder, one window however often it is asked for.
void openHelp(const QString& programDir, QWidget* mainWindow);
// "Указания по заполнению формы": the document is handed to the desktop, which opens it with the word processor.
void openInstructions(const QString& programDir);

} // namespace zorv::help
