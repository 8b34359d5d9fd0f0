#pragma once
#include "chart/ChartCanvas.h"
#include "chart/Geometry.h"
#include "chartwin/PaneDragMarks.h"
#include "chartwin/PaneGrabScroll.h"
#include "chartwin/PaneHandleDrag.h"
#include "chartwin/PaneHover.h"
#include "chartwin/PaneLabelDrag.h"
#include "chartwin/PaneMouseGeometry.h"
#include "chartwin/PaneMouseHooks.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/PaneSelectionDelete.h"
#include "chartwin/PaneToolInput.h"
#include "chartwin/PaneZoomRect.h"
#include "chartwin/RegressionBorder.h"

#include <QObject>

class QPainter;
class QWidget;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class TGrFrame;
class TBg;
class TPaneDrawing;
class TDragAutoScroll;
class T_o_Label;
class Tgroup;
class TplainText;

// One mouse mode of a pane: which object the tool makes, its cursor and the state number the
// toolbar reads; a drawing mode keeps cross-hairs off.
struct TPaneToolMode {
    static constexpr int Keep = -1000;
    int DrawToolCode = Keep;
    int Cursor = Keep;
    int StateNumber = Keep;
    bool Drawing = true;
};

// The mouse of one chart pane: three exchangeable handler slots that each mode binds (selection,
// dragging, grabbing, zoom rectangle, drawing tools), the selection of the pane's objects, the
// rubber band and deleting the selection. What a mode does runs in a role of its own (hover,
// grabbing, a handle's drag, a label's drag, the drag marks, the drawing tools); the mouse
// chooses the mode. Watches the pane's chart area for mouse events. The pane owns it. Main thread
// only.
class TPaneMouse : public QObject, public TPaneToolInput {
public:
    explicit TPaneMouse(TGrFrame& pane);
    ~TPaneMouse() override;

    // Empties the three slots.
    void ClearMouseHandlers();

    // Modes.
    void StartSelectionMode() override;
    void StartZoomRectTool();
    // A drawing tool's mode: nothing on a trading-system pane; a mode that names a tool code
    // binds that tool's creation handlers.
    void StartToolMode(const TPaneToolMode& mode);
    // The comment tool that makes a comment of the target, one of the pane's objects.
    void StartObjectCommentTool(TBg& target, std::function<bool()> alive = nullptr);
    // Creating objects with the mouse.
    TPaneDrawing& Drawing() const { return *drawing_; }

    // The handlers of the modes.
    void DispatchMouseDown(int button, uint8_t keys, int x, int y);
    void SelectModeMouseMove(uint8_t keys, int x, int y);
    void SelectModeMouseUp(int button, uint8_t keys, int x, int y);
    void DragScrollMouseUp(int button, uint8_t keys, int x, int y);
    void DragMouseMove(uint8_t keys, int x, int y);
    void DragMouseUp(int button, uint8_t keys, int x, int y);
    void HandleDragMouseMove(uint8_t keys, int x, int y);
    void HandleDragMouseUp(int button, uint8_t keys, int x, int y);
    // A press on empty space while the cross-hair is on: the measuring tag starts there, or
    // the chart is grabbed outside the measuring mode; the cross-hair's mouse-up ends either.
    void StartCrossHairPress(int x, int y);
    // The end of a cross-hair press: the objects inside a drawn rubber band are selected, the
    // pane repaints and returns to the selection mode.
    void FinishRubberBand();
    // A press on a pending order's line drags a temporary line to a new price; its drop opens
    // the dialog that changes the order there (the order itself does not move).
    void StartOrderLineDrag(TBg* order, int x, int y);
    void FinishOrderLineDrag(int y);
    TBg* OrderDragLine() const { return orderDrag_.Line(); }
    // A press on a line's label drags the label alone; dropped not wholly inside the chart area,
    // it goes back where it was.
    void StartLabelDrag(TBg* line, int x, int y);
    // A new object joins the pane's objects, alone in the selection, and follows the mouse from
    // the point until the button is released.
    void StartNewObjectDrag(std::unique_ptr<TBg> object, int x, int y);
    void FinishLabelDrag();
    // The label being dragged; none once its line is gone (a trade-line pass may free it).
    T_o_Label* DraggedLabel() const { return labelDrag_.Label(); }

