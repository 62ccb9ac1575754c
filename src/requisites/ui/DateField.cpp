/*
 * Keeps a date as masked text. That text is the only state, and isBlank(), date() and setDate()
 * translate between it and a QDate. showCalendar() builds a new calendar on each call, puts the
 * chosen day into the field through setDate() and reports it with dateChosen(), because setText()
 * emits no textEdited.
 */
#include "requisites/ui/DateField.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace zorv::requisites {

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

DateField::DateField(QWidget* parent)
    : QLineEdit(parent)
{
    // A 0 in the mask allows a digit without demanding it, so an incomplete date can stay in the
    // field. text() leaves the blanks out, and an empty field reads as "..".
    setInputMask(QStringLiteral("00.00.0000;_"));
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("calendarButton"));
    calendar->setText(QStringLiteral("Календарь"));
    calendar->setToolTip(QStringLiteral("Календарь (Alt+Вниз, F4)"));
    connect(calendar, &QAction::triggered, this, &DateField::showCalendar);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    // The calendar drops down by the keys of a drop-down.
    if ((event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) ||
        (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool DateField::isBlank() const
{
    return text().remove(QLatin1Char('.')).trimmed().isEmpty();
}

QDate DateField::date() const
{
    // Both day and month need two digits: "2.12.2018" gives an invalid date.
    return QDate::fromString(text(), DateFormat);
}

void DateField::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(DateFormat) : QString());
}

void DateField::showCalendar()
{
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setAccessibleName(QStringLiteral("Календарь"));
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setGridVisible(true);
    if (date().isValid())
        calendar->setSelectedDate(date());
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate& chosen) {
        setDate(chosen);
        calendar->close();
        setFocus();
        Q_EMIT dateChosen();
    });
    // A single click chooses the day, as Enter does.
    connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
    calendar->adjustSize();
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

} // namespace zorv::requisites
