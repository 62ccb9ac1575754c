#include "platform/BoundedXmlReader.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace zorv::platform {

namespace {

// The reader gets the document in pieces of this many bytes, each looked over before.
constexpr qsizetype PieceBytes = 64 * 1024;

// The code units of a document as the byte order mark tells them or, in a document without one, the units of
// its first character, which is '<': single bytes (UTF-8 or what the declaration names) when neither shows
// wider ones.
struct CodeUnits
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    int size = 1;
    bool bigEndian = false;
    int byteOrderMark = 0;
};

CodeUnits codeUnits(const QByteArray& bytes)
{
    const auto startsWith = [&](std::initializer_list<int> prefix) {
        qsizetype i = 0;
        for (const int byte : prefix) {
            if (i >= bytes.size() || static_cast<uchar>(bytes[i++]) != byte)
                return false;
        }
        return true;
    };
    if (startsWith({0, 0, 0xFE, 0xFF}) || startsWith({0, 0, 0, '<'}))
        return {QStringConverter::Utf32BE, 4, true, bytes[3] == '<' ? 0 : 4};
    if (startsWith({0xFF, 0xFE, 0, 0}) || startsWith({'<', 0, 0, 0}))
        return {QStringConverter::Utf32LE, 4, false, bytes[0] == '<' ? 0 : 4};
    if (startsWith({0xFE, 0xFF}) || startsWith({0, '<'}))
        return {QStringConverter::Utf16BE, 2, true, bytes[1] == '<' ? 0 : 2};
    if (startsWith({0xFF, 0xFE}) || startsWith({'<', 0}))
        return {QStringConverter::Utf16LE, 2, false, bytes[0] == '<' ? 0 : 2};
    return {QStringConverter::Utf8, 1, false, startsWith({0xEF, 0xBB, 0xBF}) ? 3 : 0};
}

// The end of the XML declaration at the start of a document, just past its "?>", or 0 when it has none.
qsizetype declarationEnd(const QByteArray& bytes, const CodeUnits& units)
{
    const auto unitAt = [&](qsizetype index) {
        const qsizetype at = units.byteOrderMark + index * units.size;
        if (at + units.size > bytes.size())
            return char32_t(0);
        char32_t unit = 0;
        for (int i = 0; i < units.size; ++i) {
            const int shift = 8 * (units.bigEndian ? units.size - 1 - i : i);
            unit |= char32_t(static_cast<uchar>(bytes[at + i])) << shift;
        }
        return unit;
    };
    static constexpr char32_t Opening[] = {U'<', U'?', U'x', U'm', U'l'};
    for (qsizetype i = 0; i < 5; ++i) {
        if (unitAt(i) != Opening[i])
            return 0;
    }
    if (const char32_t space = unitAt(5); space != U' ' && space != U'\t' && space != U'\r' && space != U'\n')
        return 0;
    const qsizetype count = (bytes.size() - units.byteOrderMark) / units.size;
    for (qsizetype i = 6; i + 1 < count; ++i) {
        if (unitAt(i) == U'?' && unitAt(i + 1) == U'>')
            return units.byteOrderMark + (i + 2) * units.size;
    }
    return 0;
}

// Where the declaration names its encoding: the name's start and length, if it names one.
std::optional<std::pair<qsizetype, qsizetype>> declaredEncoding(const QString& declaration)
{
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch match = encoding.match(declaration);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair{match.capturedStart(2), match.capturedLength(2)};
}

// Qt's own words for a document that is not well-formed or breaks off.
QString readerFaultText(const QXmlStreamReader& reader)
{
    return reader.errorString();
}

} // namespace

// Hands Qt's reader the document's text piece by piece when it asks for more. Pulled so, a long token (a
// comment, a text) is read once; pieces pushed at the reader would make it start that token over at each one.
class BoundedXmlReader::Pieces : public QIODevice
{
public:
    explicit Pieces(BoundedXmlReader& owner)
        : m_owner(owner)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_at == m_piece.size()) {
            m_piece = m_owner.nextPiece();
            m_at = 0;
        }
        const qint64 size = std::min<qint64>(maxSize, m_piece.size() - m_at);
        std::copy_n(m_piece.constData() + m_at, size, data);
        m_at += size;
        return size > 0 ? size : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    BoundedXmlReader& m_owner;
    QByteArray m_piece;
    qsizetype m_at = 0;
};

BoundedXmlReader::BoundedXmlReader(const QByteArray& bytes)
    : m_bytes(bytes)
    , m_pieces(std::make_unique<Pieces>(*this))
    , m_reader(m_pieces.get())
{
    openDocument();
}

