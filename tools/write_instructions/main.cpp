// Writes the filling instructions "Указания по заполнению формы ЗОРВ.doc" from the form template data and the
// control rule tables, so that the document always says what the program checks:
//   write_instructions db/form447-reference.json OUTPUT.doc
// The document is RTF, which word processors open under the ".doc" name the program ships it with.

#include "control/RuleTable.h"
#include "data/FormEdition.h"
#include "data/ValueColumns.h"
#include "entry/CodeLists.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace zorv;
using namespace zorv::control;

namespace {

// The upper half of windows-1251, the code page the document declares: character -> byte.
const QHash<char16_t, uchar>& windows1251()
{
    // Built on the first call and kept, as rtfText asks for the table at each character outside
    // ASCII.
    static const QHash<char16_t, uchar> table = [] {
        QHash<char16_t, uchar> map;
        QStringDecoder decoder("windows-1251");
        // Each byte is decoded alone and entered in reverse: 0xd3 decodes to U+0423, so the table
        // maps 1059 to 0xd3. A byte that decodes to the replacement character gets no entry, and
        // rtfText then has no byte to offer.
        for (int byte = 0x80; byte <= 0xff; ++byte) {
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter)
                map.insert(decoded[0].unicode(), static_cast<uchar>(byte));
        }
        return map;
    }();
    return table;
}

// RTF text: the markup characters escaped; every character outside ASCII as Word writes it, a Unicode escape
// followed by its byte in the declared code page (\u1059\'d3), or "?" where the code page has none. Readers
// with Unicode take the escape and skip the one fallback character (\uc1), readers without it show the byte.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Unescaped, these three would start a control word or open and close a group, and so
        // break the document's structure.
        if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, static_cast<char>(u));
        else if (u == '\n')
            out += "\\line ";
        else if (u < 0x80)
            out += static_cast<char>(u);
        else {
            // RTF takes the number as a signed 16-bit value, so code units above 32767 come out
            // negative: U+FFFD is written as -3. A character outside the basic plane is two code
            // units and gets two escapes, each with its own fallback. The fallback also ends the
            // number, so a digit that follows in the text is not read as part of it.
            out += "\\u" + QByteArray::number(static_cast<qint16>(u));
            if (const auto byte = windows1251().constFind(u); byte != windows1251().cend())
                out += "\\'" + QByteArray::number(*byte, 16);
            else
                out += '?';
        }
    }
    return out;
}

// Collects the document as RTF in the order of the calls. Each paragraph starts with \pard, which
// drops the previous one's alignment, indents and spacing but not its bold or font size; a method
// that sets those must therefore reset them before \par. Text is passed in plain, as the methods
// escape it themselves, and passing it through rtfText beforehand would escape it twice.
class RtfDocument
{
public:
    // Font sizes are in half points and spacing in twentieths of a point: \fs32 is 16 pt, \sb240
    // is 12 pt, and \fs24 returns to the body's 12 pt.
    void title(const QString& text)
    {
        m_body += "\\pard\\qc\\sb240\\sa240\\b\\fs32 " + rtfText(text) + "\\b0\\fs24\\par\n";
    }
    // \keepn keeps the heading on the same page as the paragraph after it.
    void heading(const QString& text)
    {
        m_body += "\\pard\\keepn\\sb360\\sa120\\b\\fs28 " + rtfText(text) + "\\b0\\fs24\\par\n";
    }
    void subheading(const QString& text) { m_body += "\\pard\\keepn\\sb200\\sa80\\b " + rtfText(text) + "\\b0\\par\n"; }
    void paragraph(const QString& text) { m_body += "\\pard\\qj\\sa80 " + rtfText(text) + "\\par\n"; }
    // A hanging indent: the text stands at 567 twips, 1 cm, and the first line begins 283 twips
    // further left with the dash. The tab brings the text back to the indent, so wrapped lines
    // align with it.
    void item(const QString& text)
    {
        m_body += "\\pard\\li567\\fi-283\\sa40 " + rtfText(QStringLiteral("–")) + "\\tab " + rtfText(text) + "\\par\n";
    }

    QByteArray bytes() const
    {
        return "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\n"
               "\\paperw11906\\paperh16838\\margl1418\\margr850\\margt1134\\margb1134\\f0\\fs24\n" +
               m_body + "}\n";
    }

private:
    QByteArray m_body;
};

