#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolBar;

namespace zorv::reports {

class Report;
class ReportPreview;

// A prepared report in its own window: page navigation, zoom, print (the print dialog) and export to PDF,
// RTF (pages as pictures) or plain text, which is opened afterwards. The dialog owns the report and
// releases it, with every value it was filled with, when it closes.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // exportName: the file name the export suggests, without extension.
    ReportPreviewDialog(std::unique_ptr<Report> report, const QString& title, const QString& exportName,
                        QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    // Null once the dialog has closed.
    const Report* report() const;
    ReportPreview* preview() const { return m_preview; }
    int pageCount() const;
    // From 1, as shown.
    int currentPage() const;
    void showPage(int page);
    // Percent of the printed size.
    int zoomPercent() const;
    void setZoomPercent(int percent);

    void print();
    // Asks for the file; its extension chooses the format (PDF when it has none).
    void exportReport();

    void done(int result) override;

private:
    void addNavigation();
    void addZoom();
    void updateNavigation();

    QString m_exportName;
    QToolBar* m_toolBar = nullptr;
    ReportPreview* m_preview = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoom = nullptr;
};

} // namespace zorv::reports
