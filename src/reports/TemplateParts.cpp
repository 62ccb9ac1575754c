#include "reports/TemplateParts.h"

#include <QRegularExpression>

namespace zorv::reports {

namespace {

QPageLayout a4(QPageLayout::Orientation orientation, qreal millimetres)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(millimetres, millimetres, millimetres, millimetres), QPageLayout::Millimeter);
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
    return headEnd < 0 ? 0 : headEnd + 7;
}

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
    static const QRegularExpression margins(
        QStringLiteral(R"re(<meta\s+name\s*=\s*"page-margins"\s+content\s*=\s*"(\d{1,2})")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression partStart(
        QStringLiteral(R"re(<\w+\b[^>]*\bdata-orientation\s*=\s*"(portrait|landscape)"[^>]*>)re"),
        QRegularExpression::CaseInsensitiveOption);

    const QRegularExpressionMatch margin = margins.match(html);
    const qreal millimetres = margin.hasMatch() ? qBound(5, margin.captured(1).toInt(), 30) : 15;
    const QRegularExpressionMatch meta = orientation.match(html);
    const QPageLayout::Orientation first = meta.hasMatch() ? orientationNamed(meta.captured(1)) : QPageLayout::Portrait;

    const qsizetype start = bodyStart(html);
    const QString head = html.left(start);
    QList<qsizetype> starts{start};
    QList<QPageLayout::Orientation> orientations{first};
    for (auto it = partStart.globalMatch(html, start); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        starts.append(match.capturedStart());
        orientations.append(orientationNamed(match.captured(1)));
    }
    starts.append(html.size());

    QList<TemplatePart> parts;
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
        const QString body = html.mid(starts[i], starts[i + 1] - starts[i]);
        if (i == 0 && starts.size() > 2 && holdsNothing(body))
            continue;
        parts.append({head + body, a4(orientations[i], millimetres)});
    }
    return parts;
}

} // namespace zorv::reports
