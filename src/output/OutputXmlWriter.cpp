#include "output/OutputXmlWriter.h"

#include "platform/NumberText.h"
#include "platform/Windows1251.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <charconv>
#include <iterator>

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
    : m_bytes(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"))
{
}

OutputXmlWriter OutputXmlWriter::childrenAt(qsizetype depth, qsizetype front)
{
    OutputXmlWriter writer;
    writer.m_bytes.resize(front); // left as it is: what is put there later is all that is ever read of it
    writer.m_depth = depth + 1;
    writer.m_front = front;
    return writer;
}

void OutputXmlWriter::closeStartTag()
{
    if (m_inStartTag) {
        m_bytes.append('>');
        m_inStartTag = false;
    }
}

void OutputXmlWriter::newLine(qsizetype depth)
{
    // A line break and the indentation from one run of blanks: appending a count of one character inserts.
    static const QByteArray indented = '\n' + QByteArray(64, ' ');
    if (1 + depth * 2 <= indented.size()) {
        m_bytes.append(indented.constData(), 1 + depth * 2);
    } else {
        m_bytes.append('\n');
        m_bytes.append(depth * 2, ' ');
    }
}

void OutputXmlWriter::appendEscaped(QStringView text, bool inAttribute)
{
    // Runs of plain characters go to the encoder whole; the markup characters (and, in an attribute, the
    // white space a parser would normalise) become references.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* reference = nullptr;
        switch (c) {
        case u'<':
            reference = "&lt;";
            break;
        case u'>':
            reference = "&gt;";
            break;
        case u'&':
            reference = "&amp;";
            break;
        case u'"':
            reference = "&quot;";
            break;
        case u'\t':
            reference = inAttribute ? "&#9;" : nullptr;
            break;
        case u'\n':
            reference = inAttribute ? "&#10;" : nullptr;
            break;
        case u'\r':
            reference = inAttribute ? "&#13;" : nullptr;
            break;
        default:
            break;
        }
        if (!reference)
            continue;
        platform::appendXmlWindows1251(m_bytes, text.sliced(run, i - run));
        m_bytes.append(reference);
        run = i + 1;
    }
    platform::appendXmlWindows1251(m_bytes, text.sliced(run));
}

void OutputXmlWriter::startElementLine()
{
    const bool afterText = m_afterText;
    closeStartTag();
    m_afterText = false;
    if (!afterText)
        newLine(m_depth + qsizetype(m_open.size()));
}

void OutputXmlWriter::begin(const QString& element)
{
    startElementLine();
    m_bytes.append('<');
    platform::appendXmlWindows1251(m_bytes, element);
    m_open.push_back(element);
    m_inStartTag = true;
}

void OutputXmlWriter::end()
{
    if (m_open.empty())
        return;
    if (m_inStartTag) {
        m_bytes.append("/>");
        m_inStartTag = false;
    } else {
        if (!m_afterText)
            newLine(m_depth + qsizetype(m_open.size()) - 1);
        m_bytes.append("</");
        platform::appendXmlWindows1251(m_bytes, m_open.back());
        m_bytes.append('>');
    }
    m_afterText = false;
    m_open.pop_back();
}

void OutputXmlWriter::element(const QString& name, const QVariant& value)
{
    begin(name);
    text(value);
    end();
}

void OutputXmlWriter::attribute(const QString& name, const QVariant& value)
{
    // Whole numbers, the keys of every row of a document, are their digits: nothing to convert or escape.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        if (!m_inStartTag)
            return;
        char digits[24];
        const char* end = std::to_chars(digits, std::end(digits), value.toLongLong()).ptr;
        m_bytes.append(' ');
        platform::appendXmlWindows1251(m_bytes, name);
        m_bytes.append("=\"").append(digits, end - digits).append('"');
        return;
    }
    const QString text = fileValueText(value);
    if (text.isEmpty() || !m_inStartTag)
        return;
    m_bytes.append(' ');
    platform::appendXmlWindows1251(m_bytes, name);
    m_bytes.append("=\"");
    appendEscaped(text, true);
    m_bytes.append('"');
}

