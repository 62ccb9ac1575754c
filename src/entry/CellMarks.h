#pragma once

#include <QList>
#include <QString>

namespace zorv::entry {

// A cell that a control finding concerns, with the finding's text: ID_ROW, the value column n of GRn and, in
// the buildings section, the building's kind name.
struct CellMark
{
    int row = 0;
    int column = 0;
    QString building;
    QString text;
};

// The marks of one section, looked up by cell.
class CellMarks
{
public:
    void set(QList<CellMark> marks) { m_marks = std::move(marks); }
    bool isEmpty() const { return m_marks.isEmpty(); }
    // The texts of every finding on the cell, one per line; empty when the cell carries no mark.
    QString textAt(int row, int column, const QString& building = {}) const;

private:
    QList<CellMark> m_marks;
};

} // namespace zorv::entry
