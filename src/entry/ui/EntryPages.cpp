/*
 * Turns a form's section templates into page plans and the plans into widgets. Planning reads the
 * database and checks that the sections run without a gap; building works from the plan alone, so
 * the two steps may lie apart.
 */
#include "data/ValueColumns.h"
#include "entry/SectionTemplate.h"
#include "entry/ui/BuildingsPage.h"
#include "entry/ui/EntryPage.h"
#include "entry/ui/SectionPage.h"
#include "platform/Error.h"

#include <QMap>

namespace zorv::entry {

using data::BuildingsSection;

QList<EntryPagePlan> planEntryPages(data::Connection& db, int formId)
{
    QString buildingsName = sectionShortName(db, formId, BuildingsSection);
    if (buildingsName.isEmpty())
        buildingsName = QStringLiteral("1.2");
    QMap<int, EntryPagePlan> plans;
    plans.insert(BuildingsSection, EntryPagePlan{BuildingsSection, buildingsName, std::nullopt});
    for (SectionTemplate& section : readSectionTemplates(db, formId)) {
        // The first plan for a section wins, so a template for the buildings section is dropped.
        if (!plans.contains(section.section))
            plans.insert(section.section, EntryPagePlan{section.section, section.shortName, std::move(section)});
    }
    // The page at position s - 1 must be section s: the page tag is the section number everywhere.
    QList<EntryPagePlan> ordered;
    for (auto it = plans.begin(); it != plans.end(); ++it) {
        // The map runs in ascending key order, so the first mismatch is the gap: with keys 1, 2,
        // 4, key 4 meets two listed plans, 4 differs from 3, and the error names section 3.
        if (it.key() != ordered.size() + 1)
            throw platform::Error(QStringLiteral("Шаблон формы: нет страницы раздела %1").arg(ordered.size() + 1));
        ordered.append(std::move(it.value()));
    }
    return ordered;
}

EntryPage* buildEntryPage(const EntryPagePlan& plan, QWidget* parent)
{
    if (plan.generated)
        return new SectionPage(*plan.generated, parent);
    return new BuildingsPage(plan.shortName, parent);
}

QList<EntryPage*> buildEntryPages(data::Connection& db, int formId, QWidget* parent)
{
    QList<EntryPage*> pages;
    for (const EntryPagePlan& plan : planEntryPages(db, formId))
        pages.append(buildEntryPage(plan, parent));
    return pages;
}

} // namespace zorv::entry
