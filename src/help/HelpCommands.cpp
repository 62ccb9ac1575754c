/*
 * Builds the full path of a document in the program folder and passes it to the message service to
 * open.
 */
#include "help/HelpCommands.h"

#include "platform/MessageService.h"

#include <QDir>

namespace zorv::help {

void openHelp(const QString& programDir)
{
    messageService().openPath(QDir(programDir).filePath(HelpFileName));
}

void openInstructions(const QString& programDir)
{
    messageService().openPath(QDir(programDir).filePath(InstructionsFileName));
}

} // namespace zorv::help
