#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QXmlStreamWriter>

namespace zorv::output {

// The text of a value in the output and branch data files: whole numbers in decimal digits, floating-point
// numbers as number::fileText, dates "dd.MM.yyyy" and date-times with " H:mm:ss" unless the time is midnight,
// text as stored, NULL as the empty text. Characters that XML cannot carry at all (control characters
// other than tab and line breaks) are written as blanks.
QString fileValueText(const QVariant& value);

// Builds an output or branch data document, indented, and gives it in windows-1251 with its declaration.
class OutputXmlWriter
{
public:
    OutputXmlWriter();

    void begin(const QString& element);
    void end();
    // An element with the value's text; an empty value gives an element without text.
    void element(const QString& name, const QVariant& value);
    // An attribute of the element just begun; an empty value leaves it out.
    void attribute(const QString& name, const QVariant& value);
    // The text of the element just begun, after its attributes.
    void text(const QVariant& value);

    QByteArray document();

private:
    QString m_text;
    QXmlStreamWriter m_writer;
};

} // namespace zorv::output
