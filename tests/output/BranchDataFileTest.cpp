// Reading the branch data file's document into the two memory tables of the merge.

#include "output/BranchDataFile.h"
#include "platform/Error.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::output;

namespace {

// Builds small XML documents in memory, passes them to readBranchDocument and checks the three
// ways a reading can end: filled tables, a refusal message with no organisations, or a
// platform::Error. document() supplies a matching template code and one institution with ID
// 999000, so a test adds only the fragments it is about, and withRows() narrows this to the rows
// of section 1. Neither an archive nor a database takes part, so the values seen here are those
// before the merge turns empty ones into 0.
QByteArray document(const QString& institution, const QString& sections)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report><Service><CodeTemplate>4444447_2018_P"
                           "</CodeTemplate></Service><Institutions><Institution><ID>999000</ID><NAME>Филиал</NAME>") +
            institution + QStringLiteral("</Institution></Institutions><Data>") + sections +
            QStringLiteral("</Data></Report>"))
        .toUtf8();
}

// Leaves the institution part as document() gives it, so that a case built here can fail only on
// its rows.
QByteArray withRows(const QString& rows)
{
    return document({}, QStringLiteral("<Sections INSTITUTION_ID=\"999000\"><Section ID=\"1\">") + rows +
                            QStringLiteral("</Section></Sections>"));
}

TEST(BranchFileReading, ReadsOrganisationsAndRows)
{
    // The names okpo and gr6 are in lower case on purpose: fields and value columns are found
    // whatever their case. Section 3 is empty and 1002 has no Institution element.
    const BranchFileReading reading = readBranchDocument(document(
        QStringLiteral(
            "<okpo>12345678</okpo><Data>05.03.2019 14:07:09</Data><OKFS>13</OKFS><OKOPF>75203</OKOPF><POST/>"),
        QStringLiteral("<Sections INSTITUTION_ID=\"999000\"><Section ID=\"2\">"
                       "<Row ID=\"1\" DIC_VAL=\"3\"><Column Field=\"GR3\">2,5</Column><Column Field=\"GR4\"></Column>"
                       "<Column Field=\"gr6\">1E-7</Column></Row>"
                       "<Row ID=\"2\"><Column Field=\"GR3\">-3</Column></Row></Section><Section ID=\"3\"/></Sections>"
                       "<Sections INSTITUTION_ID=\"1002\"><Section ID=\"1\"><Row ID=\"1\"/></Section></Sections>")));
    ASSERT_FALSE(reading.refusal);
    // Organisations come from Institution elements alone; the Sections of 1002 add a row but no
    // organisation.
    ASSERT_EQ(reading.file.organisations.size(), 1);
    const FileOrganisation& organisation = reading.file.organisations[0];
    EXPECT_EQ(organisation.id(), 999000);
    EXPECT_EQ(organisation.name(), QStringLiteral("Филиал"));
    EXPECT_EQ(organisation.value(QStringLiteral("OKPO")), QVariant(QStringLiteral("12345678")));
    // The time of day after the date is dropped.
    EXPECT_EQ(organisation.value(QStringLiteral("Data")), QVariant(QDate(2019, 3, 5)));
    // The type follows the field, not the look of the text: OKFS becomes an integer, while OKOPF
    // stays text although it is all digits.
    EXPECT_EQ(organisation.value(QStringLiteral("OKFS")), QVariant(qlonglong(13)));
    EXPECT_EQ(organisation.value(QStringLiteral("OKOPF")), QVariant(QStringLiteral("75203")));
    // An empty element and an absent one, such as INN below, both read as null.
    EXPECT_TRUE(organisation.value(QStringLiteral("POST")).isNull());
    EXPECT_TRUE(organisation.value(QStringLiteral("INN")).isNull());

    const QList<FileDataRow>& rows = reading.file.rows;
    // Two rows of 999000 and one of 1002; a Row without columns still counts, a Section without
    // rows adds nothing.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(std::tuple(rows[0].id, rows[0].form, rows[0].section, rows[0].row, rows[0].dicVal),
              std::tuple(999000, 447, 2, 1, 3));
    // values[0] is GR3, so GRn is at index n - 3. The decimal separator is a comma.
    EXPECT_EQ(rows[0].values[0], 2.5);
    EXPECT_EQ(rows[0].values[1], std::nullopt);
    EXPECT_EQ(rows[0].values[2], std::nullopt) << "a Row without a Column for GR5";
    EXPECT_EQ(rows[0].values[3], 1E-7);
    // The writers leave DIC_VAL out when it is empty: such a row has the column's default.
    EXPECT_EQ(rows[1].dicVal, 0);
    // The reader takes negative numbers; they are refused later, when the merge replaces the
    // branch.
    EXPECT_EQ(rows[1].values[0], -3.0);
    EXPECT_EQ(std::tuple(rows[2].id, rows[2].section, rows[2].row), std::tuple(1002, 1, 1));
}

