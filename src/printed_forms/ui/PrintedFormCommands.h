#pragma once

#include <QString>

class QWidget;

namespace zorv::data {
class Connection;
}

namespace zorv::printed_forms {

// "Отчет": the report of the organisation, filled and stamped, in a modal preview. A missing or faulty
// template throws platform::Error naming the file before anything is shown.
void showReport(QWidget* parent, data::Connection& db, const QString& programDir, qlonglong id);

// "Пустой бланк": the empty blank in a modal preview.
void showBlank(QWidget* parent, const QString& programDir);

} // namespace zorv::printed_forms
