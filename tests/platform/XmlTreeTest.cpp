/*
 * Feeds documents built in memory to parseXmlDocument and checks either the tree of elements it
 * returns or the Error it throws. The helpers in the unnamed namespace write one text in many
 * encodings, so the same expectations can be applied to each. The tests go from plain reading,
 * through encodings and the counting of attributes, to malformed input and size limits. Tables of
 * cases share one loop, where a document either reads or is refused; in the two tables about
 * limits the message must also name the limit, so that a refusal for another reason fails.
 */
#include "platform/XmlTree.h"
#include "platform/Error.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::platform;

namespace {

// The document as the declaration before it says: the declaration in ASCII, the rest in that encoding.
QByteArray declaredAs(const char* encoding, const QString& rest)
{
    // Encodings outside Qt's built-in set, such as IBM1025 or KOI8-R, are found by name only when
    // Qt is built with ICU.
    QStringEncoder encoder(encoding);
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" +
           QByteArray(encoder(QLatin1Char('\n') + rest));
}

// UTF-7 may write any character in base64: "=" becomes "+AD0-".
QByteArray utf7WithEncodedEquals(const QString& rest)
{
    // U+003D is 0000000000111101 in bits; taken by sixes and padded this is 000000 000011 110100,
    // the base64 letters A, D and 0. The replacement looks for '=' followed by a quote, so it
    // reaches the attributes written here as name="value" and relies on the encoder having left
    // both characters as they are.
    QStringEncoder encoder("UTF-7");
    return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + QByteArray(encoder(rest)).replace("=\"", "+AD0-\"");
}

// The names are numbered because a repeated attribute is an error in itself and would hide the
// limit under test: a count of 2 gives <a b0="x" b1="x"/>.
QString manyAttributes(int count)
{
    QString tag = QStringLiteral("<a");
    for (int i = 0; i < count; ++i)
        tag += QStringLiteral(" b%1=\"x\"").arg(i);
    return tag + QStringLiteral("/>");
}

} // namespace

TEST(XmlTree, ReadsTheDeclaredEncodingAndKeepsOrder)
{
    QStringEncoder cp1251("windows-1251");
    const QByteArray bytes =
        cp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<List><!-- comment -->\n"
                              "  <Institution><ID>1</ID><NAME>Колледж №1 «Северный»</NAME><OKPO/></Institution>\n"
                              "  <Institution a=\"x\" b=\"y\"><ID>2</ID></Institution>\n</List>"));
    const XmlElement root = parseXmlDocument(bytes);
    EXPECT_EQ(root.name, QStringLiteral("List"));
    // Only the two Institution elements count: the comment and the line breaks between them do not
    // become children. This is an ASSERT because the code below indexes into the list.
    ASSERT_EQ(root.children.size(), 2);
    const XmlElement& first = root.children[0];
    ASSERT_EQ(first.children.size(), 3);
    EXPECT_EQ(first.children[1].text, QStringLiteral("Колледж №1 «Северный»"));
    // An empty element such as <OKPO/> is still a child, with an empty text.
    EXPECT_TRUE(first.children[2].text.isEmpty());
    EXPECT_EQ(root.children[1].attribute(QStringLiteral("b")), QStringLiteral("y"));
    EXPECT_FALSE(root.children[1].hasAttribute(QStringLiteral("c")));
}

