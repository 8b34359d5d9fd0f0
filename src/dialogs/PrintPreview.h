#pragma once
#include "dialogs/PageLayout.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QPrinter;
class QScrollArea;
class QToolButton;

namespace korvane {

class IPrintablePage;

// "Print Preview": one page of the current printer with the chart laid out inside the print
// margins, zoomed from 60 % to 140 % in steps of 20 %, the printer settings and printing. One
// form lives from start-up to exit (the composition step owns it); each use hands it the page to
// draw, which it keeps, borrowed, until the next. With no printer installed the page is laid out
// from fixed A4 metrics and printing only says so. Main thread.
class TPrint_prev : public QWidget {
    Q_OBJECT
public:
    explicit TPrint_prev(QWidget* parent = nullptr);
    ~TPrint_prev() override;

    // The printer pages are laid out for and printed on; null: none installed. The form starts
    // with the system's default printer, if any.
    void SetPrinter(std::unique_ptr<QPrinter> printer);
    QPrinter* Printer() const { return printer_.get(); }

    // Shows the form (not modal) with the page at zoom step 0, over the work area right of the
    // navigator.
    void ShowPreview(IPrintablePage* page);
    // Prints the page on the printer, the form shown or not.
    void PrintChart(IPrintablePage* page);

    int ZoomStep() const { return zoomStep_; }
    const TPageLayout& Layout() const { return layout_; }
    const QImage& Picture() const { return picture_; }

    QToolButton* ExitButton = nullptr;
    QToolButton* PrintButton = nullptr;
    QToolButton* PrintersettingsButton = nullptr;
    QToolButton* ZiSpeedButton = nullptr;
    QToolButton* ZoSpeedButton = nullptr;
    QScrollArea* PaintPanel = nullptr;
    QWidget* PaintBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class TPaintBox;
    void Localize();
    TPrinterMetrics Metrics() const;
    void ReadMargins();
    void LayoutPreview();
    void RenderPreview();
    void Zoom(int delta);
    void PrinterSettings();

    IPrintablePage* page_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    int zoomStep_ = 0;
    TPageMargins margins_;
    TPageLayout layout_;
    QImage picture_;
};

} // namespace korvane
