/*
 * Creates chart objects from mouse input on one pane. BindTool points the mouse's down, move and
 * up slots at the handlers for a tool code. A press makes the tool's object through Create into
 * pending_, moves call PlaceByMouse with 2, and a release calls it with 3 before AddToObjects
 * hands the object to the mouse's object group. creating_ marks a drag under way, hidden_ keeps a
 * three-point tool that has not yet moved off its press point out of the overlay, and border_ is
 * the regression or export range border that PaintOverlay draws with the pending object. Pointer
 * pixels become chart values through the pane's time axis and its first graphics set's price axis.
 */
#include "chartwin/PaneDrawing.h"

#include "chart/AndrewsPitchFork.h"
#include "chart/AngledFibonachi.h"
#include "chart/CandleView.h"
#include "chart/ChartSymbols.h"
#include "chart/GannLine.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/RegrLine.h"
#include "chart/TextHelpers.h"
#include "chart/VGridDescr.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneLookups.h"
#include "chartwin/PaneMouseGeometry.h"
#include "chartwin/PaneToolInput.h"
#include "chartwin/PaneRegression.h"
#include "chartwin/PaneRegressionDrag.h"
#include "chartwin/PriceExport.h"
#include "chartwin/TradeLineLooks.h"
#include "core/Seam.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane {

