#include "help/HelpContents.h"

#include <QRegularExpression>

namespace zorv::help {

QList<ContentsEntry> parseHelpContents(const QString& sitemap)
{
    // Tokens in document order: list starts and ends, and the parameters of the entries.
    static const QRegularExpression token(
        QStringLiteral(R"re(<(/?)UL\b[^>]*>|<param\s+name="(Name|Local)"\s+value="([^"]*)"\s*/?>)re"),
        QRegularExpression::CaseInsensitiveOption);
    QList<ContentsEntry> top;
    // The lists being filled, outermost first; a nested list belongs to the last entry of the list above it.
    QList<QList<ContentsEntry>*> open;
    for (auto match = token.globalMatch(sitemap); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (m.capturedView(2).isEmpty()) {
            const bool closing = !m.capturedView(1).isEmpty();
            if (!closing) {
                QList<ContentsEntry>* list = open.isEmpty()           ? &top
                                             : open.last()->isEmpty() ? open.last()
                                                                      : &open.last()->last().children;
                open.append(list);
            } else if (!open.isEmpty()) {
                open.removeLast();
            }
            continue;
        }
        if (open.isEmpty())
            continue;
        const QString value = m.captured(3);
        if (m.captured(2).compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            open.last()->append({value, {}, {}});
        else if (!open.last()->isEmpty())
            open.last()->last().page = value;
    }
    return top;
}

} // namespace zorv::help