// The same content is read from each encoding, so a case differs from the others only in its
// bytes. The Cyrillic name shows whether letters outside ASCII were decoded properly.
TEST(XmlTree, ReadsEveryEncodingADeclarationOrAByteOrderMarkNames)
{
    const QString document = QStringLiteral("<List><Institution ID=\"7\"><NAME>Колледж Северный</NAME></Institution>"
                                            "<!-- a comment --><Institution ID=\"8\"/></List>");
    // The declaration in that case says just UTF-16, without a byte order, so the mark in front is
    // what tells it. The encoder writes the mark at the start of its output, which is why
    // declaration and document go through it in one call.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"EBCDIC with Cyrillic", declaredAs("IBM1025", document)},
        {"UTF-7", utf7WithEncodedEquals(document)},
        {"KOI8-R", declaredAs("KOI8-R", document)},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + declaredAs("UTF-8", document)},
        {"UTF-16 with a byte order mark",
         utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + document)},
        {"no declaration", document.toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const XmlElement root = parseXmlDocument(c.bytes);
            ASSERT_EQ(root.children.size(), 2);
            EXPECT_EQ(root.children[0].attribute(QStringLiteral("ID")), QStringLiteral("7"));
            EXPECT_EQ(root.children[0].child(QStringLiteral("NAME"))->text, QStringLiteral("Колледж Северный"));
            EXPECT_EQ(root.children[1].attribute(QStringLiteral("ID")), QStringLiteral("8"));
        } catch (const Error& error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

// The attributes of a start tag are counted in the characters the document declares, and only where they
// are: '=' in text, comments, character data and quoted values counts for nothing, and neither quotes nor
// '>' there hide the tag that follows.
TEST(XmlTree, CountsTheAttributesOfEveryTagInAnyEncoding)
{
    // Well above the limit of 1024, so counting any of these as attributes would refuse a document
    // that must be read. The case puts them in three times: as text, in a comment and in character
    // data.
    const QString equals(3000, u'=');
    // Each value holds two more '=' besides the one of its attribute, so counting the character
    // would give 3072 for these 1024 attributes; the quote and '>' in the value must not end it or
    // the tag either.
    QString valuesWithEquals = QStringLiteral("<a");
    for (int i = 0; i < 1024; ++i)
        valuesWithEquals += QStringLiteral(" b%1='x=y\"=>'").arg(i);
    valuesWithEquals += QStringLiteral("/>");
    // In the case with '>' in a value, mid(2) cuts the leading "<a", so the 1025 attributes
    // continue the tag of r and make 1026 with its own x.
    const struct
    {
        const char* name;
        QByteArray document;
        bool refused;
    } cases[] = {
        {"1025 attributes in EBCDIC", declaredAs("IBM037", manyAttributes(1025)), true},
        {"60 000 attributes in EBCDIC", declaredAs("IBM037", manyAttributes(60'000)), true},
        {"1025 attributes in UTF-7", utf7WithEncodedEquals(manyAttributes(1025)), true},
        {"60 000 attributes in UTF-7", utf7WithEncodedEquals(manyAttributes(60'000)), true},
        {"1024 attributes in EBCDIC", declaredAs("IBM037", manyAttributes(1024)), false},
        {"after an apostrophe in a comment",
         QStringLiteral("<r><!-- don't --><x/>%1</r>").arg(manyAttributes(1025)).toUtf8(), true},
        {"after a quote in character data",
         QStringLiteral("<r><![CDATA[ \" ]]>%1</r>").arg(manyAttributes(1025)).toUtf8(), true},
        {"after '>' in a value", (QStringLiteral("<r x=\">\"") + manyAttributes(1025).mid(2)).toUtf8(), true},
        {"'=' in text, a comment and character data",
         QStringLiteral("<r>%1<!--%1--><![CDATA[%1]]></r>").arg(equals).toUtf8(), false},
        {"1024 attributes with '=', quotes and '>' in their values", valuesWithEquals.toUtf8(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseXmlDocument(c.document);
            EXPECT_FALSE(c.refused) << "read";
        } catch (const Error& error) {
            EXPECT_TRUE(c.refused) << error.message().toStdString();
            // An unexpected refusal fails the check above; this one makes sure that an expected
            // one comes from the attribute limit and not from a decoding or syntax error.
            EXPECT_TRUE(error.message().contains(QStringLiteral("в одном элементе больше 1024 атрибутов")))
                << error.message().toStdString();
        }
    }
}

// Covers an empty document, an unclosed root, crossed tags, a document type and an undeclared
// entity. The fourth is well formed, as its entity is declared before use, and is refused all the
// same.
TEST(XmlTree, RefusesBrokenDocumentsAndDtds)
{
    const char* broken[] = {
        "",
        "<List><Institution><ID>1</ID></Institution>",
        "<List><A></B></List>",
        "<?xml version=\"1.0\"?><!DOCTYPE List [<!ENTITY e \"x\">]><List>&e;</List>",
        "<List>&undeclared;</List>",
    };
    for (const char* text : broken)
        EXPECT_THROW(parseXmlDocument(QByteArray(text)), Error) << text;
}

// Each bound admits a document right at it and refuses one just beyond it.
TEST(XmlTree, BoundsOfADocument)
{
    // A depth of 2 gives <a><a></a></a>, so the argument is the number of levels with the root
    // included.
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    const auto attributes = [](int count) {
        QByteArray tag = "<a";
        for (int i = 0; i < count; ++i)
            tag += " b" + QByteArray::number(i) + "=\"x\"";
        return tag + "/>";
    };
    // The document takes about twice the bytes here, while the limit on attributes must still be
    // met at the same count.
    const auto utf16 = [](const QByteArray& latin1) {
        QStringEncoder encoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(QString::fromLatin1(latin1)));
    };
    // The root and its children, counting attributes as nodes too.
    const auto nodes = [](qsizetype count) { return "<a b=\"\">" + QByteArray("<c/>").repeated(count - 2) + "</a>"; };
    // Attribute values count as text too: 2 characters are in the value of b and the other chars -
    // 2 in the element.
    const auto text = [](qsizetype chars) { return "<a b=\"xy\">" + QByteArray(chars - 2, 'x') + "</a>"; };
    // The tags and comment signs take 7 bytes before and 7 after the filling, hence 14. The
    // filling is a comment, so it adds to the size in bytes but not to the text or the nodes,
    // whose own limits would otherwise be met first.
    const auto bytes = [](qsizetype size) { return "<a><!--" + QByteArray(size - 14, 'x') + "--></a>"; };
    const struct
    {
        const char* name;
        QByteArray document;
        const char* error; // nullptr: read
    } cases[] = {
        {"32 levels", nested(32), nullptr},
        {"33 levels", nested(33), "вложенность элементов больше 32 уровней"},
        {"1024 attributes", attributes(1024), nullptr},
        {"1025 attributes", attributes(1025), "в одном элементе больше 1024 атрибутов"},
        {"1025 attributes in UTF-16", utf16(attributes(1025)), "в одном элементе больше 1024 атрибутов"},
        {"500 000 nodes", nodes(500'000), nullptr},
        {"500 001 nodes", nodes(500'001), "в документе больше 500000 элементов и атрибутов"},
        {"8 M characters of text", text(8 * 1024 * 1024), nullptr},
        {"one character more", text(8 * 1024 * 1024 + 1), "текст документа длиннее 8388608 знаков"},
        {"16 MiB", bytes(16 * 1024 * 1024), nullptr},
        {"one byte more", bytes(16 * 1024 * 1024 + 1), "документ больше 16 МБ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseXmlDocument(c.document);
            EXPECT_EQ(c.error, nullptr) << "read";
        } catch (const Error& error) {
            // Stops before the message is compared: a null pointer would turn into an empty
            // string, which every message contains.
            ASSERT_NE(c.error, nullptr) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.error))) << error.message().toStdString();
        }
    }
}
