/*
 * Checks the rules for an organisation's requisites, first as plain functions and then against a
 * database. The first tests need no storage: they judge typed characters, decide who may edit a
 * field, build refusal texts, compare edits with stored values and turn typed text into a date.
 * The fixture tests then write a row with saveRequisites, read it back with readRequisites, and
 * compare the drop-down entries with counts taken straight from the tables. A map of column names
 * to values is the common currency: judgeRequisiteEdits yields one as its changes, and
 * saveRequisites takes one.
 */
#include "platform/Error.h"
#include "requisites/RequisiteFields.h"
#include "requisites/RequisitesRecord.h"
#include "support/FilledOrganisation.h"
#include "support/ProgramFolder.h"

#include <QDate>

#include <gtest/gtest.h>

namespace zorv::requisites {
namespace {

TEST(RequisiteKeyFilter, TakesOnlyTheCharactersOfItsField)
{
    struct Case
    {
        const char* column;
        // A UTF-16 unit holds a Cyrillic letter as well as a control character given by number.
        // The 8 is Backspace and must pass even in a digits-only field; the 13 is Return and is
        // refused even in POST, which takes letters and commas.
        char16_t typed;
        bool accepted;
    };
    const Case cases[] = {
        {"INN", u'7', true},
        {"INN", u'a', false},
        {"INN", u' ', true},
        {"INN", 8, true},
        {"INN", u'-', false},
        {"OKPO", u'(', false},
        {"KPP", u'Ж', false},
        {"OGRN", u'0', true},
        {"OKATO", u'.', false},
        {"Leader_Tel", u'(', true},
        {"Leader_Tel", u')', true},
        {"Leader_Tel", u'-', true},
        {"Leader_Tel", u'+', false},
        {"Responsible_Tel", u'x', false},
        {"Responsible_Tel", u'9', true},
        {"POST", 13, false},
        {"POST", u'д', true},
        {"POST", u',', true},
        {"NAME", u'!', true},
        {"Email", u'@', true},
        {"Website", u'/', true},
    };
    for (const Case& c : cases) {
        // The failure text prints the character as a number, because a control character would not
        // be readable there.
        EXPECT_EQ(acceptsCharacter(keyFilterFor(QString::fromLatin1(c.column)), QChar(c.typed)), c.accepted)
            << c.column << " " << int(c.typed);
    }
}

TEST(RequisiteFields, HeadEditsTheCodesAndABranchItsName)
{
    const QStringList codes{QStringLiteral("OKOPF"),  QStringLiteral("OKFS"),    QStringLiteral("OKOGU"),
                            QStringLiteral("VID_OU"), QStringLiteral("TYPE_OU"), QStringLiteral("KAT_OU")};
    // The second argument is true for the head. OKFS must give true then false, NAME false then
    // true, and a field in neither group, such as INN, true both times.
    for (const RequisiteField& field : requisiteFields()) {
        const bool code = codes.contains(field.column);
        const bool name = field.column == QLatin1String("NAME");
        EXPECT_EQ(isEditable(field, true), !name) << field.column.toStdString();
        EXPECT_EQ(isEditable(field, false), !code) << field.column.toStdString();
    }
}

TEST(RequisiteMessages, AddBranchRefusalNamesTheSupport)
{
    const platform::Message refusal = addBranchRefusal(QStringLiteral("8 (800) 1"), QStringLiteral("a@b.ru"));
    EXPECT_EQ(refusal.caption, platform::captions::Error);
    EXPECT_EQ(refusal.icon, platform::MessageIcon::Warning);
    // Phone and mail go in as given; the full stop after the mail belongs to the message.
    EXPECT_EQ(refusal.text,
              QStringLiteral("Запрещено добавление (удаление) филиала(ов).\r\n"
                             "В случае отсутствия филиала(ов) в списке - звонить в ЛУРМА по тел.8 (800) 1\r\n"
                             "или отправить письмо на эл.адрес a@b.ru."));
    EXPECT_FALSE(emptyNameRefusal(QStringLiteral("Колледж")).has_value());
    ASSERT_TRUE(emptyNameRefusal(QString()).has_value());
}

TEST(RequisiteEdits, WriteOnlyWhatChangedKeepTheStoredDateAndRefuseABlankName)
{
    const QMap<QString, QVariant> stored{{QStringLiteral("NAME"), QStringLiteral("Колледж")},
                                         {QStringLiteral("OKPO"), QStringLiteral("12345678")},
                                         {QStringLiteral("OKFS"), qlonglong(14)},
                                         {QStringLiteral("Data"), QStringLiteral("2018-10-05")},
                                         {QStringLiteral("Email"), QVariant()}};
    // OKPO, OKFS and Email equal what is stored, and null against null counts as equal, so they
    // drop out. INN has no stored value and is therefore a change. The impossible date arrives as
    // text and is set aside with its own message, without refusing the edits as a whole: INN is
    // still to be written.
    const RequisiteEdits edits = judgeRequisiteEdits(stored, {{QStringLiteral("OKPO"), QStringLiteral("12345678")},
                                                              {QStringLiteral("OKFS"), qlonglong(14)},
                                                              {QStringLiteral("Email"), QVariant()},
                                                              {QStringLiteral("INN"), QStringLiteral("4391500084")},
                                                              {QStringLiteral("Data"), QStringLiteral("31.02.2018")}});
    EXPECT_FALSE(edits.refusal.has_value());
    EXPECT_EQ(edits.changes, (QMap<QString, QVariant>{{QStringLiteral("INN"), QStringLiteral("4391500084")}}));
    ASSERT_EQ(edits.revertedDates.size(), 1);
    EXPECT_EQ(edits.revertedDates[0].first, QStringLiteral("Data"));
    EXPECT_EQ(edits.revertedDates[0].second.text, invalidDateRefusal(QStringLiteral("31.02.2018")).text);

    // A QDate is compared with the stored ISO text by the day it means: 1 February 2019 differs
    // from 2018-10-05, while 5 October 2018 equals it and yields no change.
    EXPECT_EQ(judgeRequisiteEdits(stored, {{QStringLiteral("Data"), QDate(2019, 2, 1)}}).changes.keys(),
              QStringList{QStringLiteral("Data")});
    EXPECT_TRUE(judgeRequisiteEdits(stored, {{QStringLiteral("Data"), QDate(2018, 10, 5)}}).changes.isEmpty());

    // A null value, an empty string and blanks all count as no name. Unlike a bad date, this
    // refuses everything: the valid INN beside it is not kept in the changes either.
    for (const QVariant& name : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  "))}) {
        const RequisiteEdits blank = judgeRequisiteEdits(
            stored, {{QStringLiteral("NAME"), name}, {QStringLiteral("INN"), QStringLiteral("4391500084")}});
        ASSERT_TRUE(blank.refusal.has_value());
        EXPECT_EQ(blank.refusal->text, emptyNameRefusal(QString())->text);
        EXPECT_TRUE(blank.changes.isEmpty());
    }
}

TEST(RequisiteEdits, TypedDateTextBecomesADateOnlyWhenItIsOne)
{
    // Blank text gives a null value, which is how a date is emptied.
    EXPECT_TRUE(typedDate(QStringLiteral(" ")).isNull());
    EXPECT_EQ(typedDate(QStringLiteral("01.02.2019")), QVariant(QDate(2019, 2, 1)));
    EXPECT_EQ(typedDate(QStringLiteral("2019-02-01")), QVariant(QDate(2019, 2, 1)));
    // The first text has the right form but names no existing day, the second lacks its leading
    // zeros, the third is a word. Each comes back as the same string, so the type of the result
    // tells a date from a failed one.
    for (const QString& text : {QStringLiteral("31.02.2019"), QStringLiteral("1.2.2019"), QStringLiteral("вчера")}) {
        EXPECT_EQ(typedDate(text).typeId(), QMetaType::QString) << text.toStdString();
        EXPECT_EQ(typedDate(text).toString(), text);
    }
}

class RequisitesRecordTest : public ::testing::Test
{
protected:
    // The folder must be declared before the connection: the connection is opened from it, and
    // members are destroyed in reverse order, so the connection goes first.
    test::ProgramFolder folder;
    std::unique_ptr<data::Connection> db = folder.open();
};

TEST_F(RequisitesRecordTest, SavesEachKindOfValueAsItsColumnDeclares)
{
    test::insertOrganisation(*db, 1, 1);
    // The key okpo is in lower case on purpose: the value must land in OKPO all the same.
    saveRequisites(*db, 1,
                   {{QStringLiteral("okpo"), QStringLiteral("87654321")},
                    {QStringLiteral("OKFS"), qlonglong(14)},
                    {QStringLiteral("Data"), QDate(2018, 10, 5)},
                    {QStringLiteral("Email"), QVariant()}});
    const auto stored = readRequisites(*db, 1);
    EXPECT_EQ(stored.value(QStringLiteral("OKPO")), QVariant(QStringLiteral("87654321")));
    EXPECT_EQ(stored.value(QStringLiteral("OKFS")).toLongLong(), 14);
    // The check above would also pass for the text "14", since toLongLong converts it; typeof
    // shows that the column really holds an integer.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT typeof(OKFS) FROM T_INSTITUTION")).toString(),
              QStringLiteral("integer"));
    EXPECT_EQ(stored.value(QStringLiteral("Data")).toString(), QStringLiteral("2018-10-05"));
    EXPECT_TRUE(stored.value(QStringLiteral("Email")).isNull());
}

TEST_F(RequisitesRecordTest, RefusesColumnsTheWindowDoesNotEditAndKeepsTheRow)
{
    test::insertOrganisation(*db, 1, 1);
    // Each refused column travels with a valid OKPO. That OKPO still has its inserted value at the
    // end shows that one bad column stops the whole save, not just its own part.
    for (const QString& column : {QStringLiteral("TER"), QStringLiteral("ID"), QStringLiteral("NAME\" = 'x' --")}) {
        EXPECT_THROW(
            saveRequisites(*db, 1, {{QStringLiteral("OKPO"), QStringLiteral("1")}, {column, QStringLiteral("2")}}),
            platform::Error)
            << column.toStdString();
    }
    EXPECT_EQ(readRequisites(*db, 1).value(QStringLiteral("OKPO")).toString(), test::validCodes::OKPO);
}

TEST_F(RequisitesRecordTest, DropDownsOfferOnlySelectedCodes)
{
    const QList<DictionaryEntry> okfs = dictionaryEntries(*db, QStringLiteral("OKFS"));
    ASSERT_FALSE(okfs.isEmpty());
    // The OKFS list is held to the rows marked Selected, the KAT_OU list to its whole table. The
    // count alone would not notice a wrong entry in place of a right one, hence the separate look
    // for id 15.
    EXPECT_EQ(okfs.size(), db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_TITUL_OKFS WHERE Selected")).toInt());
    EXPECT_TRUE(std::none_of(okfs.cbegin(), okfs.cend(), [](const DictionaryEntry& e) { return e.id == 15; }));
    EXPECT_EQ(dictionaryEntries(*db, QStringLiteral("KAT_OU")).size(),
              db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_TITUL_KAT")).toInt());
}

} // namespace
} // namespace zorv::requisites
