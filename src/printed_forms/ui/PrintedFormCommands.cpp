#include "printed_forms/ui/PrintedFormCommands.h"

#include "printed_forms/PrintedForms.h"
#include "reports/ui/ReportPreviewDialog.h"

namespace zorv::reports::printed {

void showReport(QWidget* parent, data::Connection& db, const QString& programDir, qlonglong id)
{
    ReportPreviewDialog preview(filledReport(db, programDir, id), QStringLiteral("Отчет"),
                                QStringLiteral("Отчет ЗОРВ %1").arg(id), parent);
    preview.exec();
}

void showBlank(QWidget* parent, const QString& programDir)
{
    ReportPreviewDialog preview(blankForm(programDir), QStringLiteral("Пустой бланк"),
                                QStringLiteral("Пустой бланк ЗОРВ"), parent);
    preview.exec();
}

} // namespace zorv::reports::printed
