#pragma once

#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAction;
class QIcon;
class QToolBar;

namespace zorv::reports {

class Report;
class ReportPageView;
class StepwiseLayout;

// Adds a button to a report view's tool bar; the action and its button both carry `name`.
QAction* addToolBarButton(QToolBar* bar, const QString& name, const QString& text, const QIcon& icon);

// The commands every view of a report has: "Печать", "Экспорт", "Закрыть".
enum class ReportCommand { Print, Export, Close };
QAction* addReportCommand(QToolBar* bar, ReportCommand command);

// Asks for a file (starting in the documents folder at `suggestedName`), writes the report there as the
// name's suffix says (PDF, RTF or text; `defaultSuffix` added to a name without one) and returns the path
// written; empty when the clerk cancelled or the writing failed (its message shown).
QString exportReportAs(const Report& report, const QString& caption, const QString& suggestedName,
                       const QString& filters, const QString& defaultSuffix);

// Prints the pages of the prepared report that the print dialog chose: all, a range, or `currentPage` (from
// 1, the page shown); false when the printer cannot be painted on.
bool printChosenPages(const Report& report, QPrinter& printer, int currentPage);

// An embeddable preview of a prepared report: the pages one under another at their printed size, each in its
// own orientation; the wheel scrolls without zooming, a click gives the preview the keyboard focus. Printing
// goes through the print dialog and prints exactly the pages shown, each sheet in its orientation.
class ReportPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Shows the prepared report, replacing what was shown; the preview keeps it until clear() or the next one.
    void setReport(std::unique_ptr<Report> report);
    // Lays out the filled report and shows it as setReport() does: its first pages as soon as they are laid
    // out, the rest laid out in steps while the window keeps being painted, every page once all are laid out.
    // Throws platform::Error, showing nothing, when the first pages cannot be laid out; a later failure is shown
    // as a message and leaves the preview empty.
    void layOutAndShow(std::unique_ptr<Report> report);
    bool isLayingOut() const { return m_layout != nullptr; }
    // Shows nothing and releases the report.
    void clear();
    // The whole report shown, laid out to the end first when it is still being laid out; null when none.
    const Report* report();
    // The pages shown so far.
    int pageCount() const;

    // Asks for the printer and prints; false when there is nothing to print or the user cancelled.
    bool print();
    // Scrolls the pages by a wheel turn that reached another control (the main window passes it on).
    void scrollByWheel(const QPoint& angleDelta);

    ReportPageView* pageView() const { return m_pages; }
    // The cell texts of the table row shown at a point of the page view's viewport; empty when none.
    QStringList tableRowAt(const QPoint& viewportPoint) const;

signals:
    // A table row of the report was double-clicked: its cell texts.
    void tableRowActivated(const QStringList& cells);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void continueLayout();
    void finishLayout();
    // One step of the layout, or every step left; the whole report is shown once laid out.
    void runLayout(bool toTheEnd);

    // Made at the first print (making one loads the print system) and kept, with the clerk's choices, for the next.
    std::unique_ptr<QPrinter> m_printer;
    ReportPageView* m_pages = nullptr;
    std::unique_ptr<Report> m_report;
    std::unique_ptr<StepwiseLayout> m_layout; // while the report is being laid out
    QTimer m_layoutSteps;
};

} // namespace zorv::reports
