// Value texts and the windows-1251 document of the output writer.

#include "output/OutputXmlWriter.h"
#include "platform/Windows1251.h"
#include "platform/XmlTree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>
#include <optional>

#include <gtest/gtest.h>

using namespace zorv;
using output::fileValueText;
using output::OutputXmlWriter;

// Checks in memory, with no database or archive, how values become file text and how
// OutputXmlWriter lays out that text as windows-1251 XML. Calls go in document order: begin, then
// attributes, then text or children, then end; document() gives the bytes and closes what is still
// open. Some tests parse the bytes back, and others compare them with a second way of producing
// them: Qt's own XML writer, the general calls beside numberElement, or children written in place
// beside children written apart.
TEST(OutputValueText, FollowsTheFileRules)
{
    // Numbers take a decimal comma and no grouping, and lose an empty fraction. A time of midnight
    // is dropped, so that such a value reads as a plain date, and the hour has no leading zero. A
    // control character becomes one space, which keeps the length of the text; a null gives an
    // empty text.
    const QList<std::pair<QVariant, QString>> cases = {
        {2.5, QStringLiteral("2,5")},
        {15.0, QStringLiteral("15")},
        {0.0, QStringLiteral("0")},
        {-1234567.125, QStringLiteral("-1234567,125")},
        {QVariant(qlonglong(999000)), QStringLiteral("999000")},
        {QVariant(qlonglong(-3)), QStringLiteral("-3")},
        {QDate(2019, 2, 1), QStringLiteral("01.02.2019")},
        {QDateTime(QDate(2019, 3, 5), QTime(0, 0)), QStringLiteral("05.03.2019")},
        {QDateTime(QDate(2019, 3, 5), QTime(9, 5, 3)), QStringLiteral("05.03.2019 9:05:03")},
        {QStringLiteral("  as stored  "), QStringLiteral("  as stored  ")},
        {QStringLiteral("line\vbreak\x01"), QStringLiteral("line break ")},
        {QVariant(), QString()},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(fileValueText(value), text) << value.toString().toStdString();
}

// An empty value is treated differently by kind: an attribute is left out, an element stays as an
// empty one.
TEST(OutputXmlWriter, EmptyValuesGiveEmptyElementsAndNoAttributes)
{
    OutputXmlWriter writer;
    writer.begin(QStringLiteral("Row"));
    writer.attribute(QStringLiteral("ID"), 5);
    // A null and an empty string must both be dropped, since both come out as empty text.
    writer.attribute(QStringLiteral("DIC_VAL"), QVariant());
    writer.attribute(QStringLiteral("EMPTY"), QString());
    writer.element(QStringLiteral("Email"), QVariant());
    writer.begin(QStringLiteral("Column"));
    writer.attribute(QStringLiteral("Field"), QStringLiteral("GR3"));
    writer.text(2.5);
    writer.end();
    writer.end();

    const platform::XmlElement row = platform::parseXmlDocument(writer.document());
    // Comparing the whole list also fails if one of the dropped attributes appears with an empty
    // value.
    EXPECT_EQ(row.attributes, (QList<std::pair<QString, QString>>{{QStringLiteral("ID"), QStringLiteral("5")}}));
    ASSERT_EQ(row.children.size(), 2);
    EXPECT_EQ(row.children[0].name, QStringLiteral("Email"));
    EXPECT_TRUE(row.children[0].text.isEmpty());
    EXPECT_EQ(row.children[1].text, QStringLiteral("2,5"));
}

// Looks at the raw bytes first, because a parser would hide whether a character was written as a
// byte or as a reference, and then at the text that comes back.
TEST(OutputXmlWriter, DocumentIsWindows1251AndKeepsEveryCharacter)
{
    // The Cyrillic letters, quotation marks, №, dash and € are in windows-1251; ✓ and 😀 are not.
    const QString text = QStringLiteral("Колледж «Северный» №1 — Ёлки ✓ 😀 € & <>");
    OutputXmlWriter writer;
    writer.begin(QStringLiteral("Report"));
    writer.element(QStringLiteral("NAME"), text);
    writer.end();
    const QByteArray bytes = writer.document();

    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    EXPECT_TRUE(bytes.contains("\xca\xee\xeb\xeb\xe5\xe4\xe6")); // Колледж
    // The literal is split because a hexadecimal escape takes every hex digit after it: "\xb91"
    // would be read as one number.
    EXPECT_TRUE(bytes.contains("\xb9"
                               "1")); // №1
    EXPECT_TRUE(bytes.contains("&#x2713;"));
    // In a QString this character is a surrogate pair. It has to give one reference to U+1F600,
    // not one for each half.
    EXPECT_TRUE(bytes.contains("&#x1F600;"));
    // 0x1A is the ASCII substitute character, which some encoders put in place of what they cannot
    // write.
    EXPECT_FALSE(bytes.contains('\x1a'));

    QXmlStreamReader reader(bytes);
    EXPECT_EQ(reader.readNext(), QXmlStreamReader::StartDocument);
    EXPECT_EQ(reader.documentEncoding(), QStringLiteral("windows-1251"));
    EXPECT_EQ(platform::parseXmlDocument(bytes).child(QStringLiteral("NAME"))->text, text);
}

// Every character a document may hold comes back from it, those of the code page as one byte each, half a
// surrogate pair as the replacement character.
TEST(OutputXmlWriter, EveryCharacterComesBackAndThoseOfTheCodePageTakeOneByte)
{
    QString every;
    for (char32_t c = 0x20; c < 0x20000; ++c) {
        // Surrogates are no characters by themselves, and XML 1.0 forbids U+FFFE and U+FFFF. The
        // two markup characters are covered by the tests with mixed text.
        if (c == u'<' || c == u'&' || (c >= 0xd800 && c < 0xe000) || c == 0xfffe || c == 0xffff)
            continue;
        // From U+10000 on this appends two QChars, so pairs are tested as well as single units.
        every += QString::fromUcs4(&c, 1);
    }
    const QString halfPair = QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b");
    OutputXmlWriter writer;
    writer.begin(QStringLiteral("Report"));
    writer.element(QStringLiteral("Every"), every);
    writer.element(QStringLiteral("Half"), halfPair);
    writer.end();
    const QByteArray bytes = writer.document();

    const platform::XmlElement report = platform::parseXmlDocument(bytes);
    EXPECT_EQ(report.child(QStringLiteral("Every"))->text, every);
    EXPECT_EQ(report.child(QStringLiteral("Half"))->text, QStringLiteral("a\uFFFDb"));
    const QByteArray cyrillic = "\xc0\xc1\xc2"; // АБВ
    // АБВГ follow one another in Unicode and in the code page, so their four bytes stand side by
    // side with no reference between.
    EXPECT_TRUE(bytes.contains(cyrillic + "\xc3"));
    // U+007F is still one byte, but U+0080 must be a reference: the byte 0x80 means Ђ in
    // windows-1251 and would come back as that letter.
    EXPECT_TRUE(bytes.contains("~\x7f&#x80;"));
}

// The document a general XML writer gives for the same calls (indented by two, encoded afterwards) is the
// one the exchange partners have always read: the writer must match it byte for byte, markup characters,
// white space, characters outside the code page and elements left open included.
TEST(OutputXmlWriter, WritesTheBytesOfAGeneralXmlWriter)
{
    // One call to a writer. End uses neither name nor value, Begin has no value and Text has no
    // name.
    struct Step
    {
        enum { Begin, End, Element, Attribute, Text } kind;
        QString name;
        QVariant value;
    };
    // Holds markup, both kinds of quotes, tab, line feed, carriage return and the "]]>" sequence.
    // It is used as an attribute and as element text, since the two places need different
    // escaping.
    const QString tricky = QStringLiteral("a<b>&c \"d\" 'e'\tf\ng\rh ]]> Ёж № ✓ 😀");
    // Report, Section and both Open elements are never ended by a step. The two Text steps in a
    // row must join to "xy" within one element.
    const std::vector<Step> steps = {
        {Step::Begin, QStringLiteral("Report"), {}},
        {Step::Begin, QStringLiteral("Service"), {}},
        {Step::Element, QStringLiteral("ReportName"), QStringLiteral("СПО-1_2019")},
        {Step::Element, QStringLiteral("Hash"), QVariant()},
        {Step::Element, QStringLiteral("Date"), QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9))},
        {Step::End, {}, {}},
        {Step::Begin, QStringLiteral("Empty"), {}},
        {Step::End, {}, {}},
        {Step::Begin, QStringLiteral("Section"), {}},
        {Step::Attribute, QStringLiteral("ID"), 3},
        {Step::Attribute, QStringLiteral("NONE"), QString()},
        {Step::Attribute, QStringLiteral("TEXT"), tricky},
        {Step::Begin, QStringLiteral("Row"), {}},
        {Step::Attribute, QStringLiteral("ID"), 1},
        {Step::Attribute, QStringLiteral("KEY"), qlonglong(-1234567890123)},
        {Step::Begin, QStringLiteral("Column"), {}},
        {Step::Attribute, QStringLiteral("Field"), QStringLiteral("GR3")},
        {Step::Text, {}, 2.5},
        {Step::End, {}, {}},
        {Step::Begin, QStringLiteral("Column"), {}},
        {Step::Attribute, QStringLiteral("Field"), QStringLiteral("GR4")},
        {Step::Text, {}, QVariant()},
        {Step::End, {}, {}},
        {Step::Element, QStringLiteral("Note"), tricky},
        {Step::End, {}, {}},
        {Step::Begin, QStringLiteral("Row"), {}},
        {Step::Text, {}, QStringLiteral("x")},
        {Step::Text, {}, QStringLiteral("y")},
        {Step::End, {}, {}},
        {Step::Begin, QStringLiteral("Open"), {}},
        {Step::Begin, QStringLiteral("Open"), {}},
    };

    OutputXmlWriter writer;
    QString reference;
    // Writes to a string, so nothing is encoded yet; characters outside the code page are dealt
    // with after the whole text is there.
    QXmlStreamWriter general(&reference);
    general.setAutoFormatting(true);
    general.setAutoFormattingIndent(2);
    for (const Step& step : steps) {
        // The reference takes its value text from the same function as the writer, so a difference
        // points to the XML around the value and not to the number or date format.
        const QString text = fileValueText(step.value);
        switch (step.kind) {
        case Step::Begin:
            writer.begin(step.name);
            general.writeStartElement(step.name);
            break;
        case Step::End:
            writer.end();
            general.writeEndElement();
            break;
        case Step::Element:
            writer.element(step.name, step.value);
            // The general writer knows nothing of empty values, so the choice between an empty
            // element, no attribute and no text is made here.
            if (text.isEmpty())
                general.writeEmptyElement(step.name);
            else
                general.writeTextElement(step.name, text);
            break;
        case Step::Attribute:
            writer.attribute(step.name, step.value);
            if (!text.isEmpty())
                general.writeAttribute(step.name, text);
            break;
        case Step::Text:
            writer.text(step.value);
            if (!text.isEmpty())
                general.writeCharacters(text);
            break;
        }
    }
    // Closes the four elements left open, which document() must do for the other writer.
    general.writeEndDocument();
    // No step starts the document in the general writer, so the declaration is put in front by
    // hand.
    EXPECT_EQ(writer.document(), QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") +
                                     platform::encodeXmlWindows1251(reference));
}

