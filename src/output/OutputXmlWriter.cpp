#include "output/OutputXmlWriter.h"

#include "platform/NumberText.h"
#include "platform/Windows1251.h"

namespace zorv::output {

namespace {

bool allowedInXml(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 ? u != 0xfffe && u != 0xffff : (u == 0x09 || u == 0x0a || u == 0x0d);
}

} // namespace

QString fileValueText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return number::fileText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QString date = moment.date().toString(QStringLiteral("dd.MM.yyyy"));
        return moment.time() == QTime(0, 0)
                   ? date
                   : date + QLatin1Char(' ') + moment.time().toString(QStringLiteral("H:mm:ss"));
    }
    default:
        break;
    }
    QString text = value.toString();
    for (QChar& c : text) {
        if (!allowedInXml(c))
            c = QLatin1Char(' ');
    }
    return text;
}

OutputXmlWriter::OutputXmlWriter()
    : m_writer(&m_text)
{
    m_writer.setAutoFormatting(true);
    m_writer.setAutoFormattingIndent(2);
}

void OutputXmlWriter::begin(const QString& element)
{
    m_writer.writeStartElement(element);
}

void OutputXmlWriter::end()
{
    m_writer.writeEndElement();
}

void OutputXmlWriter::element(const QString& name, const QVariant& value)
{
    const QString text = fileValueText(value);
    if (text.isEmpty())
        m_writer.writeEmptyElement(name);
    else
        m_writer.writeTextElement(name, text);
}

void OutputXmlWriter::attribute(const QString& name, const QVariant& value)
{
    const QString text = fileValueText(value);
    if (!text.isEmpty())
        m_writer.writeAttribute(name, text);
}

void OutputXmlWriter::text(const QVariant& value)
{
    const QString text = fileValueText(value);
    if (!text.isEmpty())
        m_writer.writeCharacters(text);
}

QByteArray OutputXmlWriter::document()
{
    m_writer.writeEndDocument();
    // The writer cannot declare a single-byte encoding itself: the declaration is put in front of its text
    // (which starts with a line break) and the whole is encoded here.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") + encodeXmlWindows1251(m_text);
}

} // namespace zorv::output
