/*
 * Walks the template once from left to right: the band pattern finds a start tag, elementEnd() its
 * extent, and neighbouring elements of one set gather in a Band until other text, another set or
 * the end of the template flushes it. Band elements and the text around bands pass through
 * substitute(), which looks values up and escapes them. Values go straight to the output, which is
 * not scanned again, so brackets in a value stay text. expand() first clears the unresolved names
 * and band positions that its helpers then fill.
 */
#include "reports/TemplateExpander.h"

#include "platform/Error.h"
#include "platform/NumberText.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace zorv::reports {

namespace {

// Group 1 is the tag's name, group 2 the set's. The attribute needs double quotes, and no
// attribute of the tag may hold a ">", since the match ends at the first one.
const QRegularExpression& bandStartPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(<(\w+)\b[^>]*\bdata-band\s*=\s*"([^"]*)"[^>]*>)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Matched against a band element's start tag only, so a data-group deeper inside the element has
// no effect.
const QRegularExpression& groupPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(\bdata-group\s*=\s*"([^"]*)")re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// [NAME] or [SET."Column"]; a name begins with a letter or "_", so that "[1]" in a text stays as it is.
const QRegularExpression& placeholderPattern()
{
    // [^\W\d] is a word character other than a digit; the Unicode option lets it be a Cyrillic
    // letter. Group 2 takes part only in the field form, so callers test its start position, which
    // tells [A] from [A.""].
    static const QRegularExpression pattern(QStringLiteral(R"re(\[([^\W\d]\w*)(?:\."([^"\]]*)")?\])re"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The end of the element whose start tag ends at `from`, counting nested elements of the same tag.
qsizetype elementEnd(const QString& html, const QString& tag, qsizetype from)
{
    const QRegularExpression tags(QStringLiteral("<(/?)%1\\b[^>]*?(/?)>").arg(QRegularExpression::escape(tag)),
                                  QRegularExpression::CaseInsensitiveOption);
    int depth = 1;
    // For a row holding a nested table with one row, the depth goes 1, 2, 1, 0, and the outer end
    // tag is the one returned. A self-closing tag leaves the depth alone.
    for (auto it = tags.globalMatch(html, from); it.hasNext();) {
        const auto match = it.next();
        if (!match.captured(1).isEmpty())
            --depth;
        else if (match.captured(2).isEmpty())
            ++depth;
        if (depth == 0)
            return match.capturedEnd();
    }
    return -1;
}

// Blank entries are dropped: "A, ,B" gives A and B. An empty list is possible; its header then
// repeats only when a level above it changes.
QStringList splitColumns(const QString& text)
{
    QStringList columns;
    for (const QString& column : text.split(QLatin1Char(','))) {
        if (!column.trimmed().isEmpty())
            columns.append(column.trimmed());
    }
    return columns;
}

QString escaped(const QString& text)
{
    // Escaping comes first, or the <br/> tags put in below would be escaped too. "\r\n" goes
    // before the single characters so that it gives one break, not two.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    html.replace(QLatin1Char('\r'), QLatin1String("<br/>"));
    return html;
}

} // namespace

QString reportValueText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return number::fileText(value.toDouble());
    return value.toString();
}

TemplateExpander::TemplateExpander(const QHash<QString, QString>& variables, const QList<ReportDataSet>& dataSets)
    : m_dataSets(dataSets)
{
    // Names that differ only in case fall together here, and the one the hash yields last wins.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        m_variables.insert(it.key().toLower(), it.value());
}

QString TemplateExpander::expand(const QString& html)
{
    m_unresolved.clear();
    m_bands.clear();
    QString result;
    result.reserve(html.size() * 2);

    std::optional<Band> band; // the band being collected; blanks between its elements are dropped
    qsizetype position = 0;
    for (auto it = bandStartPattern().globalMatch(html); it.hasNext();) {
        const auto start = it.next();
        if (start.capturedStart() < position)
            continue; // a band element nested in the previous one belongs to it
        const qsizetype end = elementEnd(html, start.captured(1), start.capturedEnd());
        if (end < 0) {
            throw platform::Error(
                QStringLiteral("Ошибка в шаблоне отчета: элемент <%1> набора данных \"%2\" не закрыт.")
                    .arg(start.captured(1), start.captured(2)));
        }
        const QString between = html.mid(position, start.capturedStart() - position);
        const QString setName = start.captured(2);
        // The pending band is written before the text that follows it, which keeps the output in
        // template order.
        if (band && (band->dataSet.compare(setName, Qt::CaseInsensitive) != 0 || !between.trimmed().isEmpty())) {
            expandBand(*band, result);
            band.reset();
        }
        if (!band) {
            result += substitute(between, nullptr, -1);
            band = Band{setName, {}, {}};
        }

        BandElement element{html.mid(start.capturedStart(), end - start.capturedStart()), -1,
                            start.captured(1).compare(QLatin1String("tr"), Qt::CaseInsensitive) == 0};
        const auto group = groupPattern().match(start.captured(0));
        if (group.hasMatch()) {
            const QStringList columns = splitColumns(group.captured(1));
            // Headers with the same column list share a level, and levels nest in order of first
            // appearance: headers on A, B, A get levels 0, 1, 0.
            element.groupLevel = int(band->groupColumns.indexOf(columns));
            if (element.groupLevel < 0) {
                element.groupLevel = int(band->groupColumns.size());
                band->groupColumns.append(columns);
            }
        }
        band->elements.append(element);
        position = end;
    }
    if (band)
        expandBand(*band, result);
    result += substitute(html.mid(position), nullptr, -1);
    return result;
}