// The value columns' fast path writes what the general calls write, for every kind of number the file text
// knows, after a sibling and inside an element with text alike.
TEST(OutputXmlWriter, NumberElementsWriteTheBytesOfTheGeneralCalls)
{
    // Includes both sides of a change in length: 999999999999999 has fifteen digits and 1e15 has
    // sixteen. Negative zero equals zero in a comparison but carries a sign, and nullopt stands
    // for a column without a value.
    const std::vector<std::optional<double>> values = {
        0.0,
        -0.0,
        15.0,
        -3.0,
        2.5,
        -1234567.125,
        999999999999999.0,
        1e15,
        -1e15,
        1e-7,
        2.5e20,
        0.1 + 0.2,
        123456789012345.6,
        1.0 / 3,
        -0.00001,
        std::nullopt,
        std::numeric_limits<double>::infinity(),
    };
    OutputXmlWriter general;
    OutputXmlWriter fast;
    for (OutputXmlWriter* writer : {&general, &fast}) {
        // Row's start tag is still unfinished when the loop begins, so the first number element
        // also has to finish it; the later ones follow a sibling.
        writer->begin(QStringLiteral("Row"));
        writer->attribute(QStringLiteral("ID"), 1);
    }
    for (const std::optional<double>& value : values) {
        general.begin(QStringLiteral("Column"));
        general.attribute(QStringLiteral("Field"), QStringLiteral("GR7"));
        general.text(value ? QVariant(*value) : QVariant());
        general.end();
        // The opening is passed without its ">" because the end of the tag depends on the value:
        // with nullopt there is no text and the element is written as an empty one.
        fast.numberElement("<Column Field=\"GR7\"", "</Column>", value);
    }
    for (OutputXmlWriter* writer : {&general, &fast}) {
        writer->end();
        // Note starts after Row has ended and so is a second top-level element. Nothing parses
        // this document, as only the bytes are compared.
        writer->begin(QStringLiteral("Note"));
        writer->text(QStringLiteral("text"));
    }
    general.begin(QStringLiteral("Column"));
    general.text(4.0);
    general.end();
    // This element follows text inside Note, where added line breaks or indentation would become
    // part of the text.
    fast.numberElement("<Column", "</Column>", 4.0);
    EXPECT_EQ(fast.document(), general.document());
}

