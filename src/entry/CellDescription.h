#pragma once

#include "entry/TypedCells.h"

#include <QString>
#include <QStringList>

namespace zorv::entry {

// What a screen reader tells of a grid cell besides its value: where it is, whether it takes a figure, and the
// control's findings on it.
struct CellFacts
{
    QString rowCode; // "01"; empty for a row without a number (a building)
    QString rowName;
    int columnNumber = 0;
    QStringList columnTitles; // upper level first
    CellState state = CellState::Normal;
    bool takesFigure = false; // typed or chosen by the clerk (a normal value cell)
    QString finding;          // the findings' texts, one per line; empty when none
};

// "Строка 01 Основные фонды – всего; графа 3 Наличие … на конец отчетного года, по полной учетной стоимости;
// вводится значение; ошибка контроля: …".
QString cellDescription(const CellFacts& cell);
// The cell's value as read aloud: its shown text, "пусто" for none.
QString cellSpokenValue(const QString& shownText);
// A row header as read aloud: the row's code and name.
QString rowHeading(const QString& rowCode, const QString& rowName);

} // namespace zorv::entry
