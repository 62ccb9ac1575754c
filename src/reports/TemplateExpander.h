#pragma once

#include "reports/ReportDataSet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::reports {

// Fills a report template (HTML) with values, in one pass, so that no value is ever read as template text:
// - [NAME] is the report variable NAME;
// - [SET."Column"] is a field of the data set SET: within a band of SET the band's current record, elsewhere
//   the first record;
// - an element carrying data-band="SET" is a band: it is repeated once per record of SET; neighbouring band
//   elements of the same set (only blanks between them) form one band and repeat together;
// - a band element that also carries data-group="COLUMN[,COLUMN...]" is a group header: it is written before
//   the first record and whenever its columns, or those of a group header above it in the band, change.
// Names of variables, data sets and columns are compared without regard to case. Every value is HTML-escaped;
// a name that nothing answers gives an empty text and is listed in unresolvedNames().
class TemplateExpander
{
public:
    // Variables are keyed by their name; data sets by their own name.
    TemplateExpander(const QHash<QString, QString>& variables, const QList<ReportDataSet>& dataSets);

    // Throws platform::Error when a band element is not closed.
    QString expand(const QString& html);

    const QStringList& unresolvedNames() const { return m_unresolved; }

    // Where the records of a band of the last expand() lie in its text.
    struct ExpandedBand
    {
        // Where each record's elements (its group headers and its own) start; the last entry is the band's end.
        QList<qsizetype> recordStarts;
        // How many elements were written before each record; the last entry is how many the band wrote.
        QList<int> elementsBefore;
        bool tableRows = true; // every element of the band is a <tr>
    };
    // The bands of the last expand() whose data set was found, in the order of the text.
    const QList<ExpandedBand>& bands() const { return m_bands; }

private:
    struct BandElement
    {
        QString text;
        int groupLevel = -1; // -1: a record element
        bool tableRow = false;
    };
    struct Band
    {
        QString dataSet;
        QList<BandElement> elements;
        QList<QStringList> groupColumns; // per level, outermost first
    };

    // Appends the band to `result`, noting where its records start.
    void expandBand(const Band& band, QString& result);
    QString substitute(const QString& text, const ReportDataSet* current, int row);
    QString fieldText(const QString& set, const QString& column, const ReportDataSet* current, int row);
    QString variableText(const QString& name);
    const ReportDataSet* findDataSet(const QString& name) const;
    QString groupKey(const ReportDataSet& set, const QStringList& columns, int row);
    void unresolved(const QString& name);

    QHash<QString, QString> m_variables; // keys in lower case
    QList<ReportDataSet> m_dataSets;
    QStringList m_unresolved;
    QList<ExpandedBand> m_bands;
};

// The text a value shows in a report, before escaping: empty for null, numbers as in the program's files.
QString reportValueText(const QVariant& value);

// The report variables ([NAME]) a template names, as it spells them, each once, in the order they first appear.
QStringList templateVariableNames(const QString& html);

} // namespace zorv::reports