    // Selection.
    Tgroup* Objects() const override;
    Tgroup* Selection() const;
    void ClearSelection() override;
    void SelectAt(int x, int y);
    bool SelectionHasSeries() const;
    // Sets the hover cursor and hint; true when something under the point reacts.
    bool SetHoverCursor(int x, int y, bool selectionMode, Tgroup& group);
    void DeleteSelectedObjects();
    // The question before an indicator with linked orders goes (the label in its text); true
    // for OK.
    bool ConfirmLinkedOrders(const std::string& label) {
        return TPaneSelectionDelete(pane_, Hooks).ConfirmLinkedOrders(label);
    }
    // The selected objects give up their own look and follow the window's defaults again.
    void SetDefaultLookOfSelection();

    // The zoom rectangle on the chart: time scale by the width share, left edge kept.
    void ZoomToRect(const TRect& rect) { zoomRect_.ZoomTo(rect); }

    TGrFrame& Pane() const { return pane_; }
    QWidget* Area() const;
    int Cursor() const { return cursor_; }
    void SetCursor(int id);
    const std::string& Hint() const { return hover_.Hint(); }
    const TselFrame& RubberBand() const { return band_; }
    bool GrabActive() const { return grabActive_; }
    bool DrawingMode() const { return drawingMode_; }
    int DrawToolCode() const { return drawToolCode_; }
    int ToolStateNumber() const;
    TPoint LastClick() const { return lastClick_; }

    // The range border a regression line's drag shows (its two items).
    const TRegrBorder& RegressionBorder() const { return regrBorder_; }

    // The auto-scroll of a drag near the chart area's top or bottom edge.
    TDragAutoScroll& AutoScroll() const { return *autoScroll_; }

    // Draws the rubber band, the object being drawn and the range border over the chart area's
    // picture.
    void PaintOverlays(QPainter& painter) const;

    TPaneMouseHooks Hooks;
    bool SwallowNextUp = false;
    // Who answers the right button's popups apart from the objects'; none unset.
    void SetPopups(IPanePopups* popups) { popups_ = popups; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindSelection();
    // The auto-scroll's step: the dragged objects or label follow the prices.
    void ShiftDragged(bool up, double step);
    void BindDrag(int x, int y);
    // The drop clears the drag marks and stops the auto-scroll.
    void EndDrag();
    // The press on a handle of the one selected object.
    void StartHandleDrag(TBg* object, int handle, TPoint p);
    void Repaint();
    void SetToolState(int state);
    void StartGrab(int x, int y);
    bool RightButtonDown(int x, int y);
    // The steps of a left press, each true when it took the press: the body's chart-wide lines
    // (a drag or a consumed press, for every button), a press on the objects without Shift or
    // Ctrl (a handle, the selection, an info label, an object under the point, an order's tag),
    // and Shift on one selected line of the trend-line family.
    bool BodyTookPress(int button, uint8_t keys, int x, int y);
    bool PressObjectAt(Tgroup& objects, Tgroup& selection, TPoint p);
    bool CopySegmentAt(Tgroup& objects, Tgroup& selection, TPoint p);

    TGrFrame& pane_;
    // Kept apart from the pane: the area sends events to this filter while the pane's base
    // destructor deletes it, when the pane is no longer a TGrFrame.
    QWidget* area_;
    TselFrame band_;
    TDragAutoScroll* autoScroll_; // a child object
    TPoint lastClick_, lastPoint_;
    TRegrBorder regrBorder_;
    TPaneHover hover_;
    TPaneGrabScroll grab_;
    TPaneHandleDrag handleDrag_;
    TPaneLabelDrag labelDrag_;
    TPaneDragMarks dragMarks_;
    TPaneOrderLineDrag orderDrag_;
    TPaneZoomRect zoomRect_;
    bool grabActive_ = false;
    bool drawingMode_ = false;
    int drawToolCode_ = 0;
    int cursor_ = 0;
    std::unique_ptr<TPaneDrawing> drawing_;
    IPanePopups* popups_ = nullptr;
};

} // namespace korvane
