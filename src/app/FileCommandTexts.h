#pragma once

#include <QDir>
#include <QString>

namespace zorv::app::messages {

// What the commands that end in a file tell the clerk.
inline const QString BranchDataFileWritten =
    QStringLiteral("Данные для головной образовательной организации сформированы.");
inline const QString OutputFileWritten = QStringLiteral("Данные для Ормадер сформированы.");
inline const QString BackupWritten = QStringLiteral("Копия БД ЗОРВ сформирована.");
inline const QString CheckingOrganisations = QStringLiteral("Контроль данных организаций...");
inline const QString WritingOutputFile = QStringLiteral("Формирование выходного файла...");
inline const QString BackupArchiveFilter = QStringLiteral("Архив ZIP (dbzorv.zip)");

// The success message of a written file: what was made, then where to look for it.
inline QString fileWritten(const QString& firstLine, const QString& fileName, const QString& folder)
{
    return firstLine + QStringLiteral("\r\nПроверьте наличие файла ") + fileName + QStringLiteral(" в папке\r\n") +
           QDir::toNativeSeparators(folder);
}

} // namespace zorv::app::messages