BoundedXmlReader::~BoundedXmlReader() = default;

// The declaration is read in the code units the document starts in; what follows it, in the encoding it
// names. Qt's reader gets the decoded text in UTF-8, and the declaration it gets says so.
void BoundedXmlReader::openDocument()
{
    if (m_bytes.size() > xmlLimits::MaxDocumentBytes) {
        refuse(Fault::Bound, QStringLiteral("документ больше %1 МБ").arg(xmlLimits::MaxDocumentBytes / (1024 * 1024)),
               true);
        return;
    }
    const CodeUnits units = codeUnits(m_bytes);
    m_decoder = QStringDecoder(units.encoding);
    const qsizetype end = declarationEnd(m_bytes, units);
    if (end == 0)
        return;
    m_declaration = m_decoder.decode(QByteArrayView(m_bytes).first(end));
    m_decoded = end;
    scan(m_declaration);
    const std::optional<std::pair<qsizetype, qsizetype>> name = declaredEncoding(m_declaration);
    if (m_refusal || !name)
        return;
    // Wider code units than single bytes already say which encoding it is.
    if (units.size == 1) {
        const QString named = m_declaration.sliced(name->first, name->second);
        QStringDecoder declared(named.toLatin1().constData());
        if (!declared.isValid()) {
            refuse(Fault::Malformed, QStringLiteral("кодировка «%1» не поддерживается").arg(named), true);
            return;
        }
        m_decoder = std::move(declared);
    }
    m_declaration.replace(name->first, name->second, QStringLiteral("UTF-8"));
}

QByteArray BoundedXmlReader::nextPiece()
{
    if (!m_declaration.isEmpty() && !m_refusal)
        return std::exchange(m_declaration, QString()).toUtf8();
    // A piece that decodes to no character yet (one split at its end) is followed by the next one.
    QString piece;
    while (piece.isEmpty() && !m_refusal && m_decoded < m_bytes.size()) {
        const qsizetype size = std::min(PieceBytes, m_bytes.size() - m_decoded);
        piece = m_decoder.decode(QByteArrayView(m_bytes).sliced(m_decoded, size));
        m_decoded += size;
        if (m_decoder.hasError()) {
            // The characters before the first one that could not be decoded are still looked over, so that
            // the fault is placed where it is.
            scan(QStringView(piece).first(std::max<qsizetype>(0, piece.indexOf(QChar::ReplacementCharacter))));
            if (!m_refusal)
                refuse(Fault::Malformed, QStringLiteral("текст документа не соответствует его кодировке"), true);
        } else {
            scan(piece);
        }
    }
    return m_refusal ? QByteArray() : piece.toUtf8();
}

// Follows the markup of the decoded text far enough to count the '=' of every start tag: each attribute has
// one outside its quoted value. A document type declaration is refused where it starts.
void BoundedXmlReader::scan(QStringView piece)
{
    static constexpr QStringView CommentOpening = u"--";
    static constexpr QStringView CDataOpening = u"[CDATA[";
    for (const QChar c : piece) {
        if (c == u'\n') {
            ++m_scanLine;
            m_scanColumn = 0;
        } else {
            ++m_scanColumn;
        }
        switch (m_markup) {
        case Markup::Text:
            if (c == u'<')
                m_markup = Markup::Open;
            break;
        case Markup::Open:
            m_equalsSigns = 0;
            m_markupProgress = 0;
            if (c == u'!') {
                m_markup = Markup::Bang;
            } else if (c == u'?') {
                m_markup = Markup::Instruction;
            } else {
                m_markup = c == u'<' ? Markup::Open : Markup::Tag;
                m_equalsSigns = c == u'=' ? 1 : 0;
            }
            break;
        case Markup::Bang:
            if (m_markupProgress == 0) {
                if (c != u'-' && c != u'[') {
                    refuse(Fault::Dtd, QStringLiteral("описание типа документа (DTD) не допускается"), true);
                    return;
                }
                m_markupComment = c == u'-';
            }
            if (const QStringView opening = m_markupComment ? CommentOpening : CDataOpening;
                c != opening[m_markupProgress]) {
                // Not well-formed: Qt's reader stops right here.
                m_markup = Markup::Text;
            } else if (++m_markupProgress == opening.size()) {
                m_markup = m_markupComment ? Markup::Comment : Markup::CData;
                m_markupProgress = 0;
            }
            break;
        case Markup::Comment:
        case Markup::CData: {
            // A comment ends at "-->", a character data section at "]]>".
            const QChar closing = m_markup == Markup::Comment ? u'-' : u']';
            if (c == u'>' && m_markupProgress >= 2)
                m_markup = Markup::Text;
            m_markupProgress = c == closing ? m_markupProgress + 1 : 0;
            break;
        }
        case Markup::Instruction:
            // The declaration's pseudo-attributes are read like attributes.
            if (c == u'>' && m_markupProgress == 1)
                m_markup = Markup::Text;
            m_markupProgress = c == u'?' ? 1 : 0;
            if (c == u'=')
                ++m_equalsSigns;
            break;
        case Markup::Tag:
            if (c == u'"' || c == u'\'') {
                m_quote = c;
                m_markup = Markup::Quoted;
            } else if (c == u'=') {
                ++m_equalsSigns;
            } else if (c == u'>') {
                m_markup = Markup::Text;
            } else if (c == u'<') {
                m_markup = Markup::Open;
            }
            break;
        case Markup::Quoted:
            // A value cannot hold '<': where one does, Qt's reader stops, and a tag is counted from there.
            if (c == m_quote)
                m_markup = Markup::Tag;
            else if (c == u'<')
                m_markup = Markup::Open;
            break;
        }
        if (m_equalsSigns > xmlLimits::MaxAttributesPerTag) {
            refuse(Fault::Bound,
                   QStringLiteral("в одном элементе больше %1 атрибутов").arg(xmlLimits::MaxAttributesPerTag), true);
            return;
        }
    }
}