// Pads to two digits as the form numbers its rows: 5 gives "05" and 12 stays "12".
QString twoDigits(int row)
{
    return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

// A rule's text for one row or column it runs at; the values the protocol adds are not part of the relation.
QString relationText(const rules::Rule& rule, int row, int column)
{
    // A row or column of 0 means that none is fixed, and the text then shows the letter N in place
    // of a number.
    QString text;
    for (const MessageTemplate::Part& part : rule.name.parts()) {
        switch (part.token) {
        case MessageTemplate::Token::Text:
            text += part.text;
            break;
        case MessageTemplate::Token::Column:
            text += column ? QString::number(column) : QStringLiteral("N");
            break;
        case MessageTemplate::Token::Row:
            text += row ? QString::number(row) : QStringLiteral("N");
            break;
        case MessageTemplate::Token::TwoDigitRow:
            // The template can refer to a row at an offset from the one the rule runs at: row 3
            // with the number 1 gives "04". Without a fixed row there is nothing to add to, hence
            // "NN".
            text += row ? twoDigits(row + part.number) : QStringLiteral("NN");
            break;
        case MessageTemplate::Token::Kind:
            text += QStringLiteral("<вид здания>");
            break;
        default:
            // The remaining tokens have no value outside a control run, so an ellipsis keeps their
            // place in the sentence.
            text += QStringLiteral("…");
            break;
        }
    }
    return text.trimmed();
}

// A sentence of the document: capital first letter, "графа" and "строка" in lower case after it.
QString sentence(QString text)
{
    // The lookbehind wants a visible character and one space before the word, so a word that opens
    // the text keeps its capital. The Unicode option makes \b treat Cyrillic letters as word
    // characters. "Строка 05 Графа 3" becomes "Строка 05 графа 3".
    static const QRegularExpression inner(QStringLiteral(R"((?<=\S\s)(Графа|Строка)\b)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // One letter replaces one letter, so the positions stay valid and the search can go on from
    // the end of the last match.
    for (auto match = inner.match(text); match.hasMatch(); match = inner.match(text, match.capturedEnd()))
        text.replace(match.capturedStart(), 1, text.at(match.capturedStart()).toLower());
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The text of a rule as the document states it: a zero as "0", not as the value pattern's "0.0", and the
// range of codes that the rule really accepts.
QString mendedRuleText(const rules::Rule& rule, QString text)
{
    // The word boundaries limit this to a zero standing alone: "10.0" and "0.05" are left as they
    // are.
    static const QRegularExpression zeroPattern(QStringLiteral(R"(\b0\.0\b)"));
    text.replace(zeroPattern, QStringLiteral("0"));
    if (rule.kind == rules::Kind::Code && !rule.codes.empty()) {
        const auto [low, high] = std::minmax_element(rule.codes.begin(), rule.codes.end());
        // True when the codes run without a gap, provided none is repeated: 1 to 7 gives 7 - 1 + 1
        // = 7, the size of the list. For 1, 2 and 5 the span is 5 but the size 3, and the
        // template's wording stays, as a range would promise codes the rule refuses.
        if (*high - *low + 1 == int(rule.codes.size())) {
            static const QRegularExpression range(QStringLiteral(R"(код от \d+ до \d+)"));
            text.replace(range, QStringLiteral("код от %1 до %2").arg(*low).arg(*high));
        }
    }
    // Has to come before sentence, whose pattern expects exactly one space before the word it puts
    // in lower case.
    text.replace(QRegularExpression(QStringLiteral("\\s{2,}")), QStringLiteral(" "));
    return sentence(text);
}

// An empty onlyAt means everywhere, and exceptAt wins over onlyAt: with onlyAt 1, 2, 3 and
// exceptAt 2 the rule runs at 1 and 3.
bool runsAt(const rules::Rule& rule, int value)
{
    const auto has = [value](const std::vector<int>& list) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    return (rule.onlyAt.empty() || has(rule.onlyAt)) && !has(rule.exceptAt);
}

// Every relation the rules of a section check, each once, in the order they run.
QStringList relations(const rules::SectionRules& section)
{
    QStringList texts;
    for (const rules::Loop& loop : section.loops) {
        // A loop without values still has its rules described once, with 0 as the value that
        // relationText shows as N.
        const std::vector<int> values = loop.values.empty() ? std::vector<int>{0} : loop.values;
        for (const rules::Rule& rule : loop.rules) {
            for (const int value : values) {
                // The 0 of a loop without values is no real row or column, so the rule's
                // restrictions are not applied to it.
                if (value && !runsAt(rule, value))
                    continue;
                // The second dimension, handled the same way: a rule that names no places there is
                // stated once with 0.
                const std::vector<int> within = rule.within.empty() ? std::vector<int>{0} : rule.within;
                for (const int other : within) {
                    // The loop's value is a column when it runs over columns and a row otherwise;
                    // the value from within takes the other part.
                    const bool overRows = loop.over != rules::Over::Columns;
                    const QString text =
                        mendedRuleText(rule, relationText(rule, overRows ? value : other, overRows ? other : value));
                    // A rule whose text names neither the row nor the column gives the same
                    // sentence for each value, and it is listed only the first time.
                    if (!texts.contains(text))
                        texts << text;
                }
            }
        }
    }
    return texts;
}

// Joins the levels of a column's heading from the outermost inwards, with ": " between them:
// "Здание:", "адрес" and the number "3" give "Здание: адрес". The last level is dropped
// unconditionally, so the list needs at least one.
QString columnTitle(const QJsonObject& column)
{
    QStringList levels;
    for (const QJsonValue& level : column.value(QStringLiteral("title_levels")).toArray())
        levels << level.toString();
    levels.removeLast(); // the column's number
    // "Здание:" already ends in its colon.
    QString title;
    for (const QString& level : std::as_const(levels)) {
        if (!title.isEmpty())
            title += title.endsWith(QLatin1Char(':')) ? QStringLiteral(" ") : QStringLiteral(": ");
        title += level.trimmed();
    }
    return title;
}

// Serves a section and its appendix alike, since both are objects with the same keys for units,
// columns and rows.
void describePart(RtfDocument& document, const QJsonObject& part)
{
    document.paragraph(part.value(QStringLiteral("okei")).toString());
    document.subheading(QStringLiteral("Графы"));
    for (const QJsonValue& value : part.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject column = value.toObject();
        // A column whose field is not a value column gives 0 here and is left out of the list.
        if (data::valueColumnNumber(column.value(QStringLiteral("field")).toString()))
            document.item(QStringLiteral("Графа %1 – %2")
                              .arg(column.value(QStringLiteral("num")).toInt())
                              .arg(columnTitle(column)));
    }
    document.subheading(QStringLiteral("Строки"));
    for (const QJsonValue& value : part.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject row = value.toObject();
        document.item(
            QStringLiteral("Строка %1 – %2")
                .arg(row.value(QStringLiteral("display")).toString(), row.value(QStringLiteral("name")).toString()));
    }
}

// A code of a drop-down list as the document states it: "код 1 – ниже 256 Кбит/сек".
QString codeItem(const entry::CodeItem& code)
{
    // Runs of spaces are reduced to one first, so that the hyphen is found between single spaces
    // and can become a dash.
    QString text = code.text.simplified();
    text.replace(QStringLiteral(" - "), QStringLiteral(" – "));
    return text;
}

void codeItems(RtfDocument& document, const entry::CodeList& codes)
{
    for (const entry::CodeItem& code : codes) {
        if (code.key != 0) // "не выбрано": no code entered yet
            document.item(codeItem(code));
    }
}

// Fixed wording that takes nothing from the form data, so a change to the requisites has to be
// carried over here by hand.
void titlePage(RtfDocument& document)
{
    document.heading(QStringLiteral("Титульный лист"));
    document.paragraph(QStringLiteral(
        "Титульный лист заполняется из реквизитов организации (команда «Реквизиты», клавиша F2); в самой форме "
        "он не редактируется. Указываются:"));
    // Neighbouring literals join into one item and only a comma starts the next, so a lost comma
    // would silently merge two items.
    for (const char* line : {
             "наименование отчитывающейся организации – ее полное наименование; филиал указывает свое "
             "наименование;",
             "почтовый адрес организации с почтовым индексом;",
             "код формы (447) и коды организации: ОКПО, ОКОПФ, ОКФС, ОКОГУ;",
             "локальный код категории и локальный код месторасположения организации;",
             "руководитель организации и должностное лицо, ответственное за предоставление статистической "
             "информации: должность, фамилия и инициалы, номер контактного телефона;",
             "дата составления документа.",
         })
        document.item(QString::fromUtf8(line));
    document.paragraph(QStringLiteral(
        "ИНН, КПП и ОГРН на титульный лист не выводятся, но хранятся в реквизитах и проверяются (ниже). На "
        "бумажном бланке руководитель и ответственное лицо расписываются в отведенных для подписи местах и "
        "пишут дату составления документа: «число» месяц 20__ г."));
}

// These checks are described in fixed text and not derived from the rule tables as the sections'
// relations are. A change to how the program checks a code must be repeated here.
void codeChecks(RtfDocument& document)
{
    document.heading(QStringLiteral("Проверка кодов организации"));
    document.paragraph(
        QStringLiteral("Команда «Протокол контроля» (клавиша F9) вместе с контрольными соотношениями проверяет коды из "
                       "реквизитов. Код, не прошедший проверку, попадает в протокол контроля. Проверяется следующее:"));
    // By this rule the digits 123456789 give the sum 279, which leaves 4 modulo 11, so 1234567894
    // passes.
    document.item(QStringLiteral(
        "ИНН – ровно 10 цифр; десятая цифра – контрольная: сумма первых девяти цифр, умноженных на 2, 4, 10, 3, 5, "
        "9, 4, 6, 8, берется по модулю 11, затем по модулю 10, и должна совпасть с десятой цифрой. ИНН из 12 "
        "цифр (ИНН физического лица) не принимается;"));
    document.item(QStringLiteral("КПП – ровно 9 знаков;"));
    // The digits 1234567 give 140, which leaves 8, so 12345678 passes. The second weights matter
    // for 0000003: 21 leaves 10, then 27 leaves 5, and the full code is 00000035.
    document.item(QStringLiteral(
        "ОКПО – ровно 8 цифр; восьмая цифра – контрольная: сумма первых семи цифр, умноженных на 1, 2, 3, 4, 5, "
        "6, 7, берется по модулю 11; если получилось 10, сумма считается заново с весами 3, 4, 5, 6, 7, 8, 9, "
        "берется по модулю 11, а остаток 10 заменяется на 0;"));
    // The second modulus turns a remainder of 10 into 0: 100000000000 leaves 10 modulo 11, so its
    // check digit is 0.
    document.item(QStringLiteral(
        "ОГРН – ровно 13 цифр; тринадцатая цифра – контрольная: число из первых двенадцати цифр берется по "
        "модулю 11, затем по модулю 10, и должно совпасть с тринадцатой цифрой."));
}

// The meaning of the codes a section's cells take.
void sectionCodes(RtfDocument& document, int id)
{
    // Only sections 2 and 8 have code lists of their own to spell out; for the others nothing is
    // added.
    if (id == 2) {
        document.subheading(QStringLiteral("Коды"));
        document.paragraph(QStringLiteral("Графы 3, 4 и 5 (по каждому зданию):"));
        codeItems(document, entry::yesNoCodes());
        document.paragraph(
            QStringLiteral("Графа 8, строка 01 (учебно-лабораторные здания) – наличие доступа к Wi-Fi:"));
        // The Wi-Fi codes are fetched by row, so each kind of building is described with its own
        // list.
        codeItems(document, entry::wifiCodes(1));
        document.paragraph(QStringLiteral("Графа 8, строка 02 (общежития) – наличие доступа к Wi-Fi:"));
        codeItems(document, entry::wifiCodes(2));
        document.paragraph(QStringLiteral(
            "В графе 7 указывается год последнего капитального ремонта; если в здании не проводился капитальный "
            "ремонт, указывается «0»."));
    } else if (id == 8) {
        document.subheading(QStringLiteral("Коды"));
        document.paragraph(QStringLiteral("Графа 3 – интервал максимальной скорости доступа к Интернету:"));
        codeItems(document, entry::speedCodes());
        document.paragraph(QStringLiteral(
            "Код 0 указывается по всем строкам, если у организации нет доступа к Интернету (раздел 2.1, строка 05, "
            "графа 3 = 0)."));
    }
}

// Whether a section's rules accept the yes/no codes somewhere.
bool hasYesNoCodes(int id)
{
    // A section without rules has a null entry, which counts as having no such codes.
    const rules::SectionRules* checks = rules::rulesOfSection(id);
    if (!checks)
        return false;
    for (const rules::Loop& loop : checks->loops) {
        for (const rules::Rule& rule : loop.rules) {
            // The whole list must be 1, 2 in this order; a rule that accepts a third code as well
            // does not count.
            if (rule.kind == rules::Kind::Code && rule.codes == std::vector<int>{1, 2})
                return true;
        }
    }
    return false;
}

// Puts the document together: the general remarks, the title page and the code checks first, then
// each section with its columns, rows, crossed-out cells, codes and relations.
QByteArray instructions(const QJsonObject& form)
{
    RtfDocument document;
    document.title(QStringLiteral("Указания по заполнению формы ЗОРВ\n") + data::CurrentForm.windowTitle.toString());
    document.paragraph(QStringLiteral(
        "Форма заполняется отдельно по головной образовательной организации и по каждому ее филиалу. "
        "Значения вводятся в единицах измерения, указанных в заголовке раздела (коды по ОКЕИ), с указанным там "
        "числом десятичных знаков; десятичный разделитель – запятая. Защищенные и зачеркнутые ячейки не "
        "заполняются. В кодовых графах указываются только перечисленные в заголовке раздела коды."));
    document.paragraph(QStringLiteral(
        "По каждому разделу ниже перечислены его графы и строки и контрольные соотношения, которые проверяет "
        "команда «Протокол контроля». Нарушенное соотношение попадает в протокол контроля под своим текстом; "
        "в протоколе к нему добавляются фактические значения. Выходной файл формируется только при пустом "
        "протоколе. «NN» обозначает номер строки, «N» – номер графы, к которым применяется соотношение."));
    document.paragraph(QStringLiteral(
        "Ячейки с кодом «да/нет» заполняются кодами: 1 – да, 2 – нет. Коды других граф перечислены в разделах, "
        "к которым они относятся."));
    titlePage(document);
    codeChecks(document);
    // Sections are keyed "1", "2" and so on, and the first missing number ends the loop, so the
    // numbering must have no gaps.
    for (int id = 1; form.contains(QString::number(id)); ++id) {
        const QJsonObject section = form.value(QString::number(id)).toObject();
        document.heading(QStringLiteral("Раздел %1. %2")
                             .arg(section.value(QStringLiteral("label")).toString(),
                                  section.value(QStringLiteral("caption")).toString()));
        describePart(document, section);
        if (section.contains(QStringLiteral("appendix"))) {
            const QJsonObject appendix = section.value(QStringLiteral("appendix")).toObject();
            document.subheading(appendix.value(QStringLiteral("caption")).toString());
            describePart(document, appendix);
        }
        QStringList crossed;
        // Each entry is a pair of row and column: 5 and 4 give "строка 05 графа 4".
        for (const QJsonValue& cell : section.value(QStringLiteral("crossed_out")).toArray())
            crossed << QStringLiteral("строка %1 графа %2")
                           .arg(twoDigits(cell.toArray().at(0).toInt()))
                           .arg(cell.toArray().at(1).toInt());
        if (!crossed.isEmpty())
            document.paragraph(QStringLiteral("Не заполняются (зачеркнуты): ") + crossed.join(QStringLiteral("; ")) +
                               QLatin1Char('.'));
        sectionCodes(document, id);
        // Section 2 is left out because sectionCodes has already listed the yes/no codes there.
        if (id != 2 && hasYesNoCodes(id))
            document.paragraph(QStringLiteral("Коды «да/нет» этого раздела: 1 – да, 2 – нет."));
        const rules::SectionRules* checks = rules::rulesOfSection(id);
        const QStringList texts = checks ? relations(*checks) : QStringList();
        // The heading is written only when there are relations to put under it.
        if (!texts.isEmpty()) {
            document.subheading(QStringLiteral("Контрольные соотношения"));
            for (const QString& text : texts)
                document.item(text);
        }
    }
    return document.bytes();
}

} // namespace

// Returns 0 when the document is in place and 2 for wrong arguments, an unreadable reference or a
// failed write.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_instructions FORM_REFERENCE.json OUTPUT.doc\n");
        return 2;
    }
    QFile reference(QString::fromLocal8Bit(argv[1]));
    if (!reference.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QJsonObject form = QJsonDocument::fromJson(reference.readAll()).object();
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a run that
    // fails leaves an earlier document as it was.
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    // The conditions run from left to right: the document is composed only once the output is
    // open, and committed only once it is written.
    if (!output.open(QIODevice::WriteOnly) || output.write(instructions(form)) < 0 || !output.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