namespace {

// Nothing but blanks and control characters.
bool IsBlank(const std::string& text) {
    // Bytes are compared as unsigned char, so bytes above 127 count as text; an empty string
    // counts as blank.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The four codes that BindTool gives the regression handlers.
bool IsRegressionTool(int code) {
    return code == drawtool::RegressionLine || code == drawtool::StdDevChannel ||
           code == drawtool::StdErrChannel || code == drawtool::RaffChannel;
}

// A comment dragged out to less than 3 pixels gets the size of its text; a larger frame keeps
// its width and wraps the text to it.
void SizeCommentFrame(TplainText& comment) {
    // The frame is resized only when it is degenerate or under 3 pixels in either dimension.
    WithMeasuringCanvas([&](TCanvas& canvas) {
        TtextPolyGone& frame = comment.Frame();
        if (frame.IsDegenerate() || frame.Width < 3 || frame.Height < 3) {
            const TSize size = MeasureText(canvas, comment.MakeLogFont(), comment.Text);
            frame.Width = size.cx;
            frame.Height = size.cy;
            frame.NormaliseVertices();
        }
        // This runs in both cases, so a frame the user dragged out wraps the text to its width.
        comment.FitFrameToText(canvas);
    });
}

} // namespace

TPaneDrawing::TPaneDrawing(TGrFrame& pane, TPaneToolInput& mouse) : pane_(pane), mouse_(mouse) {}

TPaneDrawing::~TPaneDrawing() = default;

// Neither lookup checks for a missing axis or graphics set; Create returns before reaching them
// when either is missing, and the other handlers only reach them with an object that Create made.
double TPaneDrawing::TimeAt(int x) const {
    return pane_.TimeAxis()->PixelToValueF(x);
}

double TPaneDrawing::PriceAt(int y) const {
    return pane_.FirstGraphicsSet()->PriceAxis().PixelToValueF(y);
}

// This repaints only the chart area. The handlers use it while dragging and use FullRepaint once
// an object is finished or discarded.
void TPaneDrawing::Update() {
    pane_.ChartArea()->update();
}

// With a body, the body's selection tool starts; a pane without one falls back to the mouse's own
// selection mode.
void TPaneDrawing::ReturnToSelection() {
    if (TGrFrameSet* body = pane_.Body())
        body->StartSelectionTool();
    else
        mouse_.StartSelectionMode();
}

// If the mouse has no object group, the object is destroyed when this function returns.
void TPaneDrawing::AddToObjects(std::unique_ptr<TBg> object) {
    if (Tgroup* objects = mouse_.Objects())
        objects->Add(object.release());
}

// Any earlier pending object is discarded and hidden_ is cleared first, so every press starts from
// nothing; pending_ stays null when the pane lacks a graphics set or time axis.
void TPaneDrawing::Create(int code, int x, int y) {
    pending_.reset();
    hidden_ = false;
    if (!pane_.FirstGraphicsSet() || !pane_.TimeAxis())
        return;
    try {
        // Null for a code that makes no object here, which the callers check through pending_.
        pending_ = CreateToolObject(pane_, code, TimeAt(x), PriceAt(y));
    } catch (const EscaleException&) {
        pending_.reset(); // a pane without a price scale yet draws nothing
    }
}

// code_ is kept for the press handlers, which pass it to Create.
void TPaneDrawing::BindTool(int code) {
    code_ = code;
    using namespace std::placeholders;
    // These helpers bind a member handler to one of the mouse's slots, forwarding the slot's
    // arguments in order.
    const auto down = [this](void (TPaneDrawing::*h)(int, uint8_t, int, int)) {
        mouse_.OnMouseDown = std::bind(h, this, _1, _2, _3, _4);
    };
    const auto up = [this](void (TPaneDrawing::*h)(int, uint8_t, int, int)) {
        mouse_.OnMouseUp = std::bind(h, this, _1, _2, _3, _4);
    };
    const auto move = [this](void (TPaneDrawing::*h)(uint8_t, int, int)) {
        mouse_.PaneMoveHandler = std::bind(h, this, _1, _2, _3);
    };
    // Only the slots assigned in a case change. Symbol and the Gann tools set only the press slot,
    // and a code that matches no case or regression tool sets none.
    switch (code) {
    case drawtool::TrendLine:
    case drawtool::EquidistantChannel:
        down(&TPaneDrawing::LineToolMouseDown);
        move(&TPaneDrawing::LineToolMouseMove);
        up(&TPaneDrawing::CompleteDrawnObject);
        return;
    case drawtool::Comment:
        down(&TPaneDrawing::LineToolMouseDown);
        move(&TPaneDrawing::LineToolMouseMove);
        up(&TPaneDrawing::CommentToolMouseUp);
        return;
    case drawtool::Symbol:
        down(&TPaneDrawing::SymbolToolMouseDown);
        return;
    case drawtool::HorizontalLine:
    case drawtool::FibVertical:
    case drawtool::FibHorizontal:
    case drawtool::FibArcs:
    case drawtool::FibFan:
        down(&TPaneDrawing::TwoPointToolMouseDown);
        move(&TPaneDrawing::LineToolMouseMove);
        up(&TPaneDrawing::CompleteDrawnObject);
        return;
    case drawtool::FibAngled:
    case drawtool::Pitchfork:
        down(&TPaneDrawing::ThreePointToolMouseDown);
        // It repaints only while a drag is under way and the third point could be placed.
        mouse_.PaneMoveHandler = [this](uint8_t, int x, int y) {
            if (pending_ && creating_ && PlaceThirdPoint(x, y))
                Update();
        };
        up(&TPaneDrawing::ThreePointToolMouseUp);
        return;
    case drawtool::GannLine:
    case drawtool::GannFan:
    case drawtool::GannGrid:
        down(&TPaneDrawing::GannToolMouseDown);
        return;
    // Without a body, nothing is bound for this code.
    case drawtool::VerticalLine: // the chart's own line, shown on every pane
        if (TGrFrameSet* body = pane_.Body()) {
            mouse_.OnMouseDown = [body](int button, uint8_t, int x, int) {
                body->VertLineMouseDown(button, x);
            };
            mouse_.PaneMoveHandler = [body](uint8_t, int x, int) { body->VertLineMouseMove(x); };
            mouse_.OnMouseUp = [body](int button, uint8_t, int x, int) { body->VertLineMouseUp(button, x); };
        }
        return;
    default:
        if (IsRegressionTool(code)) {
            down(&TPaneDrawing::RegressionToolMouseDown);
            move(&TPaneDrawing::RegressionToolMouseMove);
            // The border is switched off before completing, so the repaint no longer draws it.
            mouse_.OnMouseUp = [this](int button, uint8_t keys, int x, int y) {
                border_.Active = false;
                CompleteDrawnObject(button, keys, x, y);
            };
        }
    }
}

void TPaneDrawing::PaintOverlay(QPainter& painter) const {
    const bool showObject = pending_ && !hidden_;
    // Nothing is drawn when there is no visible pending object and no active border.
    if (!showObject && !border_.Active)
        return;
    TQtCanvas canvas(painter);
    const TRect rect{0, 0, pane_.ChartArea()->width(), pane_.ChartArea()->height()};
    if (border_.Active) {
        // Both lines of the border, indices 0 and 1.
        DrawRegressionBorder(border_, canvas, rect, 0);
        DrawRegressionBorder(border_, canvas, rect, 1);
    }
    if (showObject) {
        TPaintContext context;
        // The pending object is painted in NOT-XOR mode against the chart's background colour.
        context.Mode = TPenMode::NotXor;
        context.Background = pane_.GetChartColor(ChartColorSlot::BackColor);
        context.Surface = canvas.Surface();
        try {
            // Painting can throw EscaleException, which is swallowed so that a frame without a
            // price scale still finishes painting.
            pending_->Paint(canvas, context);
        } catch (const EscaleException&) {
            // no price scale yet: nothing to show
        }
    }
}

void TPaneDrawing::CompleteDrawnObject(int button, uint8_t, int x, int y) {
    // Every button other than the left one is ignored, and creating_ stays as it was.
    if (button != mousebutton::Left)
        return;
    creating_ = false;
    if (pending_) {
        // The release point is placed with 3, the step that finishes the object.
        pending_->PlaceByMouse(3, TimeAt(x), PriceAt(y));
        if (auto* line = dynamic_cast<TOrtLine*>(pending_.get()))
            line->RefreshAlert(); // its level is where the release left it
        if (auto* regression = dynamic_cast<TRegrLine*>(pending_.get()))
            regression->SaveRangeTimes(); // the range the line is refitted to from now on
        // pending_ is empty after this, so PaintOverlay stops drawing the object.
        AddToObjects(std::move(pending_));
    }
    // The body's selection tool starts only when auto-pick is on and the pane has a body.
    if (AutoPickOn() && pane_.Body())
        pane_.Body()->StartSelectionTool();
    pane_.FullRepaint();
}

void TPaneDrawing::FinishPendingObject() {
    // This acts only while a drag is under way. An object that was already finished, or a
    // three-point tool left pending by a short release, is not added here.
    if (!creating_ || !pending_)
        return;
    creating_ = false;
    border_.Active = false;
    std::unique_ptr<TBg> object = std::move(pending_);
    const auto* comment = dynamic_cast<const TplainText*>(object.get());
    // Only a comment with blank text is dropped; it is destroyed when this function returns. Every
    // other object is added.
    if (!comment || !IsBlank(comment->Text))
        AddToObjects(std::move(object));
    // This uses the mouse's selection mode, not the body's tool as CompleteDrawnObject does.
    if (AutoPickOn())
        mouse_.StartSelectionMode();
    pane_.FullRepaint();
}

// --- trend-line family and comments ------------------------------------------------------------

void TPaneDrawing::LineToolMouseDown(int, uint8_t, int x, int y) {
    // The press button is ignored: any button starts a line or comment.
    mouse_.ClearSelection();
    Create(code_, x, y);
    // A drag counts as under way only if Create produced an object.
    creating_ = pending_ != nullptr;
    pane_.FullRepaint();
}

void TPaneDrawing::LineToolMouseMove(uint8_t, int x, int y) {
    if (!creating_ || !pending_)
        return;
    // Every move re-places the second point with 2 at the pointer.
    pending_->PlaceByMouse(2, TimeAt(x), PriceAt(y));
    Update();
}

void TPaneDrawing::CommentToolMouseUp(int button, uint8_t keys, int x, int y) {
    if (!pending_)
        return;
    // The target and its liveness check are taken and cleared up front, so a target applies to
    // this one comment only.
    TBg* target = commentTarget_;
    std::function<bool()> targetAlive = std::move(commentTargetAlive_);
    commentTarget_ = nullptr;
    commentTargetAlive_ = nullptr;
    std::unique_ptr<TBg> held;
    TplainText* comment = nullptr;
    Tgroup* objects = mouse_.Objects();
    // The callback decides when it is given. Otherwise the target must still be in the mouse's
    // group, which is false when there is no group.
    const auto targetThere = [&] {
        return targetAlive ? targetAlive() : objects && objects->Contains(target);
    };
    // A comment whose target vanished before the release is discarded without opening the editor.
    if (target && !targetThere()) { // the target went while the comment was placed
        pending_.reset();
        creating_ = false;
        ReturnToSelection();
        pane_.FullRepaint();
        return;
    }
    if (target) {
        // Attached: finished here, never one of the pane's objects.
        pending_->PlaceByMouse(3, TimeAt(x), PriceAt(y));
        creating_ = false;
        held = std::move(pending_);
        // held owns the attached comment from here on. If it is not handed to the target below, it
        // is destroyed when this function returns.
        comment = static_cast<TplainText*>(held.get());
    } else {
        // The pointer is taken before CompleteDrawnObject moves pending_ into the group.
        comment = static_cast<TplainText*>(pending_.get());
        CompleteDrawnObject(button, keys, x, y);
    }
    // Own look is forced on while the editor is open and restored only if the edit is cancelled.
    const bool ownLook = comment->GetOwnLook();
    comment->SetOwnLook(true);
    // The QPointer becomes null if the pane is destroyed during the modal editor, so nothing after
    // it touches the pane.
    QPointer<TGrFrame> pane(&pane_);
    IObjectPropertiesDialogs* dialogs = Seam<IObjectPropertiesDialogs>();
    // Without the dialogs service, ok is false and the comment is treated as cancelled.
    const bool ok = dialogs && dialogs->EditComment(pane_.Body(), *comment);
    if (!pane) // the chart went while the editor was open
        return;
    if (ok)
        SizeCommentFrame(*comment);
    else
        comment->SetOwnLook(ownLook);
    // A cancelled edit or blank text counts as empty.
    const bool empty = !ok || IsBlank(comment->Text);
    // The group is looked up again because it may have changed while the editor was open.
    objects = mouse_.Objects();
    if (target) {
        // The target may have gone while the editor was open.
        if (!empty && targetThere()) {
            comment->SetCorrector(nullptr);
            // Ownership of the comment passes to the target here.
            target->SetComment(std::move(held));
            // A trade line's record refers to its comment, so that a rebuilt line takes it back.
            if (TGraphicsScreen* model = pane_.Body() ? pane_.Body()->ChartModel() : nullptr)
                StoreTradeLineLook(*model, *target);
        }
        // The attached case always returns to the selection, whether or not the comment was kept.
        ReturnToSelection();
    } else if (empty && objects) {
        // An empty unattached comment is taken out of the group it joined in CompleteDrawnObject.
        objects->Remove(comment, true);
    }
    pane_.FullRepaint();
}

// --- symbols -----------------------------------------------------------------------------------

void TPaneDrawing::SymbolToolMouseDown(int, uint8_t, int x, int y) {
    mouse_.ClearSelection();
    if (!pane_.FirstGraphicsSet() || !pane_.TimeAxis())
        return;
    // With no body, the symbol's text is empty.
    const std::string text = pane_.Body() ? pane_.Body()->SymbolText : std::string();
    // Centred on the pointer: the size of the symbol in its font first.
    std::unique_ptr<TBg> probe = CreateToolObject(pane_, drawtool::Symbol, TimeAt(x), PriceAt(y));
    auto* symbol = dynamic_cast<TGrSymbol*>(probe.get());
    if (!symbol)
        return;
    TSize size{0, 0};
    WithMeasuringCanvas([&](TCanvas& canvas) { size = MeasureText(canvas, symbol->MakeLogFont(), text); });
    std::unique_ptr<TBg> object =
        CreateToolObject(pane_, drawtool::Symbol, TimeAt(x - size.cx / 2), PriceAt(y - size.cy / 2));
    symbol = static_cast<TGrSymbol*>(object.get());
    symbol->Text = text;
    // The pointer position itself is placed with 3, which finishes the symbol at once; there is no
    // drag for this tool.
    symbol->PlaceByMouse(3, TimeAt(x), PriceAt(y));
    WithMeasuringCanvas([&](TCanvas& canvas) { symbol->FitFrameToText(canvas); });
    creating_ = false;
    AddToObjects(std::move(object));
    if (AutoPickOn() && pane_.Body())
        pane_.Body()->StartSelectionTool();
    pane_.FullRepaint();
}

// --- regression tools --------------------------------------------------------------------------

void TPaneDrawing::RegressionToolMouseDown(int, uint8_t, int x, int y) {
    mouse_.ClearSelection();
    Create(code_, x, y);
    auto* line = dynamic_cast<TRegrLine*>(pending_.get());
    if (!line)
        return;
    // Only the low 16 bits of the pane kind are compared. A regression drawn on a non-price pane,
    // and not while printing, is bound to the pane's indicator.
    if ((pane_.Kind() & 0xFFFF) != panekind::Price && !pane_.Printing())
        BindRegressionToIndicator(pane_, *line);
    // If the border cannot start, the line is discarded and no drag begins.
    if (!StartRegressionBorder(pane_, *line, x, border_)) {
        pending_.reset();
        return;
    }
    creating_ = true;
    Update();
}

// Only x is used, so the border follows the pointer horizontally.
void TPaneDrawing::RegressionToolMouseMove(uint8_t, int x, int) {
    auto* line = dynamic_cast<TRegrLine*>(pending_.get());
    if (!line || !creating_)
        return;
    MoveRegressionBorder(pane_, *line, x, border_);
    Update();
}

// --- two-point lines and Fibonacci tools -------------------------------------------------------

void TPaneDrawing::TwoPointToolMouseDown(int button, uint8_t, int x, int y) {
    // A press during a drag already under way is ignored, as is any button other than the left
    // one.
    if (button != mousebutton::Left || creating_)
        return;
    mouse_.ClearSelection();
    Create(code_, x, y);
    creating_ = pending_ != nullptr;
    Update();
}

// --- angled Fibonacci and pitchfork ------------------------------------------------------------

void TPaneDrawing::ThreePointToolMouseDown(int, uint8_t, int x, int y) {
    mouse_.ClearSelection();
    Create(code_, x, y); // an object left pending by a short release goes here
    if (!pending_)
        return;
    try {
        // The pointer is converted to chart values and back to pixels, which gives the base start
        // as a floating-point position on the axes.
        first_ = {pane_.TimeAxis()->ValueToPixelF(TimeAt(x)),
                  pane_.FirstGraphicsSet()->PriceAxis().ValueToPixelF(PriceAt(y))};
    } catch (const EscaleException&) {
        pending_.reset();
        return;
    }
    // The base starts with zero length, so PlaceThirdPoint hides the object until the pointer
    // moves.
    second_ = first_;
    creating_ = true;
    pane_.FullRepaint();
}

// The base is the angled tool's base line or the pitchfork's median line. Any other pending object
// yields false.
bool TPaneDrawing::PlaceThirdPoint(int x, int y) {
    TPolyLine* base = nullptr;
    auto* angled = dynamic_cast<TAngledFibonachi*>(pending_.get());
    auto* fork = dynamic_cast<TAndrewsPitchFork*>(pending_.get());
    if (angled)
        base = &angled->BaseLine();
    else if (fork)
        base = &fork->MedianLine();
    if (!base)
        return false;
    const TGridDescriptor& time = *pane_.TimeAxis();
    const TVGridDescr& price = pane_.FirstGraphicsSet()->PriceAxis();
    try {
        // Vertex 1 of the base follows the pointer.
        base->Vertices[1] = {TimeAt(x), PriceAt(y)};
        second_ = {time.ValueToPixelF(base->Vertices[1].x), price.ValueToPixelF(base->Vertices[1].y)};
        // The object is hidden when the base is under one pixel in both directions. For example,
        // (100, 50) to (100.4, 50.7) is hidden, while (100, 50) to (101.2, 50) is not.
        hidden_ = std::abs(second_.x - first_.x) < 1 && std::abs(second_.y - first_.y) < 1;
        if (hidden_)
            return true; // nothing to show until the pointer moves on
        // The base's midpoint becomes the angled tool's start, or the pitchfork centres its start.
        const TFPoint mid = base->Midpoint();
        if (angled) {
            angled->StartX = mid.x;
            angled->StartY = mid.y;
        } else {
            fork->CenterStart();
        }
        const TFPoint m{time.ValueToPixelF(mid.x), price.ValueToPixelF(mid.y)};
        // The base end is turned a quarter turn about the base start. The third point is then
        // found from the turned point, the midpoint in pixels and both base ends.
        const TFPoint turned = RotatePoint(second_, first_, std::numbers::pi / 2);
        const TFPoint third = PerpendicularPoint(turned, m, m, first_, second_);
        // The result goes back to chart values and is placed with 2.
        pending_->PlaceByMouse(2, time.PixelToValueF(third.x), price.PixelToValueF(third.y));
    } catch (const EscaleException&) {
        // Without a price scale, nothing is placed and the move handler skips the repaint.
        return false;
    }
    return true;
}

void TPaneDrawing::ThreePointToolMouseUp(int button, uint8_t, int x, int y) {
    if (button != mousebutton::Left)
        return;
    // creating_ clears even when the object stays pending, so later moves no longer place its
    // third point.
    creating_ = false;
    if (pending_) {
        PlaceThirdPoint(x, y);
        if (hidden_) { // released on its press point: pending until the next press drops it
            Update();
            return;
        }
        AddToObjects(std::move(pending_));
    }
    // These tools return to the selection whatever "setAutoPick" says.
    ReturnToSelection();
    pane_.FullRepaint();
}

// --- Gann tools --------------------------------------------------------------------------------

void TPaneDrawing::GannToolMouseDown(int button, uint8_t keys, int x, int y) {
    // A press during a drag already under way is ignored, as is any button other than the left
    // one.
    if (button != mousebutton::Left || creating_)
        return;
    mouse_.ClearSelection();
    Create(code_, x, y);
    auto* gann = dynamic_cast<TGannLine*>(pending_.get());
    if (!gann)
        return;
    gann->PlaceAtCandle(x, pane_); // the bar under the pointer, the second vertex a run of bars on
    gann->RefreshAlert();
    // The press itself finishes a Gann tool: CompleteDrawnObject adds it and repaints, so the move
    // and up slots are never needed.
    CompleteDrawnObject(button, keys, x, y);
}

// --- data-export range -------------------------------------------------------------------------

void TPaneDrawing::BindExportRange() {
    // A press, the pointer's moves and the release drive the export range, and any button starts
    // it.
    mouse_.OnMouseDown = [this](int b, uint8_t k, int x, int y) { ExportRangeMouseDown(b, k, x, y); };
    mouse_.PaneMoveHandler = [this](uint8_t k, int x, int y) { ExportRangeMouseMove(k, x, y); };
    mouse_.OnMouseUp = [this](int b, uint8_t k, int x, int y) { ExportRangeMouseUp(b, k, x, y); };
}

void TPaneDrawing::ExportRangeMouseDown(int, uint8_t, int x, int) {
    mouse_.ClearSelection();
    // If no bar is near the pointer, no range starts.
    const std::optional<TNearestBar> bar = NearestCandle(pane_, x);
    if (!bar)
        return;
    creating_ = true;
    // The border starts on the bar's item, its pixel x and its index.
    border_.Start(bar->Item, bar->X, bar->Index);
    Update();
}

void TPaneDrawing::ExportRangeMouseMove(uint8_t, int x, int) {
    // Moves need an active border and a graphics view; the end line jumps only to a bar found near
    // the pointer.
    if (!creating_ || !border_.Active || !pane_.GetGraphicsView())
        return;
    if (const std::optional<TNearestBar> bar = NearestCandle(pane_, x)) {
        border_.MoveEnd(bar->Item, bar->X, bar->Index);
        Update();
    }
}

void TPaneDrawing::ExportRangeMouseUp(int, uint8_t, int, int) {
    if (!creating_)
        return;
    border_.Active = false;
    creating_ = false;
    // The indices are copied before repainting and exporting.
    const int first = border_.StartIndex, last = border_.EndIndex;
    pane_.FullRepaint();
    ExportPaneData(pane_, first, last);
    ReturnToSelection(); // whatever "setAutoPick" says
}

} // namespace korvane
