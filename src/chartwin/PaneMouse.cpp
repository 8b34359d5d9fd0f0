/*
 * Turns Qt mouse events on a pane's chart area into chart editing. An event filter forwards each
 * press, move and release to three swappable handler slots, and each mode rebinds those slots when
 * it starts: selection, drag, handle drag, grab scroll, zoom rectangle or drawing tool. In
 * selection mode a press decides whether to drag an object, its handle or its label, copy a
 * segment, grab the chart or open a rubber band. Most ends of a gesture rebind the selection
 * handlers. Objects and the selection are the first graphics set's user and working groups, and
 * without that set most actions do nothing.
 */
#include "chartwin/PaneMouse.h"

#include "chart/CandleView.h"
#include "chart/DragLine.h"
#include "chart/GannLine.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DragAutoScroll.h"
#include "chartwin/PaneCursorStatus.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneMouseGeometry.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/PaneRegressionDrag.h"
#include "chartwin/TradeLineLooks.h"
#include "core/DetailedLog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

bool IsSeries(const TBg* object) {
    // Candles and indicator lines count as series. They get the series popup rather than the
    // object popup, and they decide whether Ctrl-click adds objects.
    return object->Is(TChartObjectKind::Candle) || object->Is(TChartObjectKind::IndicatorLine);
}

bool IsLabelledOrderLine(const TBg* object) {
    return object->Is(TChartObjectKind::LabeledOrtLine) || object->Is(TChartObjectKind::OrderLine);
}

// Right and middle keep their meaning; every other button, extra buttons included, counts as left.
int ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mousebutton::Right;
    case Qt::MiddleButton:
        return mousebutton::Middle;
    default:
        return mousebutton::Left;
    }
}

uint8_t KeysOf(const QMouseEvent& event) {
    uint8_t keys = 0;
    if (event.modifiers() & Qt::ShiftModifier)
        keys |= keystate::Shift;
    if (event.modifiers() & Qt::AltModifier)
        keys |= keystate::Alt;
    if (event.modifiers() & Qt::ControlModifier)
        keys |= keystate::Ctrl;
    // LeftHeld reflects the buttons held during the event, not the button that changed.
    if (event.buttons() & Qt::LeftButton)
        keys |= keystate::LeftHeld;
    return keys;
}

} // namespace

// The filter is a child of the pane, so Qt deletes it with the pane. The auto-scroll calls back
// ShiftDragged, so a dragged selection or label follows the chart while it scrolls.
TPaneMouse::TPaneMouse(TGrFrame& pane)
    : QObject(&pane), pane_(pane), area_(pane.ChartArea()),
      autoScroll_(new TDragAutoScroll(pane, [this](bool up, double step) { ShiftDragged(up, step); })),
      hover_(pane, *area_), grab_(pane), handleDrag_(pane, regrBorder_), labelDrag_(*this, *area_),
      dragMarks_(pane), orderDrag_(pane), zoomRect_(pane, band_),
      drawing_(std::make_unique<TPaneDrawing>(pane, *this)) {
    // Mouse tracking delivers moves without a held button, which the hover cursors and the cursor
    // status need.
    area_->setMouseTracking(true);
    area_->installEventFilter(this);
    // The pane starts in selection mode.
    BindSelection();
}

