/*
 * A top-level print preview window. LayoutPreview sizes the page with ComputePageLayout from the
 * zoom step, the margins in the options and the printer's metrics (or NoPrinterMetrics when there
 * is no printer). RenderPreview then draws the IPrintablePage into an image sized to the paint
 * box, which stretches it over a white page inside a scroll area. LayoutPreview must run before
 * RenderPreview, because rendering reads the box size and layout_. Zoom, resize and printer
 * settings repeat both steps. PrintChart lays out again at the base size and draws straight onto
 * the printer.
 */
#include "dialogs/PrintPreview.h"

#include "core/Rounding.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/PrintablePage.h"
#include "settings/ProgramOptions.h"
#include "shell/WindowManager.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace korvane {

// The white page, the preview picture stretched over it.
class TPrint_prev::TPaintBox : public QWidget {
public:
    // The box holds a reference to the window's picture_, so each repaint shows the newest render.
    TPaintBox(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Before the first render the image is null and only the white page is drawn.
        if (!picture_.isNull())
            painter.drawImage(rect(), picture_);
    }

private:
    const QImage& picture_;
};

TPrint_prev::TPrint_prev(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Print_prev"));
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("ToolPanel"));
    auto* row = new QHBoxLayout(tools);
    const auto button = [&](const char* name) {
        auto* b = new QToolButton(tools);
        b->setObjectName(QLatin1String(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
        return b;
    };
    ExitButton = button("ExitButton");
    PrintButton = button("PrintButton");
    PrintersettingsButton = button("PrintersettingsButton");
    ZiSpeedButton = button("ZiSpeedButton");
    ZoSpeedButton = button("ZoSpeedButton");
    row->addStretch(1);
    PaintPanel = new QScrollArea(this);
    PaintPanel->setObjectName(QStringLiteral("PaintPanel"));
    PaintPanel->setBackgroundRole(QPalette::Dark);
    auto* scrolled = new QWidget;
    PaintBox1 = new TPaintBox(picture_, scrolled);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintPanel->setWidget(scrolled);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tools);
    column->addWidget(PaintPanel, 1);

    connect(ExitButton, &QToolButton::clicked, this, &QWidget::hide);
    connect(PrintButton, &QToolButton::clicked, this, [this] { PrintChart(page_); });
    connect(PrintersettingsButton, &QToolButton::clicked, this, [this] { PrinterSettings(); });
    connect(ZiSpeedButton, &QToolButton::clicked, this, [this] { Zoom(1); });
    connect(ZoSpeedButton, &QToolButton::clicked, this, [this] { Zoom(-1); });

    // A printer is opened only when one is installed. Otherwise printer_ stays null and the
    // metrics fall back to NoPrinterMetrics.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
}

TPrint_prev::~TPrint_prev() = default;

void TPrint_prev::SetPrinter(std::unique_ptr<QPrinter> printer) {
    printer_ = std::move(printer);
}

void TPrint_prev::Localize() {
    ApplyDialogFont(this);
    PrintersettingsButton->setText(Term("Print_prev.PrintersettingsButton.Caption", "Printer settings"));
    ZiSpeedButton->setText(Term("Print_prev.ZiSpeedButton.Caption", "Zoom In"));
    ZoSpeedButton->setText(Term("Print_prev.ZoSpeedButton.Caption", "Zoom Out"));
    PrintButton->setText(Term("Print_prev.PrintButton.Caption", "Print"));
    ExitButton->setText(Term("Print_prev.ExitButton.Caption", "Exit"));
}

TPrinterMetrics TPrint_prev::Metrics() const {
    if (!printer_)
        return NoPrinterMetrics;
    const QRect paper = printer_->paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer_->pageRect(QPrinter::DevicePixel).toRect();
    TPrinterMetrics m;
    m.PhysicalWidth = paper.width();
    m.PhysicalHeight = paper.height();
    m.PrintableWidth = printable.width();
    m.PrintableHeight = printable.height();
    // The offsets put the printable area relative to the paper's corner. The single resolution
    // serves both axes.
    m.OffsetX = printable.left() - paper.left();
    m.OffsetY = printable.top() - paper.top();
    m.DpiX = m.DpiY = printer_->resolution();
    return m;
}

void TPrint_prev::ReadMargins() {
    TProgramOptions* options = ProgramOptions();
    // Without options, the margins keep their earlier values, which start at the TPageMargins
    // defaults.
    if (!options)
        return;
    margins_.Left = options->GetFloat("leftMargin");
    margins_.Right = options->GetFloat("rightMargin");
    margins_.Top = options->GetFloat("topMargin");
    margins_.Bottom = options->GetFloat("bottomMargin");
}

