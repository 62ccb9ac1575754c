/*
 * Holds the table of requisites that can be edited and answers questions about it: which field
 * belongs to a column, which typed characters it takes and who may change it. The other functions
 * work from the entries of this one table or from the values stored in them. An unknown column is
 * not an error here: it has no field, and its key filter lets everything through.
 */
#include "requisites/RequisiteFields.h"

namespace zorv::requisites {

const QList<RequisiteField>& requisiteFields()
{
    using K = EditorKind;
    using F = KeyFilter;
    using E = EditableFor;
    // Built at the first call and never changed, so references and pointers to its entries stay
    // valid. The values follow the member order of RequisiteField. The length is 0 for Choice and
    // Date entries, which are not typed as free text. A new Choice column also needs its query in
    // the dictionaries of RequisitesRecord.cpp, or its list of entries stays empty.
    static const QList<RequisiteField> fields{
        {QStringLiteral("NAME"), QStringLiteral("Наименование образовательной организации"), K::Line, F::Any,
         E::BranchOnly, 255},
        {QStringLiteral("NAME_FULL"), QStringLiteral("Полное наименование образовательной организации (по уставу)"),
         K::Text, F::NoEnter, E::Both, 500},
        {QStringLiteral("INN"), QStringLiteral("ИНН"), K::Line, F::Digits, E::Both, 12},
        {QStringLiteral("OGRN"), QStringLiteral("ОГРН"), K::Line, F::Digits, E::Both, 13},
        {QStringLiteral("KPP"), QStringLiteral("КПП"), K::Line, F::Digits, E::Both, 9},
        {QStringLiteral("OKPO"), QStringLiteral("ОКПО"), K::Line, F::Digits, E::Both, 8},
        {QStringLiteral("POST"), QStringLiteral("Почтовый адрес"), K::Text, F::NoEnter, E::Both, 255},
        {QStringLiteral("OKOPF"), QStringLiteral("Код организационно-правовых форм ОКОПФ"), K::Choice, F::Any,
         E::HeadOnly, 0},
        {QStringLiteral("OKFS"), QStringLiteral("Код формы собственности по ОКФС"), K::Choice, F::Any, E::HeadOnly, 0},
        {QStringLiteral("OKOGU"), QStringLiteral("Код ведомства по ОКОГУ"), K::Choice, F::Any, E::HeadOnly, 0},
        {QStringLiteral("VID_OU"), QStringLiteral("Локальный код категории образовательной организации"), K::Choice,
         F::Any, E::HeadOnly, 0},
        {QStringLiteral("TYPE_OU"), QStringLiteral("Локальный код месторасположения"), K::Choice, F::Any, E::HeadOnly,
         0},
        {QStringLiteral("KAT_OU"), QStringLiteral("Категория организации"), K::Choice, F::Any, E::HeadOnly, 0},
        {QStringLiteral("OKATO"), QStringLiteral("Код территории по ОКТМО"), K::Line, F::Digits, E::Both, 50},
        {QStringLiteral("Leader_Fio"), QStringLiteral("Руководитель организации"), K::Line, F::Any, E::Both, 100},
        {QStringLiteral("Leader_Tel"), QStringLiteral("Номер контактного телефона руководителя организации"), K::Line,
         F::Phone, E::Both, 100},
        {QStringLiteral("Responsible_Position"), QStringLiteral("Должность"), K::Line, F::Any, E::Both, 100},
        {QStringLiteral("Responsible_Fio"), QStringLiteral("Ф.И.О."), K::Line, F::Any, E::Both, 100},
        {QStringLiteral("Responsible_Tel"), QStringLiteral("Номер контактного телефона"), K::Line, F::Phone, E::Both,
         100},
        {QStringLiteral("Website"), QStringLiteral("Адрес web-сайта"), K::Line, F::Any, E::Both, 50},
        {QStringLiteral("Email"), QStringLiteral("Адрес электронной почты"), K::Line, F::Any, E::Both, 50},
        {QStringLiteral("Data"), QStringLiteral("Дата составления документа"), K::Date, F::Any, E::Both, 0},
    };
    return fields;
}

const RequisiteField* findRequisiteField(const QString& column)
{
    for (const RequisiteField& field : requisiteFields()) {
        // "leader_fio" finds the entry declared as "Leader_Fio".
        if (field.column.compare(column, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

KeyFilter keyFilterFor(const QString& column)
{
    const RequisiteField* field = findRequisiteField(column);
    return field ? field->keys : KeyFilter::Any;
}

bool acceptsCharacter(KeyFilter filter, QChar typed)
{
    const char16_t c = typed.unicode();
    // Compares codes and does not ask QChar::isDigit(), which would also accept the digits of
    // other scripts. Backspace arrives as a character too, and refusing it would keep the user
    // from correcting the entry.
    const bool digitOrSpace = (c >= u'0' && c <= u'9') || c == u' ' || c == 8;
    switch (filter) {
    case KeyFilter::Any:
        return true;
    case KeyFilter::Digits:
        return digitOrSpace;
    case KeyFilter::Phone:
        return digitOrSpace || c == u'(' || c == u')' || c == u'-';
    case KeyFilter::NoEnter:
        // Enter can come as a carriage return (13) or a line feed (10); both are refused, so the
        // text stays on one line.
        return c != 13 && c != 10;
    }
    // Reached only by a value outside the enumeration, which then restricts nothing.
    return true;
}

// `head` is true for the head organisation. NAME, marked BranchOnly, is then locked while OKFS,
// marked HeadOnly, is open; for a branch it is the other way round.
bool isEditable(const RequisiteField& field, bool head)
{
    switch (field.editable) {
    case EditableFor::Both:
        return true;
    case EditableFor::HeadOnly:
        return head;
    case EditableFor::BranchOnly:
        return !head;
    }
    return true;
}

} // namespace zorv::requisites