bool TPaneMouse::eventFilter(QObject* watched, QEvent* event) {
    // Events of other objects pass through untouched.
    if (watched != area_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        if (OnMouseDown) {
            auto handler = OnMouseDown; // a mode change may rebind the slot meanwhile
            handler(ButtonOf(e->button()), KeysOf(*e), p.x(), p.y());
        }
        // Returning true consumes the event, so the area's own mouse handlers never see it.
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        if (PaneMoveHandler) {
            // Copied for the same reason as the press handler.
            auto handler = PaneMoveHandler;
            handler(KeysOf(*e), p.x(), p.y());
        }
        // The cursor status is updated on every move, whatever the mode.
        ShowCursorStatus(pane_, drawingMode_, p.x(), p.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        if (OnMouseUp) {
            auto handler = OnMouseUp;
            handler(ButtonOf(e->button()), KeysOf(*e), p.x(), p.y());
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The release of the second click must not reach a mode's handler: the action runs a
        // moment later from the selection mode.
        ClearMouseHandlers();
        // The action runs after a 10 ms delay. Selection mode is set before the hook and again
        // after it, so the pane ends in selection mode whatever the hook switched to. lastClick_
        // still holds the point of the press.
        QTimer::singleShot(10, this, [this] {
            StartSelectionMode();
            if (auto handler = Hooks.DoubleClick)
                handler(lastClick_.x, lastClick_.y);
            StartSelectionMode();
        });
        return true;
    case QEvent::ToolTip:
        // An empty hint hides any tooltip that is showing.
        if (!Hint().empty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(Hint()));
        else
            QToolTip::hideText();
        return true;
    default:
        return false;
    }
}

TPaneMouse::~TPaneMouse() = default;

QWidget* TPaneMouse::Area() const {
    return area_;
}

void TPaneMouse::SetCursor(int id) {
    // Asking for the current cursor again skips setCursor.
    if (id == cursor_)
        return;
    cursor_ = id;
    area_->setCursor(ChartCursor(id));
}

int TPaneMouse::ToolStateNumber() const {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    // Only the first set's EditMode is read, while SetToolState writes it into every set of the
    // logical layer set.
    return set ? set->Contents().EditMode : 0;
}

void TPaneMouse::SetToolState(int state) {
    if (TLogicalLayerSet* contents = pane_.LogicalLayerSet())
        for (int i = 0; i < contents->Count(); ++i)
            contents->Items(i)->Contents().EditMode = state;
}

Tgroup* TPaneMouse::Objects() const {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    return set ? &set->UserObjects() : nullptr;
}

Tgroup* TPaneMouse::Selection() const {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    return set ? &set->WorkingObjects() : nullptr;
}

void TPaneMouse::Repaint() {
    pane_.FullRepaint();
}

void TPaneMouse::ClearMouseHandlers() {
    // With the slots empty, the filter still consumes the events but does nothing with them.
    OnMouseDown = nullptr;
    OnMouseUp = nullptr;
    PaneMoveHandler = nullptr;
}

// The auto-scroll calls this back. Up shifts prices by +step and down by -step; the dragged label
// gets direction 1 or 0 with the same step.
void TPaneMouse::ShiftDragged(bool up, double step) {
    if (Tgroup* selection = Selection())
        selection->ShiftPrices(up ? step : -step);
    if (T_o_Label* label = DraggedLabel())
        label->ShiftPrice(up ? 1 : 0, step);
}

void TPaneMouse::BindSelection() {
    OnMouseDown = [this](int b, uint8_t k, int x, int y) { DispatchMouseDown(b, k, x, y); };
    PaneMoveHandler = [this](uint8_t k, int x, int y) { SelectModeMouseMove(k, x, y); };
    OnMouseUp = [this](int b, uint8_t k, int x, int y) { SelectModeMouseUp(b, k, x, y); };
}

void TPaneMouse::StartSelectionMode() {
    ClearMouseHandlers();
    BindSelection();
    // A selection start also ends any grab, rubber band and drawing mode, and resets the tool
    // state to 0.
    grabActive_ = false;
    band_.Active = false;
    drawingMode_ = false;
    SetCursor(chartcursor::Default);
    SetToolState(0);
    pane_.FireChanged();
}

void TPaneMouse::StartZoomRectTool() {
    ClearMouseHandlers();
    drawingMode_ = false;
    SetCursor(chartcursor::Zoom);
    SetToolState(17);
    OnMouseDown = [this](int, uint8_t, int x, int y) { zoomRect_.Down(x, y); };
    PaneMoveHandler = [this](uint8_t, int x, int y) { zoomRect_.Move(x, y); };
    // One rectangle per start: the release ends the zoom and goes back to the selection tool,
    // through the body when there is one.
    OnMouseUp = [this](int, uint8_t, int, int) {
        zoomRect_.Up();
        if (TGrFrameSet* body = pane_.Body())
            body->StartSelectionTool();
        else
            StartSelectionMode();
    };
    pane_.FireChanged();
}

void TPaneMouse::StartToolMode(const TPaneToolMode& mode) {
    // Panes whose kind, in its low 16 bits, is a trading system ignore tool modes entirely.
    if ((pane_.Kind() & 0xFFFF) == panekind::TradingSystem)
        return;
    ClearMouseHandlers();
    // Each field equal to Keep leaves that part as it is. Past the kind check, the handlers are
    // cleared in every case.
    if (mode.Cursor != TPaneToolMode::Keep)
        SetCursor(mode.Cursor);
    // Drawing mode is only switched on here. StartSelectionMode and the zoom tool switch it off.
    if (mode.Drawing && !drawingMode_) {
        drawingMode_ = true;
        if (pane_.Body())
            pane_.Body()->RepaintPanes(); // cross-hairs go while a tool draws
    }
    if (mode.DrawToolCode != TPaneToolMode::Keep) {
        drawToolCode_ = mode.DrawToolCode;
        // The comment target is cleared before a tool is bound, so a new tool starts without one.
        drawing_->SetCommentTarget(nullptr);
        drawing_->BindTool(drawToolCode_);
    }
    if (mode.StateNumber != TPaneToolMode::Keep)
        SetToolState(mode.StateNumber);
    pane_.FireChanged();
}

void TPaneMouse::StartObjectCommentTool(TBg& target, std::function<bool()> alive) {
    TPaneToolMode mode;
    mode.DrawToolCode = drawtool::Comment;
    mode.Cursor = chartcursor::TrendLine;
    mode.StateNumber = 11;
    StartToolMode(mode);
    // The target is set after StartToolMode, because StartToolMode clears it when it binds the
    // tool.
    drawing_->SetCommentTarget(&target, std::move(alive));
}

void TPaneMouse::ClearSelection() {
    if (Tgroup* selection = Selection()) {
        selection->Clear(false);
        // The handle drag forgets its object together with the selection.
        handleDrag_.Forget();
    }
}

void TPaneMouse::SelectAt(int x, int y) {
    Tgroup* objects = Objects();
    Tgroup* selection = Selection();
    if (!objects || !selection)
        return;
    std::vector<TBg*> hits = objects->HitTestAll({x, y});
    // When two or more objects are hit and the last hit is a labelled order line, only that line
    // is kept.
    if (hits.size() >= 2 && IsLabelledOrderLine(hits.back()))
        hits.erase(hits.begin(), hits.end() - 1);
    selection->AddList(hits);
    // The data series under the point: the first one counts.
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    // Only active views are tested. At most one series is added: the front hit of the first view
    // that has one under the point.
    for (int i = 0; set && i < set->ViewCount(); ++i) {
        TGraphicsView* view = set->View(i);
        if (!view || !view->Active)
            continue;
        std::vector<TBg*> series = view->SeriesGroup().HitTestAll({x, y});
        if (!series.empty()) {
            selection->Add(series.front());
            break;
        }
    }
}

bool TPaneMouse::SelectionHasSeries() const {
    Tgroup* selection = Selection();
    if (!selection)
        return false;
    const auto& members = selection->Members();
    return std::any_of(members.begin(), members.end(), IsSeries);
}

void TPaneMouse::BindDrag(int x, int y) {
    // lastPoint_ is the origin of the first move's offset.
    lastPoint_ = {x, y};
    ClearMouseHandlers();
    PaneMoveHandler = [this](uint8_t k, int px, int py) { DragMouseMove(k, px, py); };
    OnMouseUp = [this](int b, uint8_t k, int px, int py) { DragMouseUp(b, k, px, py); };
}

void TPaneMouse::StartHandleDrag(TBg* object, int handle, TPoint p) {
    ClearMouseHandlers();
    PaneMoveHandler = [this](uint8_t k, int px, int py) { HandleDragMouseMove(k, px, py); };
    OnMouseUp = [this](int b, uint8_t k, int px, int py) { HandleDragMouseUp(b, k, px, py); };
    // The handle drag starts only after the drag handlers are bound.
    handleDrag_.Start(object, handle, p);
    Repaint();
}

void TPaneMouse::StartGrab(int x, int y) {
    SetCursor(chartcursor::HandMove);
    grab_.Start({x, y});
    ClearMouseHandlers();
    PaneMoveHandler = [this](uint8_t, int px, int py) { grab_.Move(px, py); };
    // The release ends the grab through DragScrollMouseUp, which returns to selection mode.
    OnMouseUp = [this](int b, uint8_t k, int px, int py) { DragScrollMouseUp(b, k, px, py); };
    grabActive_ = true;
}

void TPaneMouse::DispatchMouseDown(int button, uint8_t keys, int x, int y) {
    // lastClick_ is stored before any hook runs, so the double-click action sees this press.
    lastClick_ = {x, y};
    hover_.ForgetHint();
    // The body gets the press first. Answer 1 clears the selection and starts a drag, answer 2
    // swallows the press, and any other answer lets the pane handle it.
    if (BodyTookPress(button, keys, x, y))
        return;
    if (button == mousebutton::Right) {
        RightButtonDown(x, y);
        return;
    }
    if (button != mousebutton::Left)
        return;
    // The first left-click test that accepts the point ends the press with a repaint.
    for (const auto& test : Hooks.LeftClickTests)
        if (test && test(x, y)) {
            Repaint();
            return;
        }
    Tgroup* objects = Objects();
    Tgroup* selection = Selection();
    if (!objects || !selection)
        return;
    // The decision between grabbing and the rubber band looks at the selection of the press.
    const bool selectionWasEmpty = selection->Count() == 0;
    const TPoint p{x, y};
    // Without Shift or Ctrl, PressObjectAt handles presses on handles, selected objects, info
    // labels, objects and tags.
    if (!(keys & (keystate::Shift | keystate::Ctrl)) && PressObjectAt(*objects, *selection, p))
        return;
    // Shift on the one selected line of the trend-line family drags off a copy of the pressed
    // segment.
    if ((keys & keystate::Shift) && !(keys & keystate::Ctrl) && CopySegmentAt(*objects, *selection, p))
        return;
    // Ctrl adds every hit object unless the selection already holds a series. The rubber band
    // still starts afterwards.
    if (keys & keystate::Ctrl) {
        if (!SelectionHasSeries())
            selection->AddList(objects->HitTestAll(p));
    } else if (!(keys & keystate::Shift) && selectionWasEmpty) {
        if (!Hooks.CrossHairOn || !Hooks.CrossHairOn()) {
            StartGrab(x, y);
            Repaint();
            return;
        }
        StartCrossHairPress(x, y);
    }
    Repaint();
    // The band starts as a zero-size rectangle at the press. FinishRubberBand ignores it unless it
    // grew in both directions.
    band_.Active = true;
    band_.A = band_.B = p;
}

bool TPaneMouse::BodyTookPress(int button, uint8_t keys, int x, int y) {
    if (!Hooks.BodyMouseDown)
        return false;
    const int answer = Hooks.BodyMouseDown(button, keys, x, y);
    if (answer == 1) {
        ClearSelection();
        BindDrag(x, y);
        Repaint();
        return true;
    }
    return answer == 2;
}

bool TPaneMouse::PressObjectAt(Tgroup& objects, Tgroup& selection, TPoint p) {
    const int x = p.x, y = p.y;
    // A handle can be dragged only when exactly one object is selected.
    if (selection.Count() == 1) {
        TBg* single = selection.Items(0);
        const int handle = single->HitTestHandle(p);
        if (handle != -1) {
            StartHandleDrag(single, handle, p);
            return true;
        }
    }
    // A press on objects that are already selected: a single order line starts an order drag, and
    // otherwise the whole selection moves.
    if (const std::vector<TBg*> pressed = selection.HitTestAll(p); !pressed.empty()) {
        if (pressed.size() == 1 && StartsOrderDrag(*pressed.front())) {
            StartOrderLineDrag(pressed.front(), x, y);
            return true;
        }
        BindDrag(x, y); // the whole selection moves
        Repaint();
        return true;
    }
    // The first object whose info label is under the point has that label dragged.
    for (TBg* member : objects.Members())
        if (TBg* owner = member->HitTestInfoLabel(p)) {
            StartLabelDrag(owner, x, y);
            return true;
        }
    // Otherwise the selection is replaced by what lies under the point.
    ClearSelection();
    SelectAt(x, y);
    std::vector<TBg*> hits = selection.HitTestAll(p);
    if (!hits.empty()) {
        // When several objects are hit, only the last stays selected, so the drag moves a single
        // object.
        if (hits.size() > 1) {
            TBg* last = hits.back();
            selection.Clear(false);
            selection.Add(last);
        }
        if (StartsOrderDrag(*selection.Items(0))) {
            StartOrderLineDrag(selection.Items(0), x, y);
            return true;
        }
        BindDrag(x, y);
        Repaint();
        return true;
    }
    // A press on any line's tag is consumed and the band turned off, even when the line is not an
    // order.
    if (const std::vector<TLabelSelect> tags = objects.HitTestLabelAll(p); !tags.empty()) {
        band_.Active = false;
        // An order's tag drags the order to a new price.
        if (StartsOrderDrag(*tags.front().Line))
            StartOrderLineDrag(tags.front().Line, x, y);
        return true;
    }
    return false;
}

bool TPaneMouse::CopySegmentAt(Tgroup& objects, Tgroup& selection, TPoint p) {
    if (!Hooks.SegmentCopy)
        return false;
    const std::vector<TBg*> hits = selection.HitTestAll(p);
    // Exactly one selected object must be under the point.
    if (hits.size() != 1)
        return false;
    TBg* copy = Hooks.SegmentCopy(hits.front(), p.x, p.y);
    if (!copy)
        return false;
    ClearSelection();
    // The copy goes into both groups and is dragged at once.
    selection.Add(copy);
    objects.Add(copy);
    BindDrag(p.x, p.y);
    Repaint();
    return true;
}

bool TPaneMouse::RightButtonDown(int x, int y) {
    // Fixed elements get the first chance at their own popup.
    if (popups_ && popups_->FixedElementPopup(x, y))
        return true;
    Tgroup* selection = Selection();
    // Without a set there is no selection, so only the empty-spot popup can open.
    if (!selection) {
        if (!popups_)
            return false;
        popups_->EmptySpotPopup(x, y);
        return true;
    }
    auto popupFor = [&](TBg* object) {
        if (IsSeries(object)) {
            if (Hooks.SeriesPopup)
                Hooks.SeriesPopup(object, x, y);
        } else if (Hooks.ObjectPopup) {
            Hooks.ObjectPopup(object, x, y);
        }
        Repaint();
    };
    std::vector<TBg*> hits = selection->HitTestAll({x, y});
    // A press on exactly one selected object opens its popup and keeps the selection.
    if (hits.size() == 1) {
        popupFor(hits.front());
        return true;
    }
    // Otherwise the selection is replaced by what lies under the point. One hit opens its popup,
    // no hit opens the empty-spot popup, and two or more hits open nothing.
    ClearSelection();
    Repaint();
    SelectAt(x, y);
    hits = selection->HitTestAll({x, y});
    if (hits.size() == 1)
        popupFor(hits.front());
    else if (hits.empty() && popups_)
        popups_->EmptySpotPopup(x, y);
    return true;
}

void TPaneMouse::SelectModeMouseMove(uint8_t, int x, int y) {
    if (cursor_ != chartcursor::Default)
        SetCursor(chartcursor::Default);
    // While a band is open, moves only stretch it. The update redraws the band through
    // PaintOverlays.
    if (band_.Active) {
        band_.B = {x, y};
        pane_.ChartArea()->update();
        return;
    }
    // The hover cursor is tried on the selection first, then on all objects, then on the body's
    // vertical lines. A cross-hair that is on overrides all of these with HandMove.
    if (Tgroup* selection = Selection(); selection && !SetHoverCursor(x, y, true, *selection))
        if (Tgroup* objects = Objects(); objects && !SetHoverCursor(x, y, true, *objects))
            if (TGrFrameSet* body = pane_.Body(); body && body->HasVertLineAt(x, y))
                SetCursor(chartcursor::Hand);
    if (Hooks.CrossHairOn && Hooks.CrossHairOn())
        SetCursor(chartcursor::HandMove);
}

void TPaneMouse::SelectModeMouseUp(int, uint8_t, int, int) {
    // One release is dropped when SwallowNextUp is set, and the flag clears itself.
    if (SwallowNextUp) {
        SwallowNextUp = false;
        return;
    }
    FinishRubberBand();
}

void TPaneMouse::FinishRubberBand() {
    const TRect rect = band_.Rect();
    const bool banded = band_.Active;
    band_.Active = false;
    grabActive_ = false;
    Tgroup* selection = Selection();
    // A band counts only when it is open and has a nonzero width and height. For example, a press
    // and release at the same point gives Right == Left, so the selection made on the press stays.
    if (banded && selection && rect.Right != rect.Left && rect.Bottom != rect.Top) {
        selection->Clear(false);
        if (Tgroup* objects = Objects())
            selection->AddList(objects->HitTestRectAll(rect, true));
    }
    Repaint();
    BindSelection();
    // The body's vertical lines are selected by the same rectangle, but only after a band was
    // open.
    if (TGrFrameSet* body = pane_.Body(); body && banded)
        body->VertLinesSelectRect(rect);
}

bool TPaneMouse::SetHoverCursor(int x, int y, bool selectionMode, Tgroup& group) {
    int cursor = chartcursor::Default;
    const bool reacts = hover_.At(x, y, selectionMode, group, cursor);
    SetCursor(cursor);
    return reacts;
}

void TPaneMouse::DragMouseMove(uint8_t, int x, int y) {
    Tgroup* selection = Selection();
    // Moves that do not change the point are ignored.
    if (!selection || (TPoint{x, y} == lastPoint_))
        return;
    dragMarks_.Step();
    if (labelDrag_.Active()) {
        // Near the top or bottom edge the chart scrolls under the label, which meanwhile moves
        // sideways only.
        const bool scrolling = autoScroll_->Track(y, lastPoint_.y, area_->height(), true);
        // While the chart scrolls, y stays at its last value, so the label moves only sideways.
        const TPoint to{x, scrolling ? lastPoint_.y : y};
        if (T_o_Label* label = DraggedLabel())
            label->MoveBy(to, lastPoint_);
        lastPoint_ = to;
        Repaint();
        return;
    }
    // An order's drag line takes only prices its order accepts, and scrolls the chart only there.
    if (auto* line = dynamic_cast<TOrtLine_mo*>(orderDrag_.Line())) {
        const int lastY = lastPoint_.y;
        selection->MoveByPixels({double(lastPoint_.x), double(lastPoint_.y)}, {double(x), double(y)});
        lastPoint_ = {x, y};
        autoScroll_->Track(y, lastY, area_->height(), line->DropAllowed);
        Repaint();
        return;
    }
    // Near the top or bottom edge the chart scrolls under the drag, which meanwhile moves sideways.
    if (autoScroll_->Track(y, lastPoint_.y, area_->height(), true)) {
        selection->MoveByPixels({double(lastPoint_.x), double(lastPoint_.y)},
                                {double(x), double(lastPoint_.y)});
        lastPoint_.x = x;
        Repaint();
        return;
    }
    // A Gann tool moves by whole bars: the column counts again only once the bar changed.
    if (auto* gann = selection->Count() == 1 ? dynamic_cast<TGannLine*>(selection->Items(0)) : nullptr) {
        if (gann->DragByBars(pane_, lastPoint_.x, lastPoint_.y, x, y))
            lastPoint_.x = x;
        lastPoint_.y = y;
        Repaint();
        return;
    }
    // A regression drag takes over when it applies. Otherwise the selection moves and the body's
    // vertical lines are dragged along.
    if (!DragRegressionLine(pane_, *selection, lastPoint_, {x, y}, regrBorder_)) {
        selection->MoveByPixels({double(lastPoint_.x), double(lastPoint_.y)}, {double(x), double(y)});
        if (TGrFrameSet* body = pane_.Body())
            body->DragVertLines(lastPoint_.x, lastPoint_.y, x, y);
    }
    lastPoint_ = {x, y};
    Repaint();
}

void TPaneMouse::DragMouseUp(int button, uint8_t, int, int y) {
    // The label drag, the drag marks and the auto-scroll, the regression border and the order drag
    // are finished in this order. The order drag uses the release row.
    FinishLabelDrag();
    EndDrag();
    regrBorder_.Active = false;
    FinishOrderLineDrag(y);
    if (button == mousebutton::Left)
        pane_.RefreshSelectedAlerts();
    // The trade lines keep their labels' places across their next rebuild.
    if (TGraphicsSet* set = pane_.FirstGraphicsSet(); set && set->Owner()) {
        try {
            StoreTradeLineLooks(*set->Owner(), set->UserObjects());
        } catch (const std::exception& e) {
            LogFailure("Storing the trade lines' looks after a drag", e); // the drop itself stands
        }
    }
    if (TGrFrameSet* body = pane_.Body())
        body->EndDragVertLines();
    BindSelection();
    Repaint();
}

void TPaneMouse::HandleDragMouseMove(uint8_t keys, int x, int y) {
    dragMarks_.Step();
    // The pane repaints only when the handle moved.
    if (handleDrag_.Move(keys, x, y))
        Repaint();
}

void TPaneMouse::HandleDragMouseUp(int button, uint8_t, int, int) {
    EndDrag();
    handleDrag_.Finish();
    // A handle drag repaints every pane of the body, not only this one.
    if (TGrFrameSet* body = pane_.Body())
        body->RepaintPanes();
    if (button == mousebutton::Left)
        pane_.RefreshSelectedAlerts();
    BindSelection();
    Repaint();
}

void TPaneMouse::DragScrollMouseUp(int, uint8_t, int, int) {
    grabActive_ = false;
    StartSelectionMode();
}

void TPaneMouse::SetDefaultLookOfSelection() {
    Tgroup* selection = Selection();
    if (!selection)
        return;
    // Each selected object drops its own look.
    for (TBg* object : selection->Members())
        object->SetOwnLook(false);
    Repaint();
}

void TPaneMouse::DeleteSelectedObjects() {
    // The body's selected vertical lines are deleted even when the pane has no set.
    if (TGrFrameSet* body = pane_.Body())
        body->DeleteSelectedVertLines();
    Tgroup* selection = Selection();
    Tgroup* objects = Objects();
    if (!selection || !objects)
        return;
    // The handle drag drops its object before the selection is deleted.
    handleDrag_.Forget();
    TPaneSelectionDelete(pane_, Hooks).Delete(*selection, *objects);
    Repaint();
}

void TPaneMouse::PaintOverlays(QPainter& painter) const {
    drawing_->PaintOverlay(painter);
    // The regression border is drawn in two parts, 0 and 1, over the whole area.
    if (regrBorder_.Active) {
        TQtCanvas canvas(painter);
        const TRect rect{0, 0, area_->width(), area_->height()};
        DrawRegressionBorder(regrBorder_, canvas, rect, 0);
        DrawRegressionBorder(regrBorder_, canvas, rect, 1);
    }
    if (!band_.Active)
        return;
    const TRect r = band_.Rect();
    // XOR drawing keeps the dotted band visible on any background. The normal composition is
    // restored for later painting.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPaneMouse::StartOrderLineDrag(TBg* order, int x, int y) {
    TBg* line = orderDrag_.Start(order, x, y);
    // When orderDrag_ yields no line, the press starts nothing.
    if (!line)
        return;
    ClearSelection();
    // The drag line, not the order itself, becomes the selection and is dragged.
    Selection()->Add(line);
    Objects()->Add(line);
    BindDrag(x, y);
    dragMarks_.Unmarked(); // an order's drag leaves the chart's dragging marks alone
    Repaint();
}

void TPaneMouse::StartNewObjectDrag(std::unique_ptr<TBg> object, int x, int y) {
    Tgroup* selection = Selection();
    Tgroup* objects = Objects();
    if (!object || !selection || !objects)
        return;
    ClearSelection();
    // The released pointer is added to both the selection and the objects.
    TBg* raw = object.release();
    selection->Add(raw);
    objects->Add(raw);
    BindDrag(x, y);
    dragMarks_.Unmarked();
    Repaint();
}

void TPaneMouse::EndDrag() {
    dragMarks_.End();
    autoScroll_->Stop();
}

void TPaneMouse::StartLabelDrag(TBg* line, int x, int y) {
    // When the label drag does not start, the selection and handlers stay as they were.
    if (!labelDrag_.Start(line))
        return;
    ClearSelection();
    BindDrag(x, y);
    Repaint();
}

void TPaneMouse::FinishLabelDrag() {
    labelDrag_.Finish();
}

void TPaneMouse::FinishOrderLineDrag(int y) {
    // Only a running order drag is finished, with the release row.
    if (orderDrag_.Line())
        orderDrag_.Finish(*Selection(), *Objects(), y);
}

} // namespace korvane
