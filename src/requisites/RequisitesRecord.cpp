/*
 * Reads and writes an organisation's row of T_INSTITUTION and judges typed values before they are
 * written. typedDate() prepares the text of a date; judgeRequisiteEdits() then compares the typed
 * values with those from readRequisites() and sorts them into a refusal, dates to put back and
 * real changes. Those changes are what saveRequisites() expects: it does not repeat the checks of
 * the name and the dates. The refusal functions only build messages; showing them is left to the
 * caller.
 */
#include "requisites/RequisitesRecord.h"

#include "data/TableColumns.h"
#include "data/Transaction.h"
#include "platform/Error.h"
#include "requisites/RequisiteFields.h"

#include <QDate>

namespace zorv::requisites {

using platform::Message;

namespace {

const QString Table = QStringLiteral("T_INSTITUTION");

// The dictionary behind each drop-down: fixed texts, never built from outside input.
struct Dictionary
{
    const char* column;
    const char* sql;
};

// dictionaryEntries() takes the first selected column as the number and the second as the text, so
// that order must stay. Lists with a Selected condition offer only rows marked 1. The texts are
// converted as Latin-1 and must keep to it.
constexpr Dictionary Dictionaries[] = {
    {"OKOPF", "SELECT ID, KODNAME FROM T_TITUL_OKOPF WHERE Selected = 1 ORDER BY KODNAME"},
    {"OKFS", "SELECT ID, KODNAME FROM T_TITUL_OKFS WHERE Selected = 1 ORDER BY ID"},
    {"OKOGU", "SELECT ID, KODNAME FROM T_TITUL_OKOGU ORDER BY ID"},
    {"VID_OU", "SELECT ID, KODNAME FROM T_TITUL_VID ORDER BY ID"},
    {"TYPE_OU", "SELECT ID, KODNAME FROM T_TITUL_Position ORDER BY ID"},
    {"KAT_OU", "SELECT ID, NAME FROM T_TITUL_KAT ORDER BY ID"},
};

// Null stays null and empties the column. A date is written as ISO text, 25.12.2018 as 2018-12-25;
// other values go through their text and the column's declaration.
QVariant storedValue(const data::TableColumns::Column& column, const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return data::TableColumns::fromText(column, value.toString());
}

} // namespace

// An ID without a row gives an empty map, not an error.
QMap<QString, QVariant> readRequisites(data::Connection& db, qlonglong organisation)
{
    data::Statement row = db.prepare(QStringLiteral("SELECT * FROM T_INSTITUTION WHERE ID = ?"));
    row.bind(1, organisation);
    QMap<QString, QVariant> values;
    if (!row.next())
        return values;
    // Columns are read from 0, while the parameter above is bound from 1.
    for (int i = 0; i < row.columnCount(); ++i)
        values.insert(row.columnName(i), row.value(i));
    return values;
}

QList<DictionaryEntry> dictionaryEntries(data::Connection& db, const QString& column)
{
    QList<DictionaryEntry> entries;
    // A column that has no dictionary matches nothing and gives an empty list.
    for (const Dictionary& dictionary : Dictionaries) {
        if (column.compare(QLatin1String(dictionary.column), Qt::CaseInsensitive) != 0)
            continue;
        data::Statement rows = db.prepare(QString::fromLatin1(dictionary.sql));
        while (rows.next())
            entries.append({rows.value(0).toLongLong(), rows.value(1).toString()});
    }
    return entries;
}

const RequisiteField& requisiteOf(const QString& column)
{
    const RequisiteField* field = findRequisiteField(column);
    if (!field)
        throw platform::Error(QStringLiteral("Поле %1 не относится к реквизитам организации").arg(column));
    return *field;
}

void saveRequisites(data::Connection& db, qlonglong organisation, const QMap<QString, QVariant>& changes)
{
    if (changes.isEmpty())
        return;
    const data::TableColumns columns = data::TableColumns::read(db, Table);
    data::Transaction transaction(db);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        // Called for its exception alone: a column that is not an edited requisite stops the save
        // before any SQL is built for it.
        requisiteOf(it.key());
        const auto column = columns.find(it.key());
        if (!column)
            throw platform::Error(QStringLiteral("В таблице T_INSTITUTION нет поля ") + it.key());
        // The name comes from the declared column list, quoted, never from the caller.
        const QString sql = QStringLiteral("UPDATE T_INSTITUTION SET \"%1\" = ? WHERE ID = ?").arg(column->name);
        db.exec(sql, {storedValue(*column, it.value()), organisation});
    }
    // Reached only when every change went through; an exception in the loop leaves before the
    // commit.
    transaction.commit();
}