void TemplateExpander::expandBand(const Band& band, QString& result)
{
    const ReportDataSet* set = findDataSet(band.dataSet);
    // A band of an unknown set leaves no output and no entry in m_bands; only its name is noted.
    if (!set) {
        unresolved(band.dataSet);
        return;
    }
    ExpandedBand expanded;
    for (const BandElement& element : band.elements)
        expanded.tableRows = expanded.tableRows && element.tableRow;
    int elements = 0;
    QStringList previousKeys;
    for (int row = 0; row < set->rows.size(); ++row) {
        expanded.recordStarts.append(result.size());
        expanded.elementsBefore.append(elements);
        // The outermost group whose key changed; it and every group inside it get a new header.
        QStringList keys;
        // The key runs on from level to level, so each level's key includes those of the levels
        // outside it.
        QString key;
        for (const QStringList& columns : band.groupColumns) {
            key += groupKey(*set, columns, row);
            keys.append(key);
        }
        // Stays 0 for the first record, which writes every header. With levels city and street,
        // going from (A, 1) to (A, 2) gives 1: the street header and the record elements are
        // written. An unchanged pair gives 2, and only the record elements are.
        int changed = 0;
        if (row > 0) {
            while (changed < keys.size() && keys.at(changed) == previousKeys.at(changed))
                ++changed;
        }
        for (const BandElement& element : band.elements) {
            if (element.groupLevel < 0 || element.groupLevel >= changed) {
                result += substitute(element.text, set, row);
                ++elements;
            }
        }
        previousKeys = keys;
    }
    // The closing entries make record i span recordStarts[i] to recordStarts[i + 1]. A set without
    // rows still gets an entry, with one value in each list.
    expanded.recordStarts.append(result.size());
    expanded.elementsBefore.append(elements);
    m_bands.append(expanded);
}

QString TemplateExpander::groupKey(const ReportDataSet& set, const QStringList& columns, int row)
{
    QString key;
    for (const QString& column : columns) {
        const int index = set.columnIndex(column);
        // A missing column adds an empty value for every row, so it never starts a new group.
        if (index < 0)
            unresolved(set.name + QStringLiteral(".\"") + column + QLatin1Char('"'));
        // A separator no value contains keeps ("a", "bc") and ("ab", "c") apart.
        key += (index < 0 ? QString() : reportValueText(set.rows.at(row).value(index))) + QChar(0x1F);
    }
    return key + QChar(0x1E);
}

// Outside bands `current` is null and `row` -1; fieldText() then reads the first record.
QString TemplateExpander::substitute(const QString& text, const ReportDataSet* current, int row)
{
    QString result;
    qsizetype position = 0;
    for (auto it = placeholderPattern().globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += QStringView(text).mid(position, match.capturedStart() - position);
        if (match.capturedStart(2) >= 0)
            result += escaped(fieldText(match.captured(1), match.captured(2), current, row));
        else
            result += escaped(variableText(match.captured(1)));
        position = match.capturedEnd();
    }
    result += QStringView(text).mid(position);
    return result;
}

QString TemplateExpander::fieldText(const QString& setName, const QString& column, const ReportDataSet* current,
                                    int row)
{
    const ReportDataSet* set = findDataSet(setName);
    const int index = set ? set->columnIndex(column) : -1;
    if (index < 0) {
        unresolved(setName + QStringLiteral(".\"") + column + QLatin1Char('"'));
        return {};
    }
    // Both pointers come from findDataSet(), so the band's own set is recognised however the
    // placeholder spells its case.
    if (set != current)
        row = 0;
    // A set without rows gives an empty text but is not listed as unresolved, since its name and
    // column exist.
    if (row < 0 || row >= set->rows.size())
        return {};
    // value() gives a null variant, and so an empty text, when the row is shorter than the column
    // list.
    return reportValueText(set->rows.at(row).value(index));
}

QString TemplateExpander::variableText(const QString& name)
{
    const auto it = m_variables.constFind(name.toLower());
    if (it == m_variables.cend()) {
        unresolved(name);
        return {};
    }
    return *it;
}

// The first of several sets with the same name wins. The pointer leads into m_dataSets, which must
// not change while a band is being expanded.
const ReportDataSet* TemplateExpander::findDataSet(const QString& name) const
{
    for (const ReportDataSet& set : m_dataSets) {
        if (set.name.compare(name, Qt::CaseInsensitive) == 0)
            return &set;
    }
    return nullptr;
}

void TemplateExpander::unresolved(const QString& name)
{
    if (!m_unresolved.contains(name))
        m_unresolved.append(name);
}

// Spellings that differ in case count as separate names here, although variableText() resolves
// them to the same variable.
QStringList templateVariableNames(const QString& html)
{
    QStringList names;
    QSet<QString> seen;
    for (auto it = placeholderPattern().globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        if (match.capturedStart(2) >= 0)
            continue;
        const QString name = match.captured(1);
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

} // namespace zorv::reports
