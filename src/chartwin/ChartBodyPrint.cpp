// The printed chart: header, panes stretched to the page, price scales and time rule.
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPrintForm.h"
#include "chartwin/ChartWindow.h"
#include "core/Rounding.h"
#include "core/Seam.h"
#include "settings/ProgramOptions.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvane {

namespace {

// Index into the body's integer settings. It is read only when the time rule widget is not
// visible.
constexpr int TimeRuleHeightSetting = 11; // integer setting

// Ties go to the even integer: 2.5 becomes 2 and 3.5 becomes 4.
int Round(double v) {
    return int(RoundHalfEven(v));
}

// The header's font option at its pixel height, its face through the font substitution.
QFont PrintHeaderFont() {
    // Used only when no program options exist; a stored option replaces every field, including the
    // style flags.
    TFontDesc desc;
    desc.Name = "Small Fonts";
    desc.Size = 7;
    if (TProgramOptions* options = ProgramOptions())
        desc = options->GetFont("chartPrHeaderFont");
    QFont font(LoadingFontFamily(desc.Name));
    // Points are turned into pixels by 1.333, at least one: the 7-point fallback becomes
    // Round(9.331) = 9 pixels.
    font.setPixelSize(std::max(1, Round(desc.Size * 1.333)));
    font.setBold(desc.Bold);
    font.setItalic(desc.Italic);
    font.setUnderline(desc.Underline);
    font.setStrikeOut(desc.StrikeOut);
    return font;
}

// A one-pixel black outline just inside the rectangle (right and bottom exclusive).
void Outline(QPainter& canvas, int left, int top, int right, int bottom) {
    canvas.setPen(QPen(Qt::black, 0));
    canvas.setBrush(Qt::NoBrush);
    // A cosmetic-pen drawRect covers width plus one pixels, hence the minus one: left 0 and right
    // 10 outline pixels 0 through 9.
    canvas.drawRect(left, top, right - left - 1, bottom - top - 1);
}

// Each pane's price axes, kept while the print stretches them.
struct TSavedAxes {
    TGrFrame* Pane = nullptr;
    // Each pair holds a live axis and a copy of its state taken before stretching. The copy is
    // written back once the pane is printed.
    std::vector<std::pair<TVGridDescr*, std::unique_ptr<TVGridDescr>>> Axes;
};

// One axis per logical layer of the pane; empty when the pane has no layer set.
std::vector<TVGridDescr*> PriceAxes(TGrFrame& pane) {
    std::vector<TVGridDescr*> axes;
    if (TLogicalLayerSet* contents = pane.LogicalLayerSet())
        for (int i = 0; i < contents->Count(); ++i)
            axes.push_back(&contents->Items(i)->PriceAxis());
    return axes;
}

} // namespace