void OutputXmlWriter::text(const QVariant& value)
{
    const QString text = fileValueText(value);
    if (text.isEmpty())
        return;
    closeStartTag();
    appendEscaped(text, false);
    m_afterText = true;
}

void OutputXmlWriter::numberElement(QByteArrayView startTag, QByteArrayView endTag, std::optional<double> value)
{
    if (!value) {
        appendNumberElement(startTag, endTag, std::nullopt);
        return;
    }
    char text[number::FileTextCapacity];
    appendNumberElement(startTag, endTag, QByteArrayView(text, number::writeFileText(text, *value)));
}

void OutputXmlWriter::numberTextElement(QByteArrayView startTag, QByteArrayView endTag, QByteArrayView fileText)
{
    appendNumberElement(startTag, endTag, fileText);
}

void OutputXmlWriter::appendNumberElement(QByteArrayView startTag, QByteArrayView endTag,
                                          std::optional<QByteArrayView> text)
{
    // Written straight into the room made for it: a document has millions of them.
    const qsizetype indentation = m_afterText ? 0 : 1 + 2 * (m_depth + qsizetype(m_open.size()));
    closeStartTag();
    m_afterText = false;
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + indentation + startTag.size() + (text ? 1 + text->size() + endTag.size() : 2));
    char* p = m_bytes.data() + start;
    if (indentation > 0) {
        *p++ = '\n';
        p = std::fill_n(p, indentation - 1, ' ');
    }
    p = std::copy_n(startTag.data(), startTag.size(), p);
    if (text) {
        *p++ = '>';
        p = std::copy_n(text->data(), text->size(), p);
        std::copy_n(endTag.data(), endTag.size(), p);
    } else {
        *p++ = '/';
        *p++ = '>';
    }
}

void OutputXmlWriter::children(OutputXmlWriter&& written)
{
    while (!written.m_open.empty())
        written.end();
    if (written.m_bytes.size() == written.m_front)
        return;
    closeStartTag();
    m_afterText = false;
    const qsizetype unused = written.m_front - m_bytes.size();
    if (unused < 0 || m_front > 0) {
        m_bytes.append(QByteArrayView(written.m_bytes).sliced(written.m_front));
    } else {
        // Room for the end tags to come, then this document put in front of the children; dropping the unused
        // room before it moves only where the bytes start.
        written.reserveAhead(256);
        std::copy(m_bytes.cbegin(), m_bytes.cend(), written.m_bytes.begin() + unused);
        written.m_bytes.remove(0, unused);
        m_bytes = std::move(written.m_bytes);
    }
    written.m_bytes.clear();
}

void OutputXmlWriter::truncate(qsizetype size)
{
    m_bytes.truncate(std::max(size, m_front));
}

void OutputXmlWriter::reserveAhead(qsizetype bytes)
{
    // reserve reallocates in place where it can; growing by appends copies into a new block every time.
    if (m_bytes.capacity() - m_bytes.size() >= bytes)
        return;
    m_bytes.reserve(std::max(m_bytes.size() + bytes, 2 * m_bytes.capacity()));
#ifdef MADV_POPULATE_WRITE
    // The system gives fresh memory a page at a time as it is first written, each page a fault of its own: for
    // tens of megabytes about a fifth of the document's time. Asked for large pages (2 MB where the system
    // keeps them for those who ask) and for the pages to come at once, it gives them in a few faults; a system
    // that refuses either request gives the pages as before.
    constexpr quintptr Page = 4096;
    const quintptr start = (quintptr(m_bytes.constData() + m_bytes.size()) + Page - 1) & ~(Page - 1);
    const quintptr end = quintptr(m_bytes.constData() + m_bytes.size() + bytes) & ~(Page - 1);
    if (end > start) {
#ifdef MADV_HUGEPAGE
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
#endif
}

QByteArray OutputXmlWriter::document()
{
    while (!m_open.empty())
        end();
    m_bytes.append('\n');
    return std::move(m_bytes);
}

} // namespace zorv::output
