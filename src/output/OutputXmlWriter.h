#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace zorv::output {

// The text of a value in the output and branch data files: whole numbers in decimal digits, floating-point
// numbers as number::fileText, dates "dd.MM.yyyy" and date-times with " H:mm:ss" unless the time is midnight,
// text as stored, NULL as the empty text. Characters that XML cannot carry at all (control characters
// other than tab and line breaks) are written as blanks.
QString fileValueText(const QVariant& value);

// Builds an output or branch data document, indented by two blanks an element, and gives it in windows-1251
// with its declaration. The document is written straight into its bytes as it grows: a big college's output
// file runs to megabytes, which a general XML writer and a separate encoding pass made a clerk wait for.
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
    // A whole element with a number for its text (nothing: no text), its start tag given as ready bytes without
    // the closing '>' (`<Column Field="GR3"`) and its end tag (`</Column>`): the same bytes as begin, attribute,
    // text and end give, without the texts in between, for the many value columns of a document.
    void numberElement(QByteArrayView startTag, QByteArrayView endTag, std::optional<double> value);

    // Closes the elements still open; the writer is spent afterwards.
    QByteArray document();

private:
    // Ends the start tag of the element just begun, if still open, before its content.
    void closeStartTag();
    // Where the next element starts: on a line of its own unless it follows its parent's text.
    void startElementLine();
    void newLine(qsizetype depth);
    void appendEscaped(QStringView text, bool inAttribute);

    QByteArray m_bytes;
    std::vector<QString> m_open; // the elements begun and not ended, outermost first
    bool m_inStartTag = false;
    bool m_afterText = false; // the last thing written is an element's text: its end tag follows on the line
};

} // namespace zorv::output