// Paints the header, time rule and panes into page, scaling the on-screen price scale width and
// rule height by the two factors. It then puts back the time axis and every price axis it
// stretched and refreshes, so the screen keeps its layout. Returns 0 on every path.
int TGrFrameSet::PrintToCanvas(QPainter& canvas, const QRect& page, double timeRuleFactor,
                               double priceScaleFactor) {
    if (GetPaneCount() == 0)
        return 0;
    // R and B are exclusive edges; the first outline sits one pixel outside the page on all sides.
    const int L = page.left(), T = page.top(), R = page.left() + page.width(), B = page.top() + page.height();
    canvas.save();
    Outline(canvas, L - 1, T - 1, R + 1, B + 1);

    const QFont font = PrintHeaderFont();
    const QFontMetrics metrics(font, canvas.device());
    const int h = metrics.height(), w = metrics.horizontalAdvance(QString::fromStdString(PrintHeader));
    // The header band is two text lines high, and the pane area starts right under it.
    Outline(canvas, L, T, R, T + 2 * h);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    // Centres the header when it fits: a page 500 wide and text 200 wide give L + 150. Wider text
    // starts two pixels in.
    const int headerX = R - L >= w ? L + Round((R - L - w) / 2.0) : L + 2;
    canvas.drawText(headerX, T + 3 + metrics.ascent(), QString::fromStdString(PrintHeader));

    const int scaleWidth = GetPane(0)->PriceScale()->width();
    // A chart whose window was never shown has not laid its rule out: the setting tells its height.
    const int ruleHeight = !timeRule_                        ? 0
                           : timeRule_->Widget().isVisible() ? timeRule_->Widget().height()
                                                             : properties_.Integers[TimeRuleHeightSetting];
    const int areaTop = T + 2 * h;
    const int areaRight = R - Round(scaleWidth * priceScaleFactor);
    const int areaBottom = B - Round(ruleHeight * timeRuleFactor);
    const int areaWidth = areaRight - L;
    // When header, scale and rule leave no room, only the frame and header are printed.
    if (areaWidth <= 0 || areaBottom <= areaTop) {
        canvas.restore();
        return 0;
    }

    // The visible time range fills the page's width.
    TGridDescriptor savedTime;
    // Saved before stretching, so the visible range can be restored after printing and the screen
    // is unaffected.
    timeAxis_.AssignTo(savedTime);
    timeAxis_.StretchTo(areaWidth);

    if (timeRule_ && ruleHeight > 0) {
        // The rule is rendered offscreen at full page width, then copied to the bottom edge of the
        // page.
        QImage rule(R - L, ruleHeight, QImage::Format_RGB32);
        QPainter rulePainter(&rule);
        TQtCanvas ruleCanvas(rulePainter);
        timeRule_->PaintForPrint(ruleCanvas, rule.width(), rule.height());
        rulePainter.end();
        canvas.drawImage(QRect(L, B - ruleHeight, R - L, ruleHeight), rule);
    }

    int total = 0;
    for (int i = 0; i < GetPaneCount(); ++i)
        total += GetPane(i)->GetHeight();
    const int areaHeight = areaBottom - areaTop;
    int y = areaBottom;
    // Panes are laid out bottom-up, each taking a share of areaHeight proportional to its screen
    // height, plus one row. For example, panes of 300 and 100 on a 400-pixel area get shares of
    // 300 and 100. A grey separator is drawn above each pane, and the next pane ends on that
    // separator row.
    for (int i = GetPaneCount() - 1; i >= 0; --i) {
        TGrFrame& pane = *GetPane(i);
        const int bottom = y;
        const int share = total > 0 ? Round(double(pane.GetHeight()) / total * areaHeight) : 0;
        const int top = bottom - share - 1;
        const int height = bottom - top;
        TSavedAxes saved{&pane, {}};
        for (TVGridDescr* axis : PriceAxes(pane)) {
            auto copy = std::make_unique<TVGridDescr>();
            axis->AssignTo(*copy);
            saved.Axes.emplace_back(axis, std::move(copy));
            // Trading system panes keep their price scale; every other pane's axes stretch to the
            // printed height less its bottom margin.
            if ((pane.Kind() & 0xFFFF) != panekind::TradingSystem)
                axis->StretchTo(height - pane.BottomMargin());
        }
        pane.BuildPriceGrid(true, height - pane.BottomMargin());
        pane.PaintToBuffer(true, areaWidth, height);
        canvas.drawImage(QRect(L, top, areaWidth, height), pane.ChartBuffer());
        pane.PaintPriceScale(true, R - areaRight, height);
        canvas.drawImage(QRect(areaRight, top, R - areaRight, height), pane.PriceScaleBuffer());
        canvas.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
        canvas.drawLine(L, top - 1, R - 1, top - 1);
        y = top - 1;
        // Restored per pane right after it is printed, so the screen scales survive.
        for (auto& [axis, copy] : saved.Axes)
            axis->AssignFrom(*copy);
    }
    canvas.restore();

    timeAxis_.AssignFrom(savedTime);
    // Rebuilds the screen from the restored time axis.
    RefreshDefault();
    return 0;
}

void TGrFrameSet::ShowPrintPreview() {
    if (IChartPrintForm* form = Seam<IChartPrintForm>())
        form->ShowPreview(*this);
    RepaintPanes();
}

// Does nothing when no print form is registered.
void TGrFrameSet::PrintChart() {
    if (IChartPrintForm* form = Seam<IChartPrintForm>())
        form->Print(*this);
}

} // namespace korvane
