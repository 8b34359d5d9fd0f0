// The chart's vertical lines: placed with the panes' vertical-line tool, painted on every pane.
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneObjectProperties.h"
#include "platform/TextCase.h"
#include "settings/ProgramOptions.h"

#include <QMenu>
#include <typeinfo>

namespace korvane {

namespace {
// The selection becomes these lines; the panes repaint when it changed.
void SelectVertLines(Tgroup& selection, const std::vector<TBg*>& lines, TGrFrameSet& body) {
    // A repaint happens whenever a selection existed before or lines were hit; only clearing an
    // already empty selection with no hits skips it.
    const bool hadSelection = selection.Count() > 0;
    selection.Clear(false);
    selection.AddList(lines);
    if (hadSelection || !lines.empty())
        body.RepaintPanes();
}

TOrtLine* AsVerticalLine(TBg& object) {
    // The typeid test asks for the exact class, so an object of a class derived from TOrtLine
    // yields null.
    auto* line = typeid(object) == typeid(TOrtLine) ? static_cast<TOrtLine*>(&object) : nullptr;
    return line && line->Vertical() ? line : nullptr;
}
} // namespace

// Only the left button starts a line.
void TGrFrameSet::VertLineMouseDown(int button, int x) {
    if (button != mousebutton::Left)
        return;
    const TChartObjectContext context{nullptr, nullptr, &timeAxis_, nullptr, vertLines_->Layer(), &layers_};
    // The new line stays in placingLine_ and outside vertLines_ until mouse up. Its price is 0.0
    // because only its time, taken from x, places it.
    placingLine_ = NewChartObject<TOrtLine>(context, timeAxis_.PixelToValueF(x), 0.0);
    placingLine_->Orientation = TOrtLine::TOrientation::Vertical;
    RepaintPanes();
}

void TGrFrameSet::VertLineMouseMove(int x) {
    if (!placingLine_)
        return;
    placingLine_->PlaceByMouse(2, timeAxis_.PixelToValueF(x), 0.0);
    RepaintPanes();
}

void TGrFrameSet::VertLineMouseUp(int button, int x) {
    if (button != mousebutton::Left || !placingLine_)
        return;
    placingLine_->PlaceByMouse(3, timeAxis_.PixelToValueF(x), 0.0);
    // Ownership passes to vertLines_, and placingLine_ is left empty, so later moves and paints
    // ignore it.
    vertLines_->Add(placingLine_.release());
    RepaintPanes();
    // With auto-pick on, the selection tool takes over after each placed line.
    if (AutoPickOn())
        StartSelectionTool();
}

void TGrFrameSet::PaintVertLines(TCanvas& canvas, const TPaintContext& context, bool withSelection) {
    // The committed lines are painted first, then the line being placed over them, and the
    // selection handles last, on top.
    vertLines_->Paint(canvas, context);
    if (placingLine_)
        placingLine_->Paint(canvas, context);
    if (withSelection)
        vertSelection_->PaintHandles(canvas, context);
}

// Returns 0 when the pane should handle the press itself, 1 when a left press selected lines the
// pane then drags, and 2 after a right press that hit lines.
int TGrFrameSet::VertLinesMouseDown(TGrFrame& pane, int button, uint8_t keys, int x, int y) {
    const std::vector<TBg*> hits = vertLines_->HitTestAll({x, y});
    if (button == mousebutton::Right) {
        std::vector<TBg*> selectedHits;
        for (TBg* line : hits)
            if (vertSelection_->Contains(line))
                selectedHits.push_back(line);
        // A right press over exactly one already selected line opens its menu and keeps the
        // selection, even when unselected lines overlap it there.
        if (selectedHits.size() == 1) {
            ShowVertLineMenu(pane, x, *selectedHits.front(), y);
            return 2;
        }
        SelectVertLines(*vertSelection_, hits, *this);
        // Overlapping lines are only selected: the menu would not know which one it is for.
        if (hits.size() == 1)
            ShowVertLineMenu(pane, x, *hits.front(), y);
        return hits.empty() ? 0 : 2;
    }
    // Shift without Ctrl leaves the press to the pane. Ctrl, with or without Shift, adds the hits
    // to the selection and returns 0, so no drag follows.
    if (button != mousebutton::Left || (keys & keystate::Shift && !(keys & keystate::Ctrl)))
        return 0;
    if (keys & keystate::Ctrl) {
        vertSelection_->AddList(hits);
        RepaintPanes();
        return 0;
    }
    // The lines under the press become the selection, which the pane then drags.
    SelectVertLines(*vertSelection_, hits, *this);
    return hits.empty() ? 0 : 1;
}

void TGrFrameSet::VertLinesSelectRect(const TRect& rect) {
    // A rectangle with no width or no height changes nothing, and the selection is kept.
    if (rect.Right == rect.Left || rect.Bottom == rect.Top)
        return;
    vertSelection_->Clear(false);
    vertSelection_->AddList(vertLines_->HitTestRectAll(rect, true));
    RepaintPanes();
}

void TGrFrameSet::ClearVertLineSelection() {
    if (vertSelection_->Count() == 0)
        return;
    vertSelection_->Clear(false);
    RepaintPanes();
}

void TGrFrameSet::DragVertLines(int x1, int y1, int x2, int y2) {
    if (vertSelection_->Count() == 0)
        return;
    // The selection moves by the pixel offset between the two points.
    vertSelection_->MoveByPixels({double(x1), double(y1)}, {double(x2), double(y2)});
    RepaintPanes();
}

void TGrFrameSet::EndDragVertLines() {
    RepaintPanes();
}

bool TGrFrameSet::HasVertLineAt(int x, int y) {
    return vertLines_->HitTest({x, y}) != nullptr;
}

void TGrFrameSet::DeleteSelectedVertLines() {
    if (vertSelection_->Count() == 0)
        return;
    // The selection is emptied after its lines are removed, so it no longer lists them.
    vertLines_->RemoveGroup(*vertSelection_, true);
    vertSelection_->Clear(false);
    RepaintPanes();
}

void TGrFrameSet::ShowVertLineMenu(TGrFrame& pane, int x, TBg& line, int y) {
    // exec blocks until the menu closes, so the pane and line taken by reference stay in use only
    // during this call.
    QMenu menu(pane.ChartArea());
    menu.setObjectName("UserObjectMenu");
    // Each command first checks that the line is still one of the chart's.
    auto add = [&](const char* name, const char* caption, std::function<void(TBg&)> command) {
        QAction* action = menu.addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        QObject::connect(action, &QAction::triggered, &menu, [this, &line, command = std::move(command)] {
            if (vertLines_->Contains(&line))
                command(line);
        });
        return action;
    };
    // Deletes the whole selection. The clicked line is in it either way, because a single hit
    // becomes the selection before the menu opens.
    add("DelObj", "Delete object", [this](TBg&) { DeleteSelectedVertLines(); });
    // Every line of the clicked one's class joins the selection, which then goes.
    QAction* deleteAll = add("DeleteAllGrObjects", "Delete all", [this](TBg& l) {
        const std::string className = PopupClassName(l);
        for (TBg* member : vertLines_->Members())
            if (SameText(PopupClassName(*member), className) && !vertSelection_->Contains(member))
                vertSelection_->Add(member);
        DeleteSelectedVertLines();
    });
    // Shown only when the clicked object's class name is TOrtLine.
    deleteAll->setVisible(SameText(PopupClassName(line), "TOrtLine"));
    QAction* properties = add("InstanceProperties", "Properties", [&pane](TBg& l) {
        // Opens only for an object that is exactly a vertical TOrtLine.
        if (AsVerticalLine(l))
            EditObjectProperties(pane, l);
    });
    properties->setEnabled(HasPropertiesDialog(line));
    QAction* setDefault = add("SetdefaultProp", "Set default", [this](TBg& l) {
        // The line drops its own look and is painted with the default one.
        l.SetOwnLook(false);
        RepaintPanes();
    });
    setDefault->setEnabled(line.GetOwnLook());
    menu.exec(pane.ChartArea()->mapToGlobal(QPoint(x, y)));
}

bool TGrFrameSet::DblClickHandle(TGrFrame& pane, int x, int y) {
    // Only selected lines are tested, and the last of them under the point is edited.
    const std::vector<TBg*> hits = vertSelection_->HitTestAll({x, y});
    if (hits.empty() || !AsVerticalLine(*hits.back()))
        return false;
    EditObjectProperties(pane, *hits.back());
    return true;
}

} // namespace korvane
