#include "platform/Error.h"
#include "platform/XmlTree.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zorv;

TEST(XmlTree, ReadsTheDeclaredEncodingAndKeepsOrder)
{
    QStringEncoder cp1251("windows-1251");
    const QByteArray bytes = cp1251(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<List><!-- comment -->\n"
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
