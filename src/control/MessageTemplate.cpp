/*
 * Parses a message template once, in the constructor, into a list of parts that are either literal
 * text or a token with its number and decimals. The text is walked from match to match, and what
 * lies between two matches becomes a text part. A template that cannot be parsed throws with its
 * full text in the error, so no half-parsed object comes into being.
 */
#include "control/MessageTemplate.h"

#include "platform/Error.h"

#include <QRegularExpression>

namespace zorv::control {

namespace {

// Returns -2 for an unknown pattern, which keeps it apart from the -1 in Part that means the
// rule's own pattern.
int patternDecimals(const QString& pattern)
{
    if (pattern == QLatin1String("0"))
        return 0;
    if (pattern == QLatin1String("0.0"))
        return 1;
    if (pattern == QLatin1String("0.00"))
        return 2;
    return -2;
}

} // namespace

MessageTemplate::MessageTemplate(const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // Group 1 is the name and group 2 the optional pattern: "{GR4:0.0}" gives "GR4" and "0.0".
    // Forms such as "{}" or "{GR3:}" do not match and stay in the text, where the brace check at
    // the end catches them.
    static const QRegularExpression tokenPattern(QStringLiteral("\\{([^{}:]+)(?::([^{}]+))?\\}"));
    auto fail = [&](const QString& why) {
        throw platform::Error(QStringLiteral("Шаблон сообщения контроля \"%1\": %2").arg(text, why));
    };

    // End of the last token handled. In "{GR3}+{GR4}" it is 5 after the first token; the second
    // starts at 6, so "+" becomes a text part, and at 11 no tail is left.
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : tokenPattern.globalMatch(text)) {
        if (match.capturedStart() > done)
            m_parts.push_back({Token::Text, text.mid(done, match.capturedStart() - done)});
        done = match.capturedEnd();

        const QString name = match.captured(1);
        Part part;
        static const QRegularExpression valueOfRow(QStringLiteral("^GR(\\d+|c)$"));
        static const QRegularExpression shiftedRow(QStringLiteral("^RR\\+(\\d+)$"));
        // Names are compared with case: "r" is the row at hand, "R" the right operand.
        if (name == QLatin1String("c")) {
            part.token = Token::Column;
        } else if (name == QLatin1String("r")) {
            part.token = Token::Row;
        } else if (name == QLatin1String("RR")) {
            part.token = Token::TwoDigitRow;
        } else if (const auto shifted = shiftedRow.match(name); shifted.hasMatch()) {
            part.token = Token::TwoDigitRow;
            part.number = shifted.captured(1).toInt();
        } else if (name == QLatin1String("kind")) {
            part.token = Token::Kind;
        } else if (const auto cell = valueOfRow.match(name); cell.hasMatch()) {
            part.token = Token::ValueOfRow;
            part.number = cell.captured(1) == QLatin1String("c") ? 0 : cell.captured(1).toInt();
        } else if (name == QLatin1String("L")) {
            part.token = Token::Left;
        } else if (name == QLatin1String("R")) {
            part.token = Token::Right;
        } else if (name == QLatin1String("terms")) {
            part.token = Token::Terms;
        } else {
            fail(QStringLiteral("неизвестная метка {%1}").arg(name));
        }

        // Without a colon the decimals stay at -1. A pattern on a token that is not a value, as in
        // "{c:0}", is refused.
        if (match.hasCaptured(2)) {
            const bool isValue = part.token == Token::ValueOfRow || part.token == Token::Left ||
                                 part.token == Token::Right || part.token == Token::Terms;
            part.decimals = patternDecimals(match.captured(2));
            if (!isValue || part.decimals < 0)
                fail(QStringLiteral("неверный формат в {%1:%2}").arg(name, match.captured(2)));
        }
        m_parts.push_back(part);
    }
    if (done < text.size())
        m_parts.push_back({Token::Text, text.mid(done)});
    for (const Part& part : m_parts) {
        if (part.token == Token::Text && (part.text.contains(QLatin1Char('{')) || part.text.contains(QLatin1Char('}'))))
            fail(QStringLiteral("непарная фигурная скобка"));
    }
}

} // namespace zorv::control