// The Unknown element alone would end the reading with an error, so getting a refusal instead
// shows that the template is compared first.
TEST(BranchFileReading, AnotherTemplateIsRefusedBeforeAnythingIsRead)
{
    // The second case removes the CodeTemplate element altogether, which counts as a mismatch too.
    for (const QString& service : {QStringLiteral("<CodeTemplate>4444447_2017_P</CodeTemplate>"), QString()}) {
        QByteArray bytes = document(QStringLiteral("<Unknown/>"), {});
        bytes.replace("<CodeTemplate>4444447_2018_P</CodeTemplate>", service.toUtf8());
        const BranchFileReading reading = readBranchDocument(bytes);
        ASSERT_TRUE(reading.refusal);
        EXPECT_EQ(*reading.refusal,
                  platform::Message({platform::captions::Error,
                                     QStringLiteral("Невозможно загрузить данные филиала. Несоответствие версий "
                                                    "шаблонов формы"),
                                     platform::MessageIcon::Warning}));
        EXPECT_TRUE(reading.file.organisations.isEmpty());
    }
}

TEST(BranchFileReading, MalformedDocumentsAreRefusedWhole)
{
    // Each document has one fault. GR14 is the first name past the eleven value columns GR3 to
    // GR13, "inf" is a text that common number conversions accept, and chopped(3) cuts the closing
    // Report tag short.
    const struct
    {
        const char* name;
        QByteArray document;
        // A part of the expected message, enough to show that the error comes from the intended
        // fault and not from another one.
        QString error;
    } cases[] = {
        {"element that names no field", document(QStringLiteral("<Unknown/>"), {}), QStringLiteral("«Unknown»")},
        {"integer field", document(QStringLiteral("<OKFS>13a</OKFS>"), {}),
         QStringLiteral("«13a» поля OKFS не является целым")},
        {"text longer than its field", document(QStringLiteral("<OKPO>123456789</OKPO>"), {}),
         QStringLiteral("OKPO длиннее 8")},
        {"date that does not exist", document(QStringLiteral("<Data>31.02.2019</Data>"), {}),
         QStringLiteral("не является датой")},
        {"date in another format", document(QStringLiteral("<Data>2019-02-01</Data>"), {}),
         QStringLiteral("не является датой")},
        {"Sections without organisation", document({}, QStringLiteral("<Sections><Section ID=\"1\"/></Sections>")),
         QStringLiteral("нет атрибута INSTITUTION_ID")},
        {"section that is no number",
         document({}, QStringLiteral("<Sections INSTITUTION_ID=\"999000\"><Section ID=\"x\"/></Sections>")),
         QStringLiteral("«x» атрибута ID элемента Section")},
        {"Row without ID", withRows(QStringLiteral("<Row DIC_VAL=\"1\"/>")), QStringLiteral("нет атрибута ID")},
        {"row out of range", withRows(QStringLiteral("<Row ID=\"70000\"/>")),
         QStringLiteral("вне допустимого диапазона")},
        {"building kind that is no number", withRows(QStringLiteral("<Row ID=\"1\" DIC_VAL=\"a\"/>")),
         QStringLiteral("DIC_VAL")},
        {"Column that would change a key",
         withRows(QStringLiteral("<Row ID=\"1\"><Column Field=\"ID_FORM\">448</Column></Row>")),
         QStringLiteral("«ID_FORM»")},
        {"Column beyond the value columns",
         withRows(QStringLiteral("<Row ID=\"1\"><Column Field=\"GR14\">1</Column></Row>")), QStringLiteral("«GR14»")},
        {"decimal point", withRows(QStringLiteral("<Row ID=\"1\"><Column Field=\"GR3\">2.5</Column></Row>")),
         QStringLiteral("«2.5» графы GR3 не является числом")},
        {"infinity", withRows(QStringLiteral("<Row ID=\"1\"><Column Field=\"GR3\">inf</Column></Row>")),
         QStringLiteral("не является числом")},
        {"document type declaration",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Report [<!ENTITY a \"b\">]><Report/>"), QStringLiteral("DTD")},
        {"not well-formed", document({}, {}).chopped(3), QStringLiteral("ошибка в XML")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readBranchDocument(c.document);
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // to the next case.
            ADD_FAILURE() << "read";
        } catch (const platform::Error& error) {
            EXPECT_TRUE(error.message().contains(c.error)) << error.message().toStdString();
        }
    }
}

} // namespace
