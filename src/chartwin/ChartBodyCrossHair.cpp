// The chart body's side of the cross-hair: the switch, the pane under the pointer, the moves
// that reach every pane, and the cross-hair's labels on the time rule and the price scales.
#include "chart/GraphicsSet.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/CrossHair.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneOverlayPass.h"
#include "chartwin/TimeRule.h"
#include "chartwin/TimeRulePaint.h"
#include "core/FloatText.h"

#include <QAction>
#include <QPainter>

namespace korvane {

// Asking for the current state returns at once. When switching off, the lines are erased while the
// flag still reads on; when switching on, they are drawn only after it does.
void TGrFrameSet::SetCrossHairOn(bool on) {
    if (on == crossHairOn_)
        return;
    if (!on)
        EraseCrossHairs();
    crossHairOn_ = on;
    // The toolbar action is looked up by object name and kept checked to match; when no such child
    // exists, nothing is changed.
    if (QAction* item = findChild<QAction*>(QStringLiteral("ShowCrossHairTBItem")))
        item->setChecked(on);
    if (on)
        DrawCrossHairs();
    // Every pane's price scale and the time rule repaint, so labels that test CrossHairOn appear
    // or vanish with the switch.
    for (int i = 0; i < GetPaneCount(); ++i) {
        GetPane(i)->PriceScale()->update();
        GetPane(i)->FireChanged();
    }
    if (TTimeRule* rule = TimeRule())
        rule->update();
}

TGrFrame* TGrFrameSet::HoveredPane() const {
    return static_cast<TGrFrame*>(hovered_.data());
}

void TGrFrameSet::SetHoveredPane(TGrFrame* pane) {
    // Only a change of pane hides the old pane's horizontal line and repaints its scale;
    // re-entering the same pane keeps them. MouseInChart follows whether a pane was given.
    if (TGrFrame* old = HoveredPane(); old && old != pane) {
        old->CrossHair().HideHorizontal();
        old->PriceScale()->update(); // its price label goes
    }
    hovered_ = pane;
    MouseInChart = pane != nullptr;
}

void TGrFrameSet::PointerLeft() {
    // The erase runs before MouseInChart turns false, since EraseCrossHairs does nothing once it
    // is false.
    EraseCrossHairs();
    TGrFrame* pane = HoveredPane();
    hovered_ = nullptr;
    MouseInChart = false;
    if (pane) {
        pane->PriceScale()->update();
        pane->Mouse().SetCursor(chartcursor::Default);
    }
    if (TTimeRule* rule = TimeRule())
        rule->update();
}

// True as soon as one pane's mouse is in drawing mode; both label painters below then draw
// nothing.
bool TGrFrameSet::AnyPaneInToolMode() const {
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPane(i)->Mouse().DrawingMode())
            return true;
    return false;
}

// Every pane moves its cross-hair to the same screen point. The time rule repaints only while the
// cross-hair is on, because its label needs that too.
void TGrFrameSet::MoveCrossHair(QPoint screen) {
    if (!MouseInChart)
        return;
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->CrossHair().MoveTo(screen);
    if (crossHairOn_)
        if (TTimeRule* rule = TimeRule())
            rule->update();
}

void TGrFrameSet::EraseCrossHairs() {
    if (!MouseInChart)
        return;
    for (int i = 0; i < GetPaneCount(); ++i) {
        TcrossDescriptor& cross = GetPane(i)->CrossHair();
        cross.EraseLines();
        // The measure tag is erased in this shift state regardless of Pressed, but DrawCrossHairs
        // draws it only when Pressed is also set.
        if (cross.ShiftState == 8)
            cross.EraseMeasureTag();
    }
}

void TGrFrameSet::DrawCrossHairs() {
    if (!MouseInChart)
        return;
    for (int i = 0; i < GetPaneCount(); ++i) {
        TcrossDescriptor& cross = GetPane(i)->CrossHair();
        cross.DrawLines();
        if (cross.ShiftState == 8 && cross.Pressed)
            cross.DrawMeasureTag();
    }
}

// Empty without a hovered pane or outside the chart. Time is read from the body's time axis at the
// pointer's x. Price stays 0 when the pane has no graphics set.
std::optional<TGrFrameSet::TPointerPlace> TGrFrameSet::PointerPlace() const {
    TGrFrame* pane = HoveredPane();
    if (!pane || !MouseInChart)
        return std::nullopt;
    const TPoint p = pane->CrossHair().ClientPosition();
    TPointerPlace place{pane, p.x, p.y, timeAxis_.PixelToValueF(p.x), 0};
    if (TGraphicsSet* set = pane->FirstGraphicsSet())
        place.Price = set->PriceAxis().PixelToValueF(p.y);
    return place;
}

// The label is shown only when the look enables it, a first pane exists, the pointer is in the
// chart, that pane's vertical line is drawn, the cross-hair is on and no pane is in drawing mode.
// Left comes from the first pane's global cross-hair position mapped into the rule: with the rule
// at global x 100 and the position at global x 350, Left is 250.
std::optional<TCrossTimeLabel> CrossTimeLabel(TGrFrameSet& body, QWidget& rule, std::span<const TTimeGridItem> items) {
    const TCrossLook look = CrossLook();
    TGrFrame* first = body.GetPane(0);
    if (!look.TimeLabel || !first || !body.MouseInChart || !first->CrossHair().VerticalDrawn ||
        !body.CrossHairOn() || body.AnyPaneInToolMode())
        return std::nullopt;
    TCrossTimeLabel label;
    label.Left = rule.mapFromGlobal(first->CrossHair().Position).x();
    // The status line's time panel is empty ("  ") until it shows the pointer's time: the
    // label then reads the time between the rule's items.
    label.Text = CrossTimeText("  ", items, label.Left);
    label.Fill = look.LabelFill;
    label.Border = look.LabelBorder;
    label.BorderWidth = look.LabelBorderWidth;
    label.Font = look.LabelFont;
    return label;
}

// Drawn only on the hovered pane's own scale and only once its price axis has a range. The row is
// the global cross-hair position mapped into the scale, while the price comes from the pane's
// client y through the axis.
void PaintCrossPriceLabel(TGrFrame& pane, TCanvas& canvas, int width) {
    TGrFrameSet* body = pane.Body();
    const TCrossLook look = CrossLook();
    TGraphicsSet* set = pane.FirstGraphicsSet();
    if (!look.PriceLabel || !body || !set || !body->MouseInChart || !body->CrossHairOn() ||
        body->AnyPaneInToolMode() || body->HoveredPane() != &pane || !set->PriceAxis().RangeSet())
        return;
    constexpr int LongTick = 6;
    const int row = pane.PriceScale()->mapFromGlobal(pane.CrossHair().Position).y();
    const double price = set->PriceAxis().PixelToValueF(pane.CrossHair().ClientPosition().y);
    DrawPriceLabelBox(canvas, {row, LongTick, width, look.LabelBorderWidth}, look.LabelFill, look.LabelBorder,
                      look.LabelFont, FormatFixed(price, 15, set->PriceDigits));
}

} // namespace korvane