void TPrint_prev::LayoutPreview() {
    // 1280×1024 stands in when the window has no screen.
    const QSize base = BasePageSize(screen() ? screen()->geometry().size() : QSize(1280, 1024));
    const double f = zoomStep_ * 0.2;
    // Each zoom step adds 20% of the base. With a base width of 910, step 2 gives 910 + 364 = 1274
    // and step −1 gives 910 − 182 = 728.
    const int maxWidth = base.width() + static_cast<int>(RoundHalfEven(f * base.width()));
    const int maxHeight = base.height() + static_cast<int>(RoundHalfEven(f * base.height()));
    ReadMargins();
    layout_ = ComputePageLayout(Metrics(), margins_, PaintPanel->viewport()->rect(), maxWidth, maxHeight);
    PaintBox1->setGeometry(layout_.Page);
    // The scrolled widget is at least as big as the viewport and reaches 10 pixels past the page,
    // so scroll bars appear only when the page overflows.
    PaintPanel->widget()->resize(std::max(layout_.Page.right() + 10, PaintPanel->viewport()->width()),
                                 std::max(layout_.Page.bottom() + 10, PaintPanel->viewport()->height()));
}

void TPrint_prev::RenderPreview() {
    // The size is kept at least 1×1, so the image is never empty when the box has no area.
    picture_ = QImage(PaintBox1->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    if (page_) {
        QPainter painter(&picture_);
        const TPageEdges& c = layout_.PageContent;
        page_->PrintToCanvas(painter, QRect(c.Left, c.Top, c.Width(), c.Height()), 1.0, 1.0);
    }
    PaintBox1->update();
}

void TPrint_prev::ShowPreview(IPrintablePage* page) {
    page_ = page;
    Localize();
    zoomStep_ = 0;
    ZiSpeedButton->setEnabled(true);
    ZoSpeedButton->setEnabled(true);
    if (QScreen* s = screen()) {
        const QRect work = s->availableGeometry();
        const int left = std::max(work.left(), WindowManager().WorkAreaLeft());
        // The window fills the screen's work area from whichever left edge is further right: the
        // work area's own or the window manager's WorkAreaLeft.
        setGeometry(left, work.top(), work.right() + 1 - left, work.height());
    }
    show();
    raise();
    LayoutPreview();
    RenderPreview();
}

void TPrint_prev::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A hidden window skips layout and rendering.
    if (isVisible()) {
        LayoutPreview();
        RenderPreview();
    }
}

void TPrint_prev::Zoom(int delta) {
    // The step stays in −2..2, giving page factors of 0.6 to 1.4, and each zoom button is disabled
    // at its end of the range.
    zoomStep_ = std::clamp(zoomStep_ + delta, -2, 2);
    ZoSpeedButton->setEnabled(zoomStep_ != -2);
    ZiSpeedButton->setEnabled(zoomStep_ != 2);
    LayoutPreview();
    RenderPreview();
}

void TPrint_prev::PrinterSettings() {
    if (printer_) {
        QPrintDialog dialog(printer_.get(), this);
        dialog.exec();
    }
    // The layout is redone even without a printer, in which case no dialog opens.
    LayoutPreview();
    RenderPreview();
}

void TPrint_prev::PrintChart(IPrintablePage* page) {
    page_ = page;
    if (!printer_) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Korvane"),
                        Term(10171, "No printer installed in the system"), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    if (!page_)
        return;
    ReadMargins();
    // The layout uses the unzoomed base size and the whole screen. The printed content rectangles
    // therefore do not depend on the zoom or the window size.
    const QSize base = BasePageSize(screen() ? screen()->geometry().size() : QSize(1280, 1024));
    const TPageLayout layout = ComputePageLayout(
        Metrics(), margins_, screen() ? screen()->geometry() : QRect(), base.width(), base.height());
    QPainter painter;
    // When the printer cannot be started, the call returns without a message.
    if (!painter.begin(printer_.get()))
        return;
    // Page pixels onto the printable area inside the margins, each margin taken once.
    const TPageEdges& c = layout.PageContent;
    // The window is in page pixels and the viewport in printer pixels. Content drawn at page
    // coordinates is scaled onto the printer's margined area.
    painter.setWindow(c.Left, c.Top, c.Width(), c.Height());
    painter.setViewport(layout.PrinterContent);
    try {
        page_->PrintToCanvas(painter, QRect(c.Left, c.Top, c.Width(), c.Height()), 1.0, 1.0);
    } catch (const std::exception&) {
        painter.end(); // the job always ends once started
        throw;
    }
    painter.end();
}

} // namespace korvane
