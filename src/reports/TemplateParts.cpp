/*
 * Cuts a template into documents that can each be laid out with one page layout, and lifts out the
 * running page header. Both jobs rely on bodyStart() to separate the head from the content, and
 * copy that head in front of every piece so that each keeps the template's styles. Settings and
 * elements are found by pattern matching on the text, without building a document tree.
 */
#include "reports/TemplateParts.h"

#include <QRegularExpression>

namespace zorv::reports {

namespace {

QPageLayout a4(QPageLayout::Orientation orientation, const QMarginsF& millimetres)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, millimetres, QPageLayout::Millimeter);
}

// "MM" for every side, or "TOP RIGHT BOTTOM LEFT" as in CSS; each side 5 to 30 mm, 15 mm when not given.
QMarginsF marginsNamed(const QString& html)
{
    static const QRegularExpression margins(
        QStringLiteral(
            R"re(<meta\s+name\s*=\s*"page-margins"\s+content\s*=\s*"(\d{1,2})(?:\s+(\d{1,2})\s+(\d{1,2})\s+(\d{1,2}))?")re"),
        QRegularExpression::CaseInsensitiveOption);
    // Two or three numbers, or one of three digits, do not match the pattern, so the default of 15
    // mm applies to all sides.
    const QRegularExpressionMatch match = margins.match(html);
    if (!match.hasMatch())
        return {15, 15, 15, 15};
    // A side that was not captured takes the first number, which is how a single value serves all
    // four. Values are clamped, so 3 becomes 5 and 40 becomes 30.
    const auto side = [&match](int index) {
        return qreal(qBound(5, match.captured(match.capturedLength(index) ? index : 1).toInt(), 30));
    };
    // QMarginsF takes left, top, right, bottom while the template gives top first: "10 20 12 25"
    // becomes left 25, top 10, right 20, bottom 12.
    return {side(4), side(1), side(2), side(3)};
}

QPageLayout::Orientation orientationNamed(const QString& name)
{
    return name.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0 ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait;
}

// Where the body's content starts: after <body ...>, else after </head>, else at the start.
qsizetype bodyStart(const QString& html)
{
    static const QRegularExpression body(QStringLiteral(R"re(<body\b[^>]*>)re"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = body.match(html); match.hasMatch())
        return match.capturedEnd();
    const qsizetype headEnd = html.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    // 7 is the length of "</head>".
    return headEnd < 0 ? 0 : headEnd + 7;
}

// Takes a copy, since removing the comments changes the string. The lazy match ends at the nearest
// "-->", so text between two comments is kept and counts as content.
bool holdsNothing(QString html)
{
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return html.remove(comment).trimmed().isEmpty();
}

} // namespace

QList<TemplatePart> splitTemplate(const QString& html)
{
    static const QRegularExpression orientation(
        QStringLiteral(R"re(\bname\s*=\s*"page-orientation"\s+content\s*=\s*"(\w+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression partStart(
        QStringLiteral(R"re(<\w+\b[^>]*\bdata-orientation\s*=\s*"(portrait|landscape)"[^>]*>)re"),
        QRegularExpression::CaseInsensitiveOption);

    const QMarginsF millimetres = marginsNamed(html);
    const QRegularExpressionMatch meta = orientation.match(html);
    const QPageLayout::Orientation first = meta.hasMatch() ? orientationNamed(meta.captured(1)) : QPageLayout::Portrait;

    const qsizetype start = bodyStart(html);
    const QString head = html.left(start);
    // The first entry stands for the text before any marked element and has the template's own
    // orientation.
    QList<qsizetype> starts{start};
    QList<QPageLayout::Orientation> orientations{first};
    for (auto it = partStart.globalMatch(html, start); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        starts.append(match.capturedStart());
        orientations.append(orientationNamed(match.captured(1)));
    }
    // The end of the text closes the last part. `starts` is thus one longer than `orientations`,
    // which is why the loop below stops one short.
    starts.append(html.size());

    QList<TemplatePart> parts;
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
        const QString body = html.mid(starts[i], starts[i + 1] - starts[i]);
        // More than two starts means that a marked element was found. Without one the body is kept
        // even when blank, so the result has at least one part.
        if (i == 0 && starts.size() > 2 && holdsNothing(body))
            continue;
        parts.append({head + body, a4(orientations[i], millimetres)});
    }
    return parts;
}

QString takePageHeader(QString& html)
{
    static const QRegularExpression start(QStringLiteral(R"re(<(\w+)\b[^>]*\bdata-page-header\b[^>]*>)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The search begins at the body, so removing the element leaves the head as it was and
    // bodyStart() gives the same position afterwards.
    const QRegularExpressionMatch match = start.match(html, bodyStart(html));
    if (!match.hasMatch())
        return {};
    const QString closing = QStringLiteral("</%1>").arg(match.captured(1));
    const qsizetype close = html.indexOf(closing, match.capturedEnd(), Qt::CaseInsensitive);
    // The element runs to the first closing tag of its name; with no closing tag the start tag
    // alone is taken.
    const qsizetype end = close < 0 ? match.capturedEnd() : close + closing.size();
    const QString element = html.mid(match.capturedStart(), end - match.capturedStart());
    html.remove(match.capturedStart(), end - match.capturedStart());
    return html.left(bodyStart(html)) + element + QStringLiteral("</body></html>");
}

} // namespace zorv::reports
