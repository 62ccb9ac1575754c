/*
 * Turns one reading of the consolidated values into pages, each owning the models that show it.
 * The buildings section gets a list model and a heading read on its own; every other section gets
 * a summed main grid and, where its template has one, an appendix grid. A page then lends its
 * models to a sheet for printing. SummedPictures separately collects the display pictures of the
 * same grids, to be looked up by section, row and value column.
 */
#include "college/ConsolidatedPages.h"

#include "data/Connection.h"
#include "data/ValueColumns.h"

#include <algorithm>

namespace zorv::college {

QString ConsolidatedPage::title() const
{
    return layout.shortName + QStringLiteral(". ") + layout.caption;
}

Sheet ConsolidatedPage::sheet() const
{
    // The sheet borrows the models through plain pointers, so the page must outlive it.
    if (buildings)
        return {{title(), layout.unit, buildings.get()}};
    Sheet parts{{title(), layout.unit, main.get()}};
    if (appendix && layout.appendix)
        parts.append({layout.appendix->caption, layout.appendix->unit, appendix.get()});
    return parts;
}

std::vector<ConsolidatedPage> readConsolidatedPages(data::Connection& db, qlonglong headId, int formId,
                                                    std::optional<int> section)
{
    // All pages load from this one object, so their figures agree with each other.
    const Consolidation consolidation = Consolidation::read(db, headId, formId, section);
    std::vector<ConsolidatedPage> pages;
    if (!section || *section == data::BuildingsSection) {
        ConsolidatedPage buildings;
        data::Statement heading = db.prepare(
            QStringLiteral("SELECT NAME_SHORT, CAPTION, OKEI FROM T_SECTION WHERE ID_FORM = ? AND ID_SECTION = ?"));
        heading.bindAll({formId, data::BuildingsSection});
        buildings.layout.section = data::BuildingsSection;
        // Without a heading row the page is still added, with an empty name, caption and unit.
        if (heading.next()) {
            buildings.layout.shortName = heading.value(0).toString();
            buildings.layout.caption = heading.value(1).toString();
            buildings.layout.unit = heading.value(2).toString();
        }
        buildings.buildings = std::make_unique<ConsolidatedBuildingsModel>();
        buildings.buildings->load(consolidation);
        pages.push_back(std::move(buildings));
    }
    for (const entry::SectionTemplate& layout : entry::readSectionTemplates(db, formId)) {
        // The buildings page is already made above; a second one from the template would duplicate
        // the section.
        if (layout.section == data::BuildingsSection || (section && layout.section != *section))
            continue;
        ConsolidatedPage page;
        page.layout = layout;
        page.main = std::make_unique<ConsolidatedSectionModel>(layout.main, layout.section, false);
        page.main->load(db, consolidation, formId);
        if (layout.appendix) {
            page.appendix = std::make_unique<ConsolidatedSectionModel>(*layout.appendix, layout.section, true);
            page.appendix->load(db, consolidation, formId);
        }
        pages.push_back(std::move(page));
    }
    // The buildings page was pushed first whatever its number, so the order is restored here.
    std::ranges::sort(pages, {}, &ConsolidatedPage::section);
    return pages;
}

SummedPictures SummedPictures::read(data::Connection& db, int formId)
{
    SummedPictures result;
    for (const entry::SectionTemplate& section : entry::readSectionTemplates(db, formId)) {
        const auto add = [&](const entry::GridTemplate& grid, bool appendix) {
            const QHash<QString, entry::FieldPictures> pictures =
                entry::readFieldPictures(db, formId, section.section, appendix);
            // The row range is kept because both grids of a section carry the same section number:
            // only the row tells them apart.
            Grid shown{section.section, grid.rows, {}};
            // Pictures are looked up by the column's upper-case name but stored by its number,
            // which is what of() is asked for.
            for (int n = data::FirstValueColumn; n <= data::LastValueColumn; ++n)
                shown.pictures.insert(n, pictures.value(data::valueColumnName(n).toUpper()).display);
            result.m_grids << shown;
        };
        add(section.main, false);
        if (section.appendix)
            add(*section.appendix, true);
    }
    return result;
}

QString SummedPictures::of(int section, int row, int valueColumn) const
{
    // The first grid holding the row answers; a section's main grid was added before its appendix.
    for (const Grid& grid : m_grids) {
        if (grid.section == section && grid.rows.contains(row))
            return grid.pictures.value(valueColumn);
    }
    return {};
}

} // namespace zorv::college
