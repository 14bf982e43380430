/*
 * Builds the preview window around a shared document: a toolbar of page buttons, a page label, a
 * zoom box and print, PDF and close buttons above a scroll area that holds one rendered page. Each
 * change of page or zoom goes through ShowPage or SetZoom, which store the new state and call
 * Refresh. Refresh alone updates the label, enables or disables the page buttons and renders the
 * current page at the screen resolution times the zoom. Print and SaveAsPdf hand the same pages to
 * the print and PDF routines and show any failure they return through the host.
 */
#include "platform/report/report_preview.h"

#include "platform/report/named_button.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_host.h"
#include "platform/report/report_output.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace report {

namespace {

// Screen resolution of the preview at 100%.
constexpr double kScreenDpi = 96;

} // namespace

frmReportPreview::frmReportPreview(std::shared_ptr<const Document> document, ReportHost &host,
                                   QWidget *parent)
    : QWidget(parent), document_(std::move(document)), host_(host)
{
    setObjectName(QStringLiteral("frmReportPreview"));
    // The constructor reads document_ at once, so the document passed in must not be null.
    setWindowTitle(QStringLiteral("Προεπισκόπηση: %1").arg(document_->title));

    cmdFirst = Button(this, QStringLiteral("cmdFirst"), QStringLiteral("|◀"));
    cmdPrevious = Button(this, QStringLiteral("cmdPrevious"), QStringLiteral("◀"));
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    lblPage->setMinimumWidth(80);
    cmdNext = Button(this, QStringLiteral("cmdNext"), QStringLiteral("▶"));
    cmdLast = Button(this, QStringLiteral("cmdLast"), QStringLiteral("▶|"));
    for (QPushButton *button : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
        button->setMaximumWidth(48);
    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    // Each item carries its zoom as a fraction in its data, e.g. "125%" holds 1.25, which SetZoom
    // receives through the signal connected below.
    for (const int percent : {50, 75, 100, 125, 150, 200})
        cmbZoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is "100%", matching zoom_'s starting 1.0. The signal is not connected yet, so
    // neither this call nor the first addItem reaches SetZoom.
    cmbZoom->setCurrentIndex(2);
    cmdPrint = Button(this, QStringLiteral("cmdPrint"), QStringLiteral("Εκτύπωση..."));
    cmdPdf = Button(this, QStringLiteral("cmdPdf"), QStringLiteral("Αποθήκευση PDF..."));
    cmdClose = Button(this, QStringLiteral("cmdClose"), QStringLiteral("Κλείσιμο"));

    // Created without a parent; setWidget below gives it to the scroll area, which owns it from
    // then on.
    imgPage = new QLabel;
    imgPage->setObjectName(QStringLiteral("imgPage"));
    imgPage->setAlignment(Qt::AlignCenter);
    scrPage = new QScrollArea(this);
    scrPage->setObjectName(QStringLiteral("scrPage"));
    scrPage->setAlignment(Qt::AlignHCenter);
    scrPage->setBackgroundRole(QPalette::Dark);
    scrPage->setWidget(imgPage);

    auto *bar = new QHBoxLayout;
    for (QWidget *widget : {static_cast<QWidget *>(cmdFirst), static_cast<QWidget *>(cmdPrevious),
                            static_cast<QWidget *>(lblPage), static_cast<QWidget *>(cmdNext),
                            static_cast<QWidget *>(cmdLast), static_cast<QWidget *>(cmbZoom)})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdPdf);
    bar->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scrPage, 1);

    connect(cmdFirst, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
    // With no pages this asks for page -1; ShowPage clamps it to 0.
    connect(cmdLast, &QPushButton::clicked, this, [this] { ShowPage(document_->PageCount() - 1); });
    connect(cmbZoom, &QComboBox::currentIndexChanged, this,
            [this] { SetZoom(cmbZoom->currentData().toDouble()); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmReportPreview::Print);
    connect(cmdPdf, &QPushButton::clicked, this, &frmReportPreview::SaveAsPdf);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    resize(900, 700);
    // Called once here so the label and buttons show the first page before the window appears.
    Refresh();
}

frmReportPreview::~frmReportPreview() = default;

void frmReportPreview::ShowPage(int index)
{
    // The upper bound never drops below 0, so clamp stays well defined on an empty document. With
    // 5 pages, 7 gives 4 and -1 gives 0.
    page_ = std::clamp(index, 0, std::max(0, document_->PageCount() - 1));
    Refresh();
}

void frmReportPreview::SetZoom(double zoom)
{
    zoom_ = zoom;
    Refresh();
}

void frmReportPreview::Print()
{
    // The printer starts on the document's own paper and orientation, so the dialog proposes what
    // the pages were laid out on; PrintDocument scales pages down when another, smaller paper is
    // chosen.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(document_->pageSize);
    printer.setPageOrientation(document_->landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    // A cancelled dialog prints nothing and shows no message.
    if (!AskPrinter(host_, printer, *document_))
        return;
    const auto [from, to] = PrintedRange(printer, *document_);
    const QString failure = PrintDocument(printer, *document_, from, to);
    if (!failure.isEmpty())
        host_.Message(MessageKind::Error, document_->title, failure);
}

void frmReportPreview::SaveAsPdf()
{
    const QString path = AskPdfPath(host_, document_->title);
    if (path.isEmpty())
        return;
    // The whole document, pages 1 to PageCount; an empty path above means the user cancelled.
    const QString failure = WritePdf(*document_, path, 1, document_->PageCount());
    if (!failure.isEmpty())
        host_.Message(MessageKind::Error, document_->title, failure);
}

void frmReportPreview::Refresh()
{
    const int count = document_->PageCount();
    // Shown from 1, e.g. page_ 2 of 5 pages reads "3 / 5"; an empty document reads "0 / 0".
    lblPage->setText(QStringLiteral("%1 / %2").arg(count == 0 ? 0 : page_ + 1).arg(count));
    cmdFirst->setEnabled(page_ > 0);
    cmdPrevious->setEnabled(page_ > 0);
    cmdNext->setEnabled(page_ + 1 < count);
    cmdLast->setEnabled(page_ + 1 < count);
    // With no pages nothing is rendered and the image label is left as it was.
    if (count == 0)
        return;
    // Renders at 96 dpi times the zoom times the screen's pixel ratio, e.g. 150% on a ratio of 2
    // gives 288 dpi. Marking the image with that ratio makes it display at its logical size, and
    // sizing the label to that lets the scroll area scroll over the whole page.
    const qreal ratio = devicePixelRatioF();
    QImage image = RenderPage(*document_, page_, kScreenDpi * zoom_ * ratio);
    image.setDevicePixelRatio(ratio);
    imgPage->setPixmap(QPixmap::fromImage(image));
    imgPage->resize(imgPage->pixmap().deviceIndependentSize().toSize());
}

} // namespace report
