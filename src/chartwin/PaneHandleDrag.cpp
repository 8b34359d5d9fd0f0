/*
 * Drives the drag of one handle of the selected object. Start records the object and handle and
 * what that kind needs: a comment's reference angle or distance, a regression line's border on its
 * items, or a two-vertex line's end pixels. Move tries the kinds in a fixed order: a regression
 * line with a view, a Gann tool, an Alt-drag of a two-vertex line's end, a comment, then a plain
 * MoveHandle. Finish commits a regression line's range and hides the border.
 */
#include "chartwin/PaneHandleDrag.h"

#include "chart/GannLine.h"
#include "chart/GridDescriptor.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chart/RegrLine.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouseGeometry.h"
#include "chartwin/PaneRegression.h"
#include "chartwin/PaneRegressionDrag.h"
#include "chartwin/PaneToolInput.h"
#include "chartwin/RegressionBorder.h"

namespace korvane {

void TPaneHandleDrag::Start(TBg* object, int handle, TPoint p) {
    object_ = object;
    index_ = handle;
    if (auto* comment = dynamic_cast<TplainText*>(object)) {
        const TtextPolyGone& frame = comment->Frame();
        // Handles 0 to 3 are corners, which turn the frame, so the pointer's angle about the
        // centre is kept. Higher handles are edges, which keep the distance for their kind.
        commentRef_ = handle <= 3 ? frame.AngleFromCentre(p)
                                  : frame.DistanceToCorner(TtextPolyGone::HandleCursorKind(handle), p);
    }
    // A regression line's other end stays on its item, shown by the border.
    auto* regression = dynamic_cast<TRegrLine*>(object);
    // onItems is true only when the regression drag started on its items; otherwise the line is
    // treated like any polyline.
    const bool onItems = regression && StartRegressionHandleDrag(pane_, *regression, handle, border_);
    if (auto* line = dynamic_cast<TPolyLine*>(object); !onItems && line && line->Vertices.Count() == 2) {
        // A two-vertex line remembers where its ends are, for an Alt-drag along it.
        const auto at = [line](int v) {
            const TFPoint value = line->Vertices[v];
            return TFPoint{line->TimeAxis()->ValueToPixelF(value.x),
                           line->PriceAxis()->ValueToPixelF(value.y)};
        };
        // Dragging handle 1 fixes vertex 0. Any other handle makes vertex 0 the dragged end and
        // vertex 1 the fixed one.
        fixed_ = at(handle == 1 ? 0 : 1);
        dragged_ = at(handle == 1 ? 1 : 0);
    }
}

bool TPaneHandleDrag::Move(uint8_t keys, int x, int y) {
    if (!object_)
        return false;
    auto* line = dynamic_cast<TPolyLine*>(object_);
    auto* regression = dynamic_cast<TRegrLine*>(object_);
    // A regression line over its view's items moves its range border, from item to item.
    if (regression && RegressionView(pane_, *regression))
        MoveRegressionBorder(pane_, *regression, x, border_);
    else if (auto* gann = dynamic_cast<TGannLine*>(object_))
        gann->SnapVertex(index_, x, y, pane_);
    else if ((keys & keystate::Alt) && line && line->Vertices.Count() == 2 && index_ <= 1)
        object_->MoveHandle(index_, KeepDirection(fixed_, dragged_, {x, y}));
    else if (auto* comment = dynamic_cast<TplainText*>(object_))
        DragComment(*comment, {x, y});
    else
        object_->MoveHandle(index_, {x, y});
    // True whenever an object is held, so only Forget makes later moves fail.
    return true;
}

void TPaneHandleDrag::DragComment(TplainText& comment, TPoint p) {
    TtextPolyGone& frame = comment.Frame();
    if (index_ <= 3) {
        const double angle = frame.AngleFromCentre(p);
        // Each step turns only by the change since the last step. For example, a reference of 0.50
        // rad and a pointer at 0.30 rad give a turn of 0.20, and RotateAngle drops by the same
        // amount.
        const double turn = commentRef_ - angle;
        frame.RotateAngle -= float(turn);
        frame.Rotate(turn);
        commentRef_ = angle;
    } else {
        // The distance to the opposite edge is measured again each step, and the edge is resized
        // to it.
        commentRef_ = frame.DistanceToCorner(TtextPolyGone::HandleCursorKind(index_), p);
        frame.ResizeEdge(index_, commentRef_);
    }
}

void TPaneHandleDrag::Finish() {
    if (auto* regression = dynamic_cast<TRegrLine*>(object_))
        FinishRegressionHandleDrag(*regression, border_);
    border_.Active = false;
    // The object stays held until Forget, but index_ is reset.
    index_ = -1;
}

} // namespace korvane
