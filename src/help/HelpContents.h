#pragma once

#include <QList>
#include <QString>

namespace zorv::help {

// One entry of the help's table of contents: its title, the page it opens and the entries under it.
struct ContentsEntry
{
    QString title;
    QString page;
    QList<ContentsEntry> children;
};

// Reads the table of contents the help compiler is given (the sitemap of nested <UL> lists with
// <param name="Name"> and <param name="Local"> objects).
QList<ContentsEntry> parseHelpContents(const QString& sitemap);

} // namespace zorv::help
