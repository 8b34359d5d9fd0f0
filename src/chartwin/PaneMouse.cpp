#include "chartwin/PaneMouse.h"

#include "chart/CandleView.h"
#include "chart/DragLine.h"
#include "chart/GannLine.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chart/RegrLine.h"
#include "chart/SignalLabel.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DragAutoScroll.h"
#include "chartwin/PaneCursorStatus.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneMouseGeometry.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/PaneRegression.h"
#include "chartwin/PaneRegressionDrag.h"
#include "chartwin/TradeLineLooks.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/QuestionDialogs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr int ScrollRange = 32000;
constexpr int ScrollSmallChange = 1000;

bool IsSeries(const TBg* object) {
    return object->Is(TChartObjectKind::Candle) || object->Is(TChartObjectKind::IndicatorLine);
}

bool IsLabelledOrderLine(const TBg* object) {
    return object->Is(TChartObjectKind::LabeledOrtLine) || object->Is(TChartObjectKind::OrderLine);
}

// Objects whose body under the pointer can be grabbed: lines, Fibonacci parts, order lines.
bool ReactsToHover(const TBg* object) {
    return object->Is(TChartObjectKind::PolyLine) || object->Is(TChartObjectKind::OrtLine) ||
           object->Is(TChartObjectKind::AngledFibonacci) || IsLabelledOrderLine(object);
}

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
    if (event.buttons() & Qt::LeftButton)
        keys |= keystate::LeftHeld;
    return keys;
}

int CommentHandleCursor(int handle) {
    switch (TplainText::HandleCursor(handle)) {
    case TplainText::THandleCursor::Rotate:
        return chartcursor::Rotate;
    case TplainText::THandleCursor::SizeNorthSouth:
        return chartcursor::SizeNS;
    case TplainText::THandleCursor::SizeWestEast:
        return chartcursor::SizeWE;
    default:
        return chartcursor::Hand;
    }
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

TRect TselFrame::Rect() const {
    return NormalisedRect(A, B);
}

TPaneMouse::TPaneMouse(TGrFrame& pane)
    : QObject(&pane), pane_(pane), area_(pane.ChartArea()),
      autoScroll_(new TDragAutoScroll(pane, [this](bool up, double step) { ShiftDragged(up, step); })),
      drawing_(std::make_unique<TPaneDrawing>(pane, *this)) {
    area_->setMouseTracking(true);
    area_->installEventFilter(this);
    BindSelection();
}

bool TPaneMouse::eventFilter(QObject* watched, QEvent* event) {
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
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint p = e->position().toPoint();
        if (PaneMoveHandler) {
            auto handler = PaneMoveHandler;
            handler(KeysOf(*e), p.x(), p.y());
        }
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
        QTimer::singleShot(10, this, [this] {
            StartSelectionMode();
            if (auto handler = Hooks.DoubleClick)
                handler(lastClick_.x, lastClick_.y);
            StartSelectionMode();
        });
        return true;
    case QEvent::ToolTip:
        if (!hint_.empty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(hint_));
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
    if (id == cursor_)
        return;
    cursor_ = id;
    area_->setCursor(ChartCursor(id));
}

int TPaneMouse::ToolStateNumber() const {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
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
    OnMouseDown = nullptr;
    OnMouseUp = nullptr;
    PaneMoveHandler = nullptr;
}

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
    OnMouseDown = [this](int b, uint8_t k, int x, int y) { ZoomRectMouseDown(b, k, x, y); };
    PaneMoveHandler = [this](uint8_t k, int x, int y) { ZoomRectMouseMove(k, x, y); };
    OnMouseUp = [this](int b, uint8_t k, int x, int y) { ZoomRectMouseUp(b, k, x, y); };
    pane_.FireChanged();
}

