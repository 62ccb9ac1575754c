#pragma once

#include "reports/ReportDataSet.h"

#include <QFrame>

#include <functional>

class QSplitter;
class QToolBar;
class QTreeWidget;

namespace zorv::data {
class Connection;
}

namespace zorv::reports {
class ReportPreview;
}

namespace zorv::control {

// The control-protocol panel at the bottom of the main window: a tool bar with print, export and close, the
// findings as a list to move along by the arrows (Enter on one goes to its cell, as a double-click on the
// printed row does; a screen reader reads it line by line) and the report preview of the protocol. Hidden until a
// protocol with findings is shown, and built then, so that the window's start does not wait for it;
// protocolVisibilityChanged tells the main window to show or hide the splitter above it.
class ProtocolPanel : public QFrame
{
    Q_OBJECT

public:
    explicit ProtocolPanel(QWidget* parent = nullptr);
    ~ProtocolPanel() override;

    // Shows the protocol of one organisation (saved query Q_Err_Rep) and returns true; with no findings shows
    // the message, hides the panel and returns false. A missing template or a database error throws
    // platform::Error with the panel hidden, so that it never shows the protocol of an earlier run.
    bool showProtocol(data::Connection& db, qlonglong organisation, const QString& programDir);
    // The same for the findings of every organisation (saved query Q_Err_Rep_All_OU).
    bool showProtocolAll(data::Connection& db, const QString& programDir);

    // Print: the print dialog, then the pages shown.
    void printProtocol();
    // Export: asks for a file, writes the protocol as text (PDF when the name ends in ".pdf") and opens it.
    void exportProtocol();
    // Close: hides the panel and releases the protocol.
    void closePanel();

    // Gives the keyboard to the list of findings, on its first finding when none is current; the list's name
    // tells how many were found.
    void takeKeyboard();

    QToolBar* toolBar();
    QTreeWidget* findings();
    reports::ReportPreview* preview();

signals:
    void protocolVisibilityChanged(bool visible);
    // A protocol row was double-clicked, or Enter pressed on its finding in the list: its cells ("Строка", "Ошибка",
    // "Значения"), or one cell for a heading row.
    void rowActivated(const QStringList& cells);

private:
    void buildContents();
    bool showFound(const std::function<reports::ReportDataSet()>& readFindings, const QString& programDir);
    void closeProtocol();
    void setProtocolVisible(bool visible);
    void showFindings(const reports::ReportDataSet& rows);

    QToolBar* m_toolBar = nullptr;
    QSplitter* m_split = nullptr;
    QTreeWidget* m_findings = nullptr;
    reports::ReportPreview* m_preview = nullptr;
};

} // namespace zorv::control
