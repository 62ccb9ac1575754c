/*
 * Looks a template file up without regard to case, falling back to the plain joined path when
 * nothing is found.
 */
#include "reports/TemplateFile.h"

#include "platform/Files.h"

#include <QDir>

namespace zorv::reports {

QString templateFile(const QString& programDir, const QString& fileName)
{
    const QString found = platform::findFileIgnoringCase(programDir, fileName);
    return found.isEmpty() ? QDir(programDir).filePath(fileName) : found;
}

} // namespace zorv::reports
