#include "printed_forms/ui/PrintedFormCommands.h"

#include "platform/ui/WorkProgressDialog.h"
#include "printed_forms/PrintedForms.h"
#include "reports/ui/ReportPreviewDialog.h"

namespace zorv::printed_forms {

namespace {

// Filling and laying out the pages takes a while on a slow machine: its progress shows meanwhile, and is gone
// before the preview opens.
std::unique_ptr<reports::Report>
prepared(QWidget* parent, const std::function<std::unique_ptr<reports::Report>(platform::StepProgress)>& prepare)
{
    platform::WorkProgressDialog progress(QStringLiteral("Подготовка отчета..."), parent);
    return prepare(progress.steps());
}

} // namespace

void showReport(QWidget* parent, data::Connection& db, const QString& programDir, qlonglong id)
{
    reports::ReportPreviewDialog preview(
        prepared(parent, [&](const platform::StepProgress& steps) { return filledReport(db, programDir, id, steps); }),
        QStringLiteral("Отчет"), QStringLiteral("Отчет ЗОРВ %1").arg(id), parent);
    preview.exec();
}

void showBlank(QWidget* parent, const QString& programDir)
{
    reports::ReportPreviewDialog preview(
        prepared(parent, [&](const platform::StepProgress& steps) { return blankForm(programDir, steps); }),
        QStringLiteral("Пустой бланк"), QStringLiteral("Пустой бланк ЗОРВ"), parent);
    preview.exec();
}

} // namespace zorv::printed_forms
