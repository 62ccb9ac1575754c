#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <memory>
#include <optional>

namespace zorv::platform {

// Bounds of a document read by the program. The largest documents the program reads stay far below them
// (bench/readers_bench): the organisation list of a head organisation with 1 000 branches, every requisite
// filled (1.7 MB, 30 000 nodes, 0.8 M characters of text, 3 levels), and a branch data file with every row of
// the form (56 KB, 2 800 nodes, 6 levels). A document beyond them is refused as soon as the reader gets there,
// so that a small hostile file can exhaust neither the stack nor the memory nor the clerk's patience.
namespace xmlLimits {
inline constexpr qint64 MaxDocumentBytes = 16 * 1024 * 1024;
inline constexpr int MaxDepth = 32;
// Elements and attributes together.
inline constexpr qsizetype MaxNodes = 500'000;
// Text of elements and attribute values together, in characters.
inline constexpr qsizetype MaxTextChars = 8 * 1024 * 1024;
// Qt's reader compares every attribute of a start tag with every other one: thousands of them in one tag
// would keep it busy for minutes, so a tag must not hold more than this.
inline constexpr int MaxAttributesPerTag = 1024;
} // namespace xmlLimits

// Reads a document token by token, as QXmlStreamReader does, within xmlLimits. The document is decoded here,
// piece by piece, in the encoding its byte order mark or its declaration names, and every bound counts the
// decoded characters, so it holds in any encoding. Each piece is looked over before Qt's reader gets it (in
// UTF-8): a start tag with too many attributes, or a document type declaration, is refused before the reader
// spends any time on it. Depth, elements and text are counted as the reader hands them out.
class BoundedXmlReader
{
public:
    enum class Fault {
        None,
        // Not well-formed, or not in the encoding it declares.
        Malformed,
        // Ends before its root element does.
        Premature,
        // Beyond one of xmlLimits.
        Bound,
        // Holds a document type declaration, which no file the program reads needs: it is the door to
        // entity expansion.
        Dtd,
    };

    explicit BoundedXmlReader(const QByteArray& bytes);
    ~BoundedXmlReader();
    BoundedXmlReader(const BoundedXmlReader&) = delete;
    BoundedXmlReader& operator=(const BoundedXmlReader&) = delete;

    // The next token: StartDocument, EndDocument, StartElement, EndElement, Characters, Comment,
    // ProcessingInstruction or EntityReference; Invalid once a fault is found. Never DTD.
    QXmlStreamReader::TokenType readNext();
    // The text of the element whose start tag was just read, its children's text included, up to its end tag.
    QString readElementText();
    bool atEnd() const;

    QStringView name() const { return m_reader.name(); }
    QXmlStreamAttributes attributes() const { return m_reader.attributes(); }
    QStringView text() const { return m_reader.text(); }

    Fault fault() const;
    // The fault in the clerk's words.
    QString faultText() const;
    // Where the fault was found, or where the reader is.
    qint64 lineNumber() const;
    qint64 columnNumber() const;

private:
    class Pieces;

    void openDocument();
    QByteArray nextPiece();
    void scan(QStringView piece);
    void refuse(Fault fault, const QString& text, bool atScan);
    void count(QXmlStreamReader::TokenType token);

    // What is looked over before Qt's reader gets it, in the order of the document's characters.
    enum class Markup { Text, Open, Bang, Comment, CData, Instruction, Tag, Quoted };

    const QByteArray m_bytes;
    qsizetype m_decoded = 0;
    QStringDecoder m_decoder;
    // The declaration as Qt's reader gets it, before the first piece.
    QString m_declaration;
    std::unique_ptr<Pieces> m_pieces;
    QXmlStreamReader m_reader;

    Markup m_markup = Markup::Text;
    int m_markupProgress = 0;
    QChar m_quote;
    bool m_markupComment = false;
    int m_equalsSigns = 0;
    qint64 m_scanLine = 1;
    qint64 m_scanColumn = 0;

    int m_depth = 0;
    qsizetype m_nodes = 0;
    qsizetype m_textChars = 0;

    struct Refusal
    {
        Fault fault;
        QString text;
        qint64 line;
        qint64 column;
    };
    std::optional<Refusal> m_refusal;
};

} // namespace zorv::platform
