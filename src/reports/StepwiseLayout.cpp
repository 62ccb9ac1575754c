#include "reports/StepwiseLayout.h"

#include "reports/Report.h"

namespace zorv::reports {

namespace {

// About a page and a half of the control protocol's findings: the first page shows after little more work
// than a short protocol's.
constexpr int HeadRecords = 40;

} // namespace

StepwiseLayout::StepwiseLayout(std::unique_ptr<Report> report)
    : m_report(std::move(report))
{
}

StepwiseLayout::~StepwiseLayout() = default;

bool StepwiseLayout::step()
{
    if (m_finished)
        return true;
    if (m_started) {
        m_finished = m_report->prepareStep();
        return m_finished;
    }
    m_started = true;
    // A head of one page may yet lose rows to the next: a longer head is taken until one fills a page. The
    // head's pages would count its own pages, not the whole report's, in a header that names their number.
    const int records = m_report->headerCountsPages() ? 0 : m_report->mostRecords();
    for (int head = HeadRecords; head < records; head *= 4) {
        auto candidate = m_report->withFirstRecords(head);
        candidate->prepare();
        if (candidate->pageCount() > 1) {
            m_head = std::move(candidate);
            m_report->startPreparing();
            return false;
        }
    }
    m_report->prepare();
    m_finished = true;
    return true;
}

const Report* StepwiseLayout::shown() const
{
    if (m_finished)
        return m_report.get();
    return m_head.get();
}

int StepwiseLayout::settledPages() const
{
    if (m_finished)
        return m_report->pageCount();
    return m_head ? m_head->pageCount() - 1 : 0;
}

std::unique_ptr<Report> StepwiseLayout::takeReport()
{
    while (!step()) {
    }
    return std::move(m_report);
}

} // namespace zorv::reports
