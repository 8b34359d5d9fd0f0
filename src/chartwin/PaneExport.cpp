#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneLookups.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PriceExport.h"
#include "core/GlobalVar.h"
#include "platform/FileStamp.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>

#include <memory>

namespace korvane {

bool WritePriceExportFile(const std::string& path, const std::string& text) {
    return WriteFileAtomic(path, text);
}

void ExportPaneData(TGrFrame& pane, int first, int last) {
    const TGraphicsView* view = pane.GetGraphicsView();
    if (!view)
        return;
    TPriceExportFormat format;
    if (const TGraphicsSet* set = pane.FirstGraphicsSet())
        format.Digits = set->PriceDigits;
    const QString decimal = QLocale().decimalPoint();
    if (decimal.size() == 1 && decimal[0].unicode() < 128)
        format.DecimalPoint = static_cast<char>(decimal[0].unicode());
    const std::string text = PriceExportText(CandlesInRange(*view, first, last),
                                             view->ChartType() == TChartGraphType::HeikinAshi, format);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
    const QString file = QFileDialog::getSaveFileName(&pane, QString(), QString::fromStdString(ProgramFolder()),
                                                      "Text Files (*.txt)");
    if (file.isEmpty())
        return;
    const std::string path = file.toStdString();
    if (!WritePriceExportFile(path, text))
        QMessageBox::warning(&pane, QString(), QString::fromStdString(PriceExportWriteError(path)));
}

void StartPriceExportRange(TGrFrame& pane) {
    struct TRange {
        bool Active = false;
        int First = 0, Last = 0;
    };
    auto range = std::make_shared<TRange>();
    TPaneMouse& mouse = pane.Mouse();
    mouse.OnMouseDown = [&pane, range](int, uint8_t, int x, int) {
        const auto bar = NearestCandle(pane, x);
        range->Active = bar.has_value();
        if (bar)
            range->First = range->Last = bar->Index;
    };
    mouse.PaneMoveHandler = [&pane, range](uint8_t, int x, int) {
        if (!range->Active)
            return;
        if (const auto bar = NearestCandle(pane, x))
            range->Last = bar->Index;
    };
    mouse.OnMouseUp = [&pane, range](int, uint8_t, int, int) {
        if (!range->Active)
            return;
        range->Active = false;
        const int first = range->First, last = range->Last;
        ExportPaneData(pane, first, last);
        pane.FullRepaint();
        if (TGrFrameSet* body = pane.Body())
            body->StartSelectionTool(); // frees these handlers: nothing of them is used after
    };
}

} // namespace korvane