std::optional<Message> emptyNameRefusal(const QString& name)
{
    if (!name.trimmed().isEmpty())
        return std::nullopt;
    return Message{platform::captions::Error,
                   QStringLiteral("Наименование образовательного учреждения не введено.\r\n"
                                  "Введите наименование образовательного учреждения."),
                   platform::MessageIcon::Error};
}

Message invalidDateRefusal(const QString& typed)
{
    return Message{platform::captions::Error,
                   QStringLiteral("Дата составления документа %1 не существует.\r\n"
                                  "Введите дату полностью в виде ДД.ММ.ГГГГ, например 25.12.2018.")
                       .arg(typed),
                   platform::MessageIcon::Error};
}

// Gives one of three kinds, which judgeRequisiteEdits() tells apart by type: null for blank input,
// a QDate, or the trimmed text when neither format yields a real day. 25.12.2018 and 2018-12-25
// give the same date; 31.02.2019 comes back as text.
QVariant typedDate(const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(typed, format);
        if (date.isValid())
            return date;
    }
    return typed;
}

RequisiteEdits judgeRequisiteEdits(const QMap<QString, QVariant>& stored, const QMap<QString, QVariant>& typed)
{
    RequisiteEdits edits;
    // Map keys are matched as spelled, so the name must come under NAME in capitals. A blank name
    // ends the judging at once, with no changes; a map without the name passes.
    const auto name = typed.constFind(QStringLiteral("NAME"));
    if (name != typed.cend()) {
        edits.refusal = emptyNameRefusal(name->toString());
        if (edits.refusal)
            return edits;
    }
    QMap<QString, QVariant> kept = typed;
    for (const RequisiteField& field : requisiteFields()) {
        const auto value = kept.constFind(field.column);
        if (field.kind != EditorKind::Date || value == kept.cend() || value->isNull() ||
            value->typeId() == QMetaType::QDate)
            continue;
        // What is left here is text that is no date. It is dropped from the changes with a message
        // of its own, while the other fields are still judged.
        edits.revertedDates.append({field.column, invalidDateRefusal(value->toString())});
        kept.remove(field.column);
    }
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        // QVariant turns a QDate into ISO text, the form storedValue() writes, so an untouched
        // date compares equal. A typed null is no change where the row holds null or an empty
        // text.
        const QVariant before = stored.value(it.key());
        const bool same = it.value().isNull() ? before.isNull() || before.toString().isEmpty()
                                              : !before.isNull() && before.toString() == it.value().toString();
        if (!same)
            edits.changes.insert(it.key(), it.value());
    }
    return edits;
}

Message addBranchRefusal(const QString& supportPhone, const QString& supportMail)
{
    // A contact that the settings leave empty is left out of the text, with the words that would name it.
    QString text = QStringLiteral("Запрещено добавление (удаление) филиала(ов).");
    // Both contacts go in by one arg() call, which fills the markers in a single pass, so a "%2"
    // inside the phone text would stay as it is.
    if (!supportPhone.isEmpty() && !supportMail.isEmpty())
        text += QStringLiteral("\r\nВ случае отсутствия филиала(ов) в списке - звонить в ЛУРМА по тел.%1\r\n"
                               "или отправить письмо на эл.адрес %2.")
                    .arg(supportPhone, supportMail);
    else if (!supportPhone.isEmpty())
        text += QStringLiteral("\r\nВ случае отсутствия филиала(ов) в списке - звонить в ЛУРМА по тел.%1.")
                    .arg(supportPhone);
    else if (!supportMail.isEmpty())
        text += QStringLiteral("\r\nВ случае отсутствия филиала(ов) в списке - отправить письмо на эл.адрес %1.")
                    .arg(supportMail);
    return Message{platform::captions::Error, text, platform::MessageIcon::Warning};
}

Message deleteBranchRefusal()
{
    return Message{platform::captions::Notice, QStringLiteral("Запрещено удаление филиала из списка."),
                   platform::MessageIcon::Warning};
}

} // namespace zorv::requisites
