#pragma once

#include "platform/report/document.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class ReportHost;

// The preview of a report among the program's windows: one page at a time, "N / M", zoom,
// print (through the print dialog) and save as PDF. It keeps its pages, so it outlives the run
// that made them; printing on another paper scales them to fit.
class frmReportPreview : public QWidget {
    Q_OBJECT
public:
    frmReportPreview(std::shared_ptr<const Document> document, ReportHost &host,
                     QWidget *parent = nullptr);
    ~frmReportPreview() override;

    const Document &Pages() const { return *document_; }
    int CurrentPage() const { return page_; } // from 0
    void ShowPage(int index);
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);

    void Print();
    void SaveAsPdf();

private:
    void Refresh();

    std::shared_ptr<const Document> document_;
    ReportHost &host_;
    int page_ = 0;
    double zoom_ = 1.0;

    QPushButton *cmdFirst = nullptr;
    QPushButton *cmdPrevious = nullptr;
    QLabel *lblPage = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdLast = nullptr;
    QComboBox *cmbZoom = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdPdf = nullptr;
    QPushButton *cmdClose = nullptr;
    QScrollArea *scrPage = nullptr;
    QLabel *imgPage = nullptr;
};

} // namespace report