// Children written apart, with and without room for the document before them and with an element dropped, give
// the bytes of the same elements written in place.
TEST(OutputXmlWriter, ChildrenWrittenApartGiveTheBytesOfWritingInPlace)
{
    const auto writeChildren = [](OutputXmlWriter& writer, int count) {
        for (int i = 0; i < count; ++i) {
            writer.begin(QStringLiteral("Sections"));
            writer.attribute(QStringLiteral("ID"), i);
            writer.numberElement("<Column", "</Column>", 2.5);
            writer.end();
        }
    };
    const auto head = [](OutputXmlWriter& writer) {
        writer.begin(QStringLiteral("Report"));
        writer.element(QStringLiteral("Name"), QStringLiteral("Ёж"));
        writer.begin(QStringLiteral("Data"));
    };
    // With no children, Data must come out exactly as if nothing had been tried in it, even though
    // two elements were written and dropped.
    for (const int count : {0, 1, 3}) {
        // No room, too little and plenty: the XML declaration alone is longer than 10 bytes, while
        // the whole head fits into 4096. The room must not show in the result.
        for (const qsizetype front : {0, 10, 4096}) {
            SCOPED_TRACE(testing::Message() << count << " children, room " << front);
            OutputXmlWriter inPlace;
            head(inPlace);
            writeChildren(inPlace, count);

            // Data lies one level below the root, and the children need that depth for the right
            // indentation before any document surrounds them.
            OutputXmlWriter apart = OutputXmlWriter::childrenAt(1, front);
            writeChildren(apart, count);
            // The size is taken between complete elements, so cutting back to it leaves whole
            // elements. The dropped ones start again at ID 0 and would show as repeated IDs if
            // they stayed.
            const qsizetype before = apart.size();
            writeChildren(apart, 2); // dropped again
            apart.truncate(before);
            OutputXmlWriter document;
            head(document);
            // The children's writer is given up by the move and not used again; the next round
            // makes a new one.
            document.children(std::move(apart));
            EXPECT_EQ(document.document(), inPlace.document());
        }
    }
}
