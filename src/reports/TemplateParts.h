#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>

namespace zorv::reports {

// A piece of a report template laid out on pages of one layout.
struct TemplatePart
{
    QString html; // a whole HTML document: the template's head and this piece of its body
    QPageLayout pageLayout;
};

// Splits a template into the parts that differ in page orientation. The pages are A4, portrait unless the
// template carries <meta name="page-orientation" content="landscape">, with margins of 15 mm unless it
// carries <meta name="page-margins" content="MM"> or content="TOP RIGHT BOTTOM LEFT" (each 5 to 30). An element
// carrying data-orientation="portrait" or "landscape" starts a part, and so a new page, of that orientation; the part
// runs up to the next such element, which must therefore be its sibling (in practice: the sheets of a form
// are neighbouring <div> elements of the body). Text before the first such element is a part of the
// template's own orientation, left out when it holds nothing but blanks and comments.
QList<TemplatePart> splitTemplate(const QString& html);

// Takes the running page header out of a template: the first element carrying data-page-header, which is
// drawn above the body of every page instead of in the flow (see Report). Returns it as a whole HTML
// document (the template's head and the element), empty when the template has none.
QString takePageHeader(QString& html);

} // namespace zorv::reports
