#pragma once

#include "college/ConsolidatedPages.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace zorv::reports {
class Report;
}

namespace zorv::college {

class ConsolidatedSectionView;

// One section of the college's summed figures in a window of its own, read-only, with "Печать" for its
// printed pages.
class ConsolidatedSectionWindow : public QDialog
{
    Q_OBJECT

public:
    // Reads the section through its own connection; throws platform::Error when the database fails.
    ConsolidatedSectionWindow(const QString& programDir, qlonglong headId, int section, QWidget* parent = nullptr);
    ~ConsolidatedSectionWindow() override;

    ConsolidatedSectionView* view() const { return m_view; }
    void print();

private:
    QString m_headName;
    std::vector<ConsolidatedPage> m_pages;
    ConsolidatedSectionView* m_view = nullptr;
};

// Shows the summed pages' prepared report in the preview, whose print and export (PDF) work as for the report;
// modal.
void previewConsolidated(std::unique_ptr<reports::Report> report, const QString& headName, QWidget* parent);

} // namespace zorv::college
