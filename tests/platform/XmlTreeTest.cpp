/*
 * Checks parseXmlDocument from both sides: what it reads into a tree of XmlElement, and what it
 * refuses by throwing Error. The first test walks a small tree by child index, so it also fixes
 * that comments and the white space between elements leave no children behind. The refusal test
 * asks for an Error and nothing more, while the bounds test builds its documents from a count and
 * compares part of the message, so that a document refused for another reason than its own bound
 * fails.
 */
#include "platform/XmlTree.h"
#include "platform/Error.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zorv;

TEST(XmlTree, ReadsTheDeclaredEncodingAndKeepsOrder)
{
    QStringEncoder cp1251("windows-1251");
    // The encoder produces real windows-1251 bytes, so the Cyrillic name compares equal further
    // down only if the parser follows the encoding declaration.
    const QByteArray bytes =
        cp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<List><!-- comment -->\n"
                              "  <Institution><ID>1</ID><NAME>Колледж №1 «Северный»</NAME><OKPO/></Institution>\n"
                              "  <Institution a=\"x\" b=\"y\"><ID>2</ID></Institution>\n</List>"));
    const XmlElement root = parseXmlDocument(bytes);
    EXPECT_EQ(root.name, QStringLiteral("List"));
    ASSERT_EQ(root.children.size(), 2);
    const XmlElement& first = root.children[0];
    ASSERT_EQ(first.children.size(), 3);
    EXPECT_EQ(first.children[1].text, QStringLiteral("Колледж №1 «Северный»"));
    EXPECT_TRUE(first.children[2].text.isEmpty());
    EXPECT_EQ(root.children[1].attribute(QStringLiteral("b")), QStringLiteral("y"));
    EXPECT_FALSE(root.children[1].hasAttribute(QStringLiteral("c")));
}

TEST(XmlTree, RefusesBrokenDocumentsAndDtds)
{
    // The fourth text is complete and declares the entity it uses, so its refusal is down to the
    // DTD; the fifth uses an entity that nothing declares.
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
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    const auto attributes = [](int count) {
        QByteArray tag = "<a";
        for (int i = 0; i < count; ++i)
            tag += " b" + QByteArray::number(i) + "=\"x\"";
        return tag + "/>";
    };
    const auto utf16 = [](const QByteArray& latin1) {
        QStringEncoder encoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(QString::fromLatin1(latin1)));
    };
    // The root and its children, counting attributes as nodes too.
    const auto nodes = [](qsizetype count) { return "<a b=\"\">" + QByteArray("<c/>").repeated(count - 2) + "</a>"; };
    // The two characters of the attribute value count towards the text, hence chars - 2 in the
    // content: for 8388608 the element itself holds 8388606.
    const auto text = [](qsizetype chars) { return "<a b=\"xy\">" + QByteArray(chars - 2, 'x') + "</a>"; };
    // The markup takes 7 bytes on each side of the filler, 14 together. A comment adds neither
    // nodes nor text, so the size of the document is the one bound it can reach.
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
            // Without an expected text the next check would pass on any message, because a null
            // pointer becomes an empty QString and contains() finds that everywhere.
            ASSERT_NE(c.error, nullptr) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.error))) << error.message().toStdString();
        }
    }
}
