#pragma once

#include <QString>

namespace zorv::data {

// The edition of the form this release serves. The values, the template rows, the output and branch data files
// and the windows all name it; a new year's edition changes this structure and the template data.
struct FormEdition
{
    int id = 0;               // ID_FORM of the template and of the values
    int year = 0;             // the year reported
    QStringView windowTitle;  // the main window's title
    QStringView shortTitle;   // the short title of printed forms
    QStringView codeTemplate; // CodeTemplate of output and branch data files; a file of another edition is refused
    QStringView fileNameYear; // the year part of the output file name
};

inline constexpr FormEdition CurrentForm{
    447, 2018, u"Форма № ЗОРВ за 2018 год", u"ЗОРВ (за 2018 год)", u"4444447_2018_P", u"za2018"};

} // namespace zorv::data
