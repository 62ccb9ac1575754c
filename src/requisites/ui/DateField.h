#pragma once

#include <QDate>
#include <QLineEdit>

namespace zorv::requisites {

// A date typed whole as "ДД.ММ.ГГГГ" (the points are in place already; typing them is harmless), or chosen
// from a calendar that the button at its right, Alt+Down or F4 drops down. Empty stands for "no date".
class DateField : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);

    bool isBlank() const;
    // The date typed or chosen; invalid when the field is blank or its text is not a date.
    QDate date() const;
    // An invalid date blanks the field.
    void setDate(const QDate& date);
    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    // The clerk chose a date in the calendar.
    void dateChosen();
};

} // namespace zorv::requisites
