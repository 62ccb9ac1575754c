/*
 * Joins a masked line edit with a pop-up calendar, both working on one text in the form
 * dd.MM.yyyy. Typing changes that text directly, while a calendar choice goes through setDate and
 * is then announced by dateChosen, because setText does not emit textEdited.
 */
#include "requisites/ui/DateField.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

namespace zorv::requisites {

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

DateField::DateField(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("00.00.0000;_"));
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("calendarButton"));
    connect(calendar, &QAction::triggered, this, &DateField::showCalendar);
}

bool DateField::isBlank() const
{
    // The points of the mask stay in text() when nothing is typed, so an empty field reads ".."
    // and isEmpty alone would miss it.
    return text().remove(QLatin1Char('.')).trimmed().isEmpty();
}

QDate DateField::date() const
{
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
    // One click counts as a choice; activated by itself needs Enter or a double click.
    connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
    calendar->adjustSize();
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

} // namespace zorv::requisites
