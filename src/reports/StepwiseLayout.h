#pragma once

#include <memory>

namespace zorv::reports {

class Report;

// Lays out a filled report in steps short enough to keep a window painted between them, and has its first
// pages to show before the whole is laid out. The first step lays out a head of the report: the first
// records of its data sets, enough for more than one page. The records after the head change only the
// head's last page, so its other pages are those of the whole report (as long as no later record widens a
// table's column); the whole report is laid out by the steps after it.
class StepwiseLayout
{
public:
    // `report` is filled (template, variables, data sets, barcodes) and not prepared.
    explicit StepwiseLayout(std::unique_ptr<Report> report);
    ~StepwiseLayout();
    StepwiseLayout(const StepwiseLayout&) = delete;
    StepwiseLayout& operator=(const StepwiseLayout&) = delete;

    // Does the next step; true once the whole report is laid out. Throws platform::Error as Report::prepare().
    bool step();
    bool finished() const { return m_finished; }
    // What can be shown now: the head after the first step, the whole report once finished; null before.
    const Report* shown() const;
    // How many pages of shown() are pages of the whole report.
    int settledPages() const;
    // The whole report, laid out to the end first.
    std::unique_ptr<Report> takeReport();

private:
    std::unique_ptr<Report> m_report;
    std::unique_ptr<Report> m_head; // kept to the end: a view may still show its pages
    bool m_started = false;
    bool m_finished = false;
};

} // namespace zorv::reports