void TPaneMouse::StartToolMode(const TPaneToolMode& mode) {
    if ((pane_.Kind() & 0xFFFF) == panekind::TradingSystem)
        return;
    ClearMouseHandlers();
    if (mode.Cursor != TPaneToolMode::Keep)
        SetCursor(mode.Cursor);
    if (mode.Drawing && !drawingMode_) {
        drawingMode_ = true;
        if (pane_.Body())
            pane_.Body()->RepaintPanes(); // cross-hairs go while a tool draws
    }
    if (mode.DrawToolCode != TPaneToolMode::Keep) {
        drawToolCode_ = mode.DrawToolCode;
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
    drawing_->SetCommentTarget(&target, std::move(alive));
}

void TPaneMouse::ClearSelection() {
    if (Tgroup* selection = Selection()) {
        selection->Clear(false);
        handleObject_ = nullptr;
    }
}

void TPaneMouse::SelectAt(int x, int y) {
    Tgroup* objects = Objects();
    Tgroup* selection = Selection();
    if (!objects || !selection)
        return;
    std::vector<TBg*> hits = objects->HitTestAll({x, y});
    if (hits.size() >= 2 && IsLabelledOrderLine(hits.back()))
        hits.erase(hits.begin(), hits.end() - 1);
    selection->AddList(hits);
    // The data series under the point: the first one counts.
    TGraphicsSet* set = pane_.FirstGraphicsSet();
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
    lastPoint_ = {x, y};
    dragStartY_ = y;
    ClearMouseHandlers();
    PaneMoveHandler = [this](uint8_t k, int px, int py) { DragMouseMove(k, px, py); };
    OnMouseUp = [this](int b, uint8_t k, int px, int py) { DragMouseUp(b, k, px, py); };
}

void TPaneMouse::StartHandleDrag(TBg* object, int handle, TPoint p) {
    handleObject_ = object;
    handleIndex_ = handle;
    ClearMouseHandlers();
    PaneMoveHandler = [this](uint8_t k, int px, int py) { HandleDragMouseMove(k, px, py); };
    OnMouseUp = [this](int b, uint8_t k, int px, int py) { HandleDragMouseUp(b, k, px, py); };
    if (auto* comment = dynamic_cast<TplainText*>(object)) {
        const TtextPolyGone& frame = comment->Frame();
        commentHandleRef_ = handle <= 3 ? frame.AngleFromCentre(p)
                                        : frame.DistanceToCorner(TtextPolyGone::HandleCursorKind(handle), p);
    }
    // A regression line's other end stays on its item, shown by the border.
    auto* regression = dynamic_cast<TRegrLine*>(object);
    const bool onItems = regression && StartRegressionHandleDrag(pane_, *regression, handle, regrBorder_);
    if (auto* line = dynamic_cast<TPolyLine*>(object); !onItems && line && line->Vertices.Count() == 2) {
        // A two-vertex line remembers where its ends are, for an Alt-drag along it.
        const auto at = [line](int v) {
            const TFPoint value = line->Vertices[v];
            return TFPoint{line->TimeAxis()->ValueToPixelF(value.x), line->PriceAxis()->ValueToPixelF(value.y)};
        };
        handleFixed_ = at(handle == 1 ? 0 : 1);
        handleDragged_ = at(handle == 1 ? 1 : 0);
    }
    Repaint();
}

void TPaneMouse::StartGrab(int x, int y) {
    SetCursor(chartcursor::HandMove);
    grabPoint_ = {x, y};
    lastPoint_ = {x, y};
    ClearMouseHandlers();
    PaneMoveHandler = [this](uint8_t k, int px, int py) { DragScrollMouseMove(k, px, py); };
    OnMouseUp = [this](int b, uint8_t k, int px, int py) { DragScrollMouseUp(b, k, px, py); };
    grabActive_ = true;
}

void TPaneMouse::DispatchMouseDown(int button, uint8_t keys, int x, int y) {
    lastClick_ = {x, y};
    hint_.clear();
    if (Hooks.BodyMouseDown) {
        const int answer = Hooks.BodyMouseDown(button, keys, x, y);
        if (answer == 1) {
            ClearSelection();
            BindDrag(x, y);
            Repaint();
            return;
        }
        if (answer == 2)
            return;
    }
    if (button == mousebutton::Right) {
        RightButtonDown(x, y);
        return;
    }
    if (button != mousebutton::Left)
        return;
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
    if (!(keys & (keystate::Shift | keystate::Ctrl))) {
        if (selection->Count() == 1) {
            TBg* single = selection->Items(0);
            const int handle = single->HitTestHandle(p);
            if (handle != -1) {
                StartHandleDrag(single, handle, p);
                return;
            }
        }
        if (const std::vector<TBg*> pressed = selection->HitTestAll(p); !pressed.empty()) {
            if (pressed.size() == 1 && StartsOrderDrag(*pressed.front())) {
                StartOrderLineDrag(pressed.front(), x, y);
                return;
            }
            BindDrag(x, y); // the whole selection moves
            Repaint();
            return;
        }
        for (TBg* member : objects->Members())
            if (TBg* owner = member->HitTestInfoLabel(p)) {
                StartLabelDrag(owner, x, y);
                return;
            }
        ClearSelection();
        SelectAt(x, y);
        std::vector<TBg*> hits = selection->HitTestAll(p);
        if (!hits.empty()) {
            if (hits.size() > 1) {
                TBg* last = hits.back();
                selection->Clear(false);
                selection->Add(last);
            }
            if (StartsOrderDrag(*selection->Items(0))) {
                StartOrderLineDrag(selection->Items(0), x, y);
                return;
            }
            BindDrag(x, y);
            Repaint();
            return;
        }
        if (const std::vector<TLabelSelect> tags = objects->HitTestLabelAll(p); !tags.empty()) {
            band_.Active = false;
            // An order's tag drags the order to a new price.
            if (StartsOrderDrag(*tags.front().Line))
                StartOrderLineDrag(tags.front().Line, x, y);
            return;
        }
    }
    // Shift on the one selected line of the trend-line family drags off a copy of the pressed
    // segment.
    if ((keys & keystate::Shift) && !(keys & keystate::Ctrl) && Hooks.SegmentCopy) {
        const std::vector<TBg*> hits = selection->HitTestAll(p);
        if (hits.size() == 1)
            if (TBg* copy = Hooks.SegmentCopy(hits.front(), x, y)) {
                ClearSelection();
                selection->Add(copy);
                objects->Add(copy);
                BindDrag(x, y);
                Repaint();
                return;
            }
    }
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
    band_.Active = true;
    band_.A = band_.B = p;
}

bool TPaneMouse::RightButtonDown(int x, int y) {
    if (popups_ && popups_->FixedElementPopup(x, y))
        return true;
    Tgroup* selection = Selection();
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
    if (hits.size() == 1) {
        popupFor(hits.front());
        return true;
    }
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
    if (band_.Active) {
        band_.B = {x, y};
        pane_.ChartArea()->update();
        return;
    }
    if (Tgroup* selection = Selection(); selection && !SetHoverCursor(x, y, true, *selection))
        if (Tgroup* objects = Objects(); objects && !SetHoverCursor(x, y, true, *objects))
            if (TGrFrameSet* body = pane_.Body(); body && body->HasVertLineAt(x, y))
                SetCursor(chartcursor::Hand);
    if (Hooks.CrossHairOn && Hooks.CrossHairOn())
        SetCursor(chartcursor::HandMove);
}

void TPaneMouse::SelectModeMouseUp(int, uint8_t, int, int) {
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
    if (banded && selection && rect.Right != rect.Left && rect.Bottom != rect.Top) {
        selection->Clear(false);
        if (Tgroup* objects = Objects())
            selection->AddList(objects->HitTestRectAll(rect, true));
    }
    Repaint();
    BindSelection();
    if (TGrFrameSet* body = pane_.Body(); body && banded)
        body->VertLinesSelectRect(rect);
}

bool TPaneMouse::SetHoverCursor(int x, int y, bool selectionMode, Tgroup& group) {
    const TPoint p{x, y};
    bool reacts = false;
    if (selectionMode && group.Count() == 1)
        if (const int handle = group.Items(0)->HitTestHandle(p); handle != -1) {
            // A comment's corners turn it and its edges resize it.
            SetCursor(dynamic_cast<TplainText*>(group.Items(0)) ? CommentHandleCursor(handle) : chartcursor::Hand);
            return true;
        }
    // One pass without collecting the hits: this runs on every move of the pointer.
    bool labelled = false;
    TBg* infoLabel = nullptr;
    for (TBg* member : group.Members()) {
        if (TBg* hit = member->HitTest(p); hit && ReactsToHover(hit)) {
            reacts = true;
            break;
        }
        if (!labelled && member->HitTestLabel(p))
            labelled = true;
        if (!infoLabel)
            infoLabel = member->HitTestInfoLabel(p);
    }
    if (!reacts) {
        std::string hint;
        if (LabelHintAt(p, infoLabel, hint)) {
            SetCursor(chartcursor::Hand);
            ShowHint(hint, p);
            return true;
        }
    }
    reacts = reacts || labelled;
    SetCursor(reacts ? chartcursor::Hand : chartcursor::Default);
    ShowHint({}, p);
    return reacts;
}

bool TPaneMouse::LabelHintAt(TPoint p, TBg* infoLabel, std::string& hint) const {
    if (auto* line = dynamic_cast<TlabeledOrtLine*>(infoLabel)) {
        if (!line->Label().Dragged && !pane_.ObjectsDragging)
            hint = line->GetInfoText();
        return true;
    }
    TLogicalLayerSet* sets = pane_.LogicalLayerSet();
    for (int i = 0; sets && i < sets->Count(); ++i) {
        TGraphicsSet* set = sets->Items(i);
        for (int v = 0; v < set->ViewCount(); ++v)
            if (TsignalLabel* label = set->View(v)->Label(); label && label->HitTest(p)) {
                if (!label->Dragged)
                    hint = label->GetHintText();
                return true;
            }
    }
    return false;
}

void TPaneMouse::ShowHint(const std::string& hint, TPoint p) {
    if (hint == hint_)
        return;
    hint_ = hint;
    if (hint_.empty())
        QToolTip::hideText();
    else if (Area()->isVisible())
        QToolTip::showText(Area()->mapToGlobal(QPoint(p.x, p.y)), QString::fromStdString(hint_), Area());
}

void TPaneMouse::DragMouseMove(uint8_t, int x, int y) {
    Tgroup* selection = Selection();
    if (!selection || (TPoint{x, y} == lastPoint_))
        return;
    DragStep();
    if (dragLabelLine_) {
        // Near the top or bottom edge the chart scrolls under the label, which meanwhile moves
        // sideways only.
        const bool scrolling = autoScroll_->Track(y, lastPoint_.y, area_->height(), true);
        const TPoint to{x, scrolling ? lastPoint_.y : y};
        if (T_o_Label* label = DraggedLabel())
            label->MoveBy(to, lastPoint_);
        lastPoint_ = to;
        Repaint();
        return;
    }
    // An order's drag line takes only prices its order accepts, and scrolls the chart only there.
    if (auto* line = dynamic_cast<TOrtLine_mo*>(dragLine_)) {
        const int lastY = lastPoint_.y;
        selection->MoveByPixels({double(lastPoint_.x), double(lastPoint_.y)}, {double(x), double(y)});
        lastPoint_ = {x, y};
        autoScroll_->Track(y, lastY, area_->height(), line->DropAllowed);
        Repaint();
        return;
    }
    // Near the top or bottom edge the chart scrolls under the drag, which meanwhile moves sideways.
    if (autoScroll_->Track(y, lastPoint_.y, area_->height(), true)) {
        selection->MoveByPixels({double(lastPoint_.x), double(lastPoint_.y)}, {double(x), double(lastPoint_.y)});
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
    if (!DragRegressionLine(pane_, *selection, lastPoint_, {x, y}, regrBorder_)) {
        selection->MoveByPixels({double(lastPoint_.x), double(lastPoint_.y)}, {double(x), double(y)});
        if (TGrFrameSet* body = pane_.Body())
            body->DragVertLines(lastPoint_.x, lastPoint_.y, x, y);
    }
    lastPoint_ = {x, y};
    Repaint();
}

void TPaneMouse::DragMouseUp(int button, uint8_t, int, int y) {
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
    DragStep();
    if (!handleObject_)
        return;
    auto* line = dynamic_cast<TPolyLine*>(handleObject_);
    auto* regression = dynamic_cast<TRegrLine*>(handleObject_);
    // A regression line over its view's items moves its range border, from item to item.
    if (regression && RegressionView(pane_, *regression))
        MoveRegressionBorder(pane_, *regression, x, regrBorder_);
    else if (auto* gann = dynamic_cast<TGannLine*>(handleObject_))
        gann->SnapVertex(handleIndex_, x, y, pane_);
    else if ((keys & keystate::Alt) && line && line->Vertices.Count() == 2 && handleIndex_ <= 1)
        handleObject_->MoveHandle(handleIndex_, KeepDirection(handleFixed_, handleDragged_, {x, y}));
    else if (auto* comment = dynamic_cast<TplainText*>(handleObject_))
        DragCommentHandle(*comment, {x, y});
    else
        handleObject_->MoveHandle(handleIndex_, {x, y});
    Repaint();
}

void TPaneMouse::DragCommentHandle(TplainText& comment, TPoint p) {
    TtextPolyGone& frame = comment.Frame();
    if (handleIndex_ <= 3) {
        const double angle = frame.AngleFromCentre(p);
        const double turn = commentHandleRef_ - angle;
        frame.RotateAngle -= float(turn);
        frame.Rotate(turn);
        commentHandleRef_ = angle;
    } else {
        commentHandleRef_ = frame.DistanceToCorner(TtextPolyGone::HandleCursorKind(handleIndex_), p);
        frame.ResizeEdge(handleIndex_, commentHandleRef_);
    }
}

void TPaneMouse::HandleDragMouseUp(int button, uint8_t, int, int) {
    EndDrag();
    if (auto* regression = dynamic_cast<TRegrLine*>(handleObject_))
        FinishRegressionHandleDrag(*regression, regrBorder_);
    regrBorder_.Active = false;
    handleIndex_ = -1;
    if (TGrFrameSet* body = pane_.Body())
        body->RepaintPanes();
    if (button == mousebutton::Left)
        pane_.RefreshSelectedAlerts();
    BindSelection();
    Repaint();
}

void TPaneMouse::DragScrollMouseMove(uint8_t, int x, int y) {
    TGrFrameSet* body = pane_.Body();
    if (!body)
        return;
    // A kept price scale scrolls with the pointer too: up shows lower prices.
    if (!pane_.IsAutoSize() && y != lastPoint_.y) {
        TGrScrollBar& bar = pane_.VertScrollBar();
        int d = std::abs(y - lastPoint_.y);
        const int height = pane_.ChartArea()->height();
        if (height > 1)
            d = static_cast<int>(std::lround(double(d) / height * ScrollRange));
        bar.SetPosition(y < lastPoint_.y ? std::min(bar.Position() + d, ScrollRange)
                                         : std::max(bar.Position() - d, 0));
    }
    lastPoint_.y = y;
    TGrScrollBar& bar = body->TimeScrollBar();
    int d = std::abs(x - lastPoint_.x);
    const int width = pane_.ChartArea()->width();
    if (d != 0) {
        if (width > 1)
            d = static_cast<int>(std::lround(double(d) / width * ScrollRange));
        const int position = bar.Position();
        if (x < lastPoint_.x) {
            const int next = std::min(position + d, ScrollRange);
            if (next >= bar.Max()) { // at the end of the data: one more empty bar
                ++body->LocalcndlZazor;
                bar.SetPosition(bar.Max());
                body->RefreshDefault();
            } else {
                bar.SetPosition(next);
                body->TimeScrollBarChange();
            }
        } else {
            const int next = std::max(position - d, 0);
            if (std::abs(std::abs(position) - std::abs(bar.Max())) <= ScrollSmallChange &&
                body->LocalcndlZazor > 0) {
                bar.SetPosition(bar.Max());
                --body->LocalcndlZazor;
                body->RefreshDefault();
            } else {
                bar.SetPosition(next);
                body->TimeScrollBarChange();
            }
        }
    }
    lastPoint_.x = x;
}

void TPaneMouse::DragScrollMouseUp(int, uint8_t, int, int) {
    grabActive_ = false;
    StartSelectionMode();
}

void TPaneMouse::ZoomRectMouseDown(int, uint8_t, int x, int y) {
    band_.Active = true;
    band_.A = band_.B = {x, y};
}

void TPaneMouse::ZoomRectMouseMove(uint8_t, int x, int y) {
    if (!band_.Active)
        return;
    band_.B = {x, y};
    pane_.ChartArea()->update();
}

void TPaneMouse::ZoomRectMouseUp(int, uint8_t, int, int) {
    if (band_.Active) {
        band_.Active = false;
        const TRect rect = band_.Rect();
        if (rect.Right - rect.Left > 2 && rect.Bottom - rect.Top > 2)
            ZoomToRect(rect);
        pane_.ChartArea()->update();
    }
    if (TGrFrameSet* body = pane_.Body())
        body->StartSelectionTool();
    else
        StartSelectionMode();
}

void TPaneMouse::ZoomToRect(const TRect& rect) {
    pane_.PushZoomState(false);
    TGridDescriptor* time = pane_.TimeAxis();
    const int areaWidth = pane_.ChartArea()->width();
    if (time && rect.Right > rect.Left && areaWidth > 0) {
        const double old = time->TimeScale();
        const double left = time->PixelToValueF(rect.Left);
        const double scale = old * ((rect.Right - rect.Left) * 100.0 / areaWidth) / 100.0;
        time->SetUnitsPerPixel(scale);
        time->SetOrigin(left);
        time->ComputeFirstGridLine();
    }
    if (TGraphicsSet* set = pane_.FirstGraphicsSet(); set && time) {
        TVGridDescr& axis = set->PriceAxis();
        const double bottom = axis.PixelToValueF(rect.Bottom);
        const double top = axis.PixelToValueF(rect.Top);
        const double from = time->Origin();
        if (const auto range = set->GetPriceRange(from, from + time->Span());
            range && std::isfinite(bottom) && std::isfinite(top)) {
            axis.SetBottomExtension(range->first - bottom);
            axis.SetTopExtension(top - range->second);
        }
    }
    if (TGrFrameSet* body = pane_.Body()) {
        body->RefreshPanes(0x04);
        body->FitPriceAxes();
        body->BuildTimeGrid();
        body->RepaintTimeRule();
        body->RepaintPanes();
    } else {
        pane_.FitPriceAxis();
        Repaint();
    }
}

void TPaneMouse::SetDefaultLookOfSelection() {
    Tgroup* selection = Selection();
    if (!selection)
        return;
    for (TBg* object : selection->Members())
        object->SetOwnLook(false);
    Repaint();
}

bool TPaneMouse::ConfirmLinkedOrders(const std::string& label) {
    std::string text = TranslateById(
        90160, "This indicator (%iLabel%) has linked orders ! Do you really want to delete it ?");
    ReplaceAll(text, "%iLabel%", label);
    const std::string caption = TranslateById(90159, "Attention");
    if (Hooks.Confirm)
        return Hooks.Confirm(caption, text);
    return TQyeryWindow::Execute(
               caption, text, &pane_, 0,
               {Dictionary().GetText("ButtonOK", "OK"), Dictionary().GetText("ButtonCancel", "Cancel")}) == 0;
}

void TPaneMouse::DeleteSelectedObjects() {
    if (TGrFrameSet* body = pane_.Body())
        body->DeleteSelectedVertLines();
    Tgroup* selection = Selection();
    Tgroup* objects = Objects();
    if (!selection || !objects)
        return;
    std::vector<const void*> instances;
    std::vector<const void*> refused;
    std::vector<TBg*> keep;
    for (TBg* object : selection->Members()) {
        if (!object->Is(TChartObjectKind::IndicatorLine))
            continue;
        std::optional<TPaneMouseHooks::TIndicatorRef> ref =
            Hooks.IndicatorOfLine ? Hooks.IndicatorOfLine(object) : std::nullopt;
        if (!ref || !ref->Instance ||
            std::find(instances.begin(), instances.end(), ref->Instance) != instances.end() ||
            std::find(refused.begin(), refused.end(), ref->Instance) != refused.end())
            continue;
        bool go = true;
        if (ref->HasOrders)
            go = ConfirmLinkedOrders(ref->Label);
        (go ? instances : refused).push_back(ref->Instance);
    }
    // Indicator lines are not drawn objects: they go with their instance, never alone.
    std::vector<TBg*> doomed;
    for (TBg* object : selection->Members())
        if (!IsSeries(object))
            doomed.push_back(object);
    objects->DetachComments(*selection);
    selection->Clear(false);
    handleObject_ = nullptr;
    for (TBg* object : doomed)
        objects->Remove(object, true);
    ClearItemInfo(pane_);
    if (!instances.empty() && Hooks.RemoveIndicators)
        Hooks.RemoveIndicators(instances);
    Repaint();
}

void TPaneMouse::PaintOverlays(QPainter& painter) const {
    drawing_->PaintOverlay(painter);
    if (regrBorder_.Active) {
        TQtCanvas canvas(painter);
        const TRect rect{0, 0, area_->width(), area_->height()};
        DrawRegressionBorder(regrBorder_, canvas, rect, 0);
        DrawRegressionBorder(regrBorder_, canvas, rect, 1);
    }
    if (!band_.Active)
        return;
    const TRect r = band_.Rect();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
void TPaneMouse::StartOrderLineDrag(TBg* order, int x, int y) {
    std::unique_ptr<TBg> drag = order ? NewOrderDragLine(pane_, *order, x, y) : nullptr;
    if (!drag)
        return;
    ClearSelection();
    dragOrder_ = order;
    dragLine_ = drag.release();
    Selection()->Add(dragLine_);
    Objects()->Add(dragLine_);
    BindDrag(x, y);
    dragStarted_ = true; // an order's drag leaves the chart's dragging marks alone
    Repaint();
}

void TPaneMouse::StartNewObjectDrag(std::unique_ptr<TBg> object, int x, int y) {
    Tgroup* selection = Selection();
    Tgroup* objects = Objects();
    if (!object || !selection || !objects)
        return;
    ClearSelection();
    TBg* raw = object.release();
    selection->Add(raw);
    objects->Add(raw);
    BindDrag(x, y);
    dragStarted_ = true;
    Repaint();
}

void TPaneMouse::FinishOrderLineDrag(int y) {
    if (!dragLine_)
        return;
    std::unique_ptr<TBg> line(dragLine_);
    TBg* pressed = dragOrder_;
    dragLine_ = nullptr;
    dragOrder_ = nullptr;
    Selection()->Remove(line.get(), false);
    Objects()->Remove(line.get(), false);
    // The pressed line may have gone with a trade-line pass meanwhile.
    if (!pressed || !Objects()->Contains(pressed))
        return;
    const int mode = pane_.Body() ? pane_.Body()->TradeLineSettings.DisplayMode : 0;
    const TOrderDrop drop = DecideOrderDrop(*pressed, mode, y != dragStartY_);
    OpenOrderDrop(pane_, *pressed, drop, static_cast<const TOrtLine_mo*>(line.get())->Price);
}

} // namespace korvane