void BoundedXmlReader::refuse(Fault fault, const QString& text, bool atScan)
{
    m_refusal = Refusal{fault, text, atScan ? m_scanLine : m_reader.lineNumber(),
                        atScan ? m_scanColumn : m_reader.columnNumber()};
}

void BoundedXmlReader::count(QXmlStreamReader::TokenType token)
{
    const auto countText = [this](qsizetype size) {
        m_textChars += size;
        if (m_textChars > xmlLimits::MaxTextChars)
            refuse(Fault::Bound, QStringLiteral("текст документа длиннее %1 знаков").arg(xmlLimits::MaxTextChars),
                   false);
    };
    switch (token) {
    case QXmlStreamReader::StartElement: {
        if (++m_depth > xmlLimits::MaxDepth) {
            refuse(Fault::Bound, QStringLiteral("вложенность элементов больше %1 уровней").arg(xmlLimits::MaxDepth),
                   false);
            return;
        }
        const QXmlStreamAttributes attributes = m_reader.attributes();
        m_nodes += 1 + attributes.size();
        if (m_nodes > xmlLimits::MaxNodes) {
            refuse(Fault::Bound, QStringLiteral("в документе больше %1 элементов и атрибутов").arg(xmlLimits::MaxNodes),
                   false);
            return;
        }
        for (const QXmlStreamAttribute& attribute : attributes)
            countText(attribute.value().size());
        break;
    }
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::Characters:
        countText(m_reader.text().size());
        break;
    case QXmlStreamReader::DTD:
        // The look over each piece refuses one before the reader gets there; this stays in case it did not.
        refuse(Fault::Dtd, QStringLiteral("описание типа документа (DTD) не допускается"), false);
        break;
    default:
        break;
    }
}

QXmlStreamReader::TokenType BoundedXmlReader::readNext()
{
    if (m_refusal)
        return QXmlStreamReader::Invalid;
    const QXmlStreamReader::TokenType token = m_reader.readNext();
    if (!m_refusal)
        count(token);
    return m_refusal ? QXmlStreamReader::Invalid : token;
}

QString BoundedXmlReader::readElementText()
{
    QString text;
    for (int depth = 1; depth > 0;) {
        switch (readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += m_reader.text();
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}

bool BoundedXmlReader::atEnd() const
{
    return m_refusal || m_reader.atEnd();
}

BoundedXmlReader::Fault BoundedXmlReader::fault() const
{
    if (m_refusal)
        return m_refusal->fault;
    switch (m_reader.error()) {
    case QXmlStreamReader::NoError:
        return Fault::None;
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return Fault::Premature;
    default:
        return Fault::Malformed;
    }
}

QString BoundedXmlReader::faultText() const
{
    return m_refusal ? m_refusal->text : readerFaultText(m_reader);
}

qint64 BoundedXmlReader::lineNumber() const
{
    return m_refusal ? m_refusal->line : m_reader.lineNumber();
}

qint64 BoundedXmlReader::columnNumber() const
{
    return m_refusal ? m_refusal->column : m_reader.columnNumber();
}

} // namespace zorv::platform
