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
    // A writer of the child elements of an element at `depth` (the root is at 0), written apart and given to
    // that element by children(): no declaration, each child on a line of its own at that element's depth + 1.
    // It keeps room for `front` bytes before the children: a document that fits there when it takes them is put
    // in front of them, in place of megabytes of children being copied after it.
    static OutputXmlWriter childrenAt(qsizetype depth, qsizetype front = 0);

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
    // The same with the number's file text (number::writeFileText) already made.
    void numberTextElement(QByteArrayView startTag, QByteArrayView endTag, QByteArrayView fileText);
    // The child elements of the element just begun (for a writer made by childrenAt, more children of its
    // element), as a writer made by childrenAt that element's depth wrote them; that writer is spent afterwards.
    void children(OutputXmlWriter&& written);

    // The bytes written so far, and a way back to that point: drops what was written after it. Only between
    // whole elements of a children's writer, where nothing is open.
    qsizetype size() const { return m_bytes.size(); }
    void truncate(qsizetype size);
    // Makes room for `bytes` more at once, growing the buffer in place where the system can, and has the system
    // provide that memory at once: a document of tens of megabytes grown by copies pays each copy and the fresh
    // memory it lands in, page by page.
    void reserveAhead(qsizetype bytes);

    // Closes the elements still open; the writer is spent afterwards.
    QByteArray document();

private:
    // Ends the start tag of the element just begun, if still open, before its content.
    void closeStartTag();
    // Where the next element starts: on a line of its own unless it follows its parent's text.
    void startElementLine();
    void newLine(qsizetype depth);
    void appendEscaped(QStringView text, bool inAttribute);
    // A whole element of a number's text, or without text for none.
    void appendNumberElement(QByteArrayView startTag, QByteArrayView endTag, std::optional<QByteArrayView> text);

    QByteArray m_bytes;
    qsizetype m_depth = 0;       // of the element whose children the writer writes, + 1
    qsizetype m_front = 0;       // the bytes kept before the children, not part of them
    std::vector<QString> m_open; // the elements begun and not ended, outermost first
    bool m_inStartTag = false;
    bool m_afterText = false; // the last thing written is an element's text: its end tag follows on the line
};

} // namespace zorv::output
