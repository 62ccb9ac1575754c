#include "data/ValueColumns.h"
#include "entry/SectionTemplate.h"
#include "entry/ui/BuildingsPage.h"
#include "entry/ui/EntryPage.h"
#include "entry/ui/SectionPage.h"
#include "platform/Error.h"

#include <QMap>

namespace zorv::entry {

using data::BuildingsSection;

QList<EntryPage*> buildEntryPages(data::Connection& db, int formId, QWidget* parent)
{
    const QList<SectionTemplate> sections = readSectionTemplates(db, formId);
    QString buildingsName = sectionShortName(db, formId, BuildingsSection);
    if (buildingsName.isEmpty())
        buildingsName = QStringLiteral("1.2");

    QMap<int, EntryPage*> pages;
    pages.insert(BuildingsSection, new BuildingsPage(buildingsName, parent));
    for (const SectionTemplate& section : sections) {
        if (!pages.contains(section.section))
            pages.insert(section.section, new SectionPage(section, parent));
    }
    // The page at position s - 1 must be section s: the page tag is the section number everywhere.
    QList<EntryPage*> ordered;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        if (it.key() != ordered.size() + 1) {
            const int missing = static_cast<int>(ordered.size()) + 1;
            qDeleteAll(pages);
            throw Error(QStringLiteral("Шаблон формы: нет страницы раздела %1").arg(missing));
        }
        ordered.append(it.value());
    }
    return ordered;
}

} // namespace zorv::entry
