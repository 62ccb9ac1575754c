/*
 * Keeps a page's section number and short name, and gives restoreCells and setWindowActions empty
 * defaults, so overriding them is optional.
 */
#include "entry/ui/EntryPage.h"

namespace zorv::entry {

EntryPage::EntryPage(int section, const QString& shortName, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_shortName(shortName)
{
}

void EntryPage::restoreCells(int, const QList<CellChange>&, bool) {}

void EntryPage::setWindowActions(const QList<QAction*>&) {}

QString pageCaption(const QString& shortName)
{
    return QStringLiteral("Раздел ") + shortName;
}

} // namespace zorv::entry
