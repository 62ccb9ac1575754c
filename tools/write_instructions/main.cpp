// Writes the filling instructions "Указания по заполнению формы ЗОРВ.doc" from the form template data and the
// control rule tables, so that the document always says what the program checks:
//   write_instructions db/form447-reference.json OUTPUT.doc
// The document is RTF, which word processors open under the ".doc" name the program ships it with.

#include "control/RuleTable.h"
#include "data/FormEdition.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace zorv;
using namespace zorv::control;

namespace {

// RTF text: the markup characters escaped, every character beyond ASCII as a Unicode escape.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, static_cast<char>(u));
        else if (u == '\n')
            out += "\\line ";
        else if (u < 0x80)
            out += static_cast<char>(u);
        else
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
    }
    return out;
}

class RtfDocument
{
public:
    void title(const QString& text)
    {
        m_body += "\\pard\\qc\\sb240\\sa240\\b\\fs32 " + rtfText(text) + "\\b0\\fs24\\par\n";
    }
    void heading(const QString& text)
    {
        m_body += "\\pard\\keepn\\sb360\\sa120\\b\\fs28 " + rtfText(text) + "\\b0\\fs24\\par\n";
    }
    void subheading(const QString& text) { m_body += "\\pard\\keepn\\sb200\\sa80\\b " + rtfText(text) + "\\b0\\par\n"; }
    void paragraph(const QString& text) { m_body += "\\pard\\qj\\sa80 " + rtfText(text) + "\\par\n"; }
    void item(const QString& text)
    {
        m_body += "\\pard\\li567\\fi-283\\sa40 \\u8211?\\tab " + rtfText(text) + "\\par\n";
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

QString twoDigits(int row)
{
    return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

// A rule's text for one row or column it runs at; the values the protocol adds are not part of the relation.
QString relationText(const rules::Rule& rule, int row, int column)
{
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
            text += row ? twoDigits(row + part.number) : QStringLiteral("NN");
            break;
        case MessageTemplate::Token::Kind:
            text += QStringLiteral("<вид здания>");
            break;
        default:
            text += QStringLiteral("…");
            break;
        }
    }
    return text.trimmed();
}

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
        const std::vector<int> values = loop.values.empty() ? std::vector<int>{0} : loop.values;
        for (const rules::Rule& rule : loop.rules) {
            for (const int value : values) {
                if (value && !runsAt(rule, value))
                    continue;
                const std::vector<int> within = rule.within.empty() ? std::vector<int>{0} : rule.within;
                for (const int other : within) {
                    const bool overRows = loop.over != rules::Over::Columns;
                    const QString text = relationText(rule, overRows ? value : other, overRows ? other : value);
                    if (!texts.contains(text))
                        texts << text;
                }
            }
        }
    }
    return texts;
}

QString columnTitle(const QJsonObject& column)
{
    QStringList levels;
    for (const QJsonValue& level : column.value(QStringLiteral("title_levels")).toArray())
        levels << level.toString();
    levels.removeLast(); // the column's number
    return levels.join(QStringLiteral(": "));
}

void describePart(RtfDocument& document, const QJsonObject& part)
{
    document.paragraph(part.value(QStringLiteral("okei")).toString());
    document.subheading(QStringLiteral("Графы"));
    for (const QJsonValue& value : part.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject column = value.toObject();
        if (column.value(QStringLiteral("field")).toString().startsWith(QStringLiteral("GR")))
            document.item(QStringLiteral("графа %1 – %2")
                              .arg(column.value(QStringLiteral("num")).toInt())
                              .arg(columnTitle(column)));
    }
    document.subheading(QStringLiteral("Строки"));
    for (const QJsonValue& value : part.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject row = value.toObject();
        document.item(
            QStringLiteral("строка %1 – %2")
                .arg(row.value(QStringLiteral("display")).toString(), row.value(QStringLiteral("name")).toString()));
    }
}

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
        for (const QJsonValue& cell : section.value(QStringLiteral("crossed_out")).toArray())
            crossed << QStringLiteral("строка %1 графа %2")
                           .arg(twoDigits(cell.toArray().at(0).toInt()))
                           .arg(cell.toArray().at(1).toInt());
        if (!crossed.isEmpty())
            document.paragraph(QStringLiteral("Не заполняются (зачеркнуты): ") + crossed.join(QStringLiteral("; ")) +
                               QLatin1Char('.'));
        const rules::SectionRules* checks = rules::rulesOfSection(id);
        const QStringList texts = checks ? relations(*checks) : QStringList();
        if (!texts.isEmpty()) {
            document.subheading(QStringLiteral("Контрольные соотношения"));
            for (const QString& text : texts)
                document.item(text);
        }
    }
    return document.bytes();
}

} // namespace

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
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(instructions(form)) < 0 || !output.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
