#pragma once

#include <QString>

#include <string>

namespace zorv::test {

// The sheets of a PDF as pdfinfo reads them, one letter per page: P for portrait A4, L for landscape A4,
// ? for any other size; empty when pdfinfo cannot read the file.
std::string pdfSheets(const QString& pdf);
// The text of a PDF as pdftotext reads it, page by page; empty when pdftotext cannot read the file.
QString pdfText(const QString& pdf);

} // namespace zorv::test
