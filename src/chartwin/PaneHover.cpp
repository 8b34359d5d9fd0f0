/*
 * Chooses, on each pointer move over a pane, the cursor and the hint tip. A handle of the single
 * selected object is tried first. Then one pass over the group finds a grabbable body, a label and
 * the first info label. With no grabbable body, LabelHintAt turns an order-line label or an
 * indicator label into hint text. ShowHint raises, replaces or hides the tip only when that text
 * differs from hint_.
 */
#include "chartwin/PaneHover.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/PlainText.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneCursors.h"

#include <QToolTip>
#include <QWidget>

namespace korvane {

namespace {

bool IsLabelledOrderLine(const TBg* object) {
    return object->Is(TChartObjectKind::LabeledOrtLine) || object->Is(TChartObjectKind::OrderLine);
}

// Objects whose body under the pointer can be grabbed: lines, Fibonacci parts, order lines.
bool ReactsToHover(const TBg* object) {
    return object->Is(TChartObjectKind::PolyLine) || object->Is(TChartObjectKind::OrtLine) ||
           object->Is(TChartObjectKind::AngledFibonacci) || IsLabelledOrderLine(object);
}

int CommentHandleCursor(int handle) {
    // A comment's handle maps to the rotate or a resize cursor; any other handle kind gets the
    // hand.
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

} // namespace

bool TPaneHover::At(int x, int y, bool selectionMode, Tgroup& group, int& cursor) {
    const TPoint p{x, y};
    bool reacts = false;
    // Handles count only in selection mode with exactly one object selected; -1 means no handle
    // under the point.
    if (selectionMode && group.Count() == 1)
        if (const int handle = group.Items(0)->HitTestHandle(p); handle != -1) {
            // A comment's corners turn it and its edges resize it.
            cursor =
                dynamic_cast<TplainText*>(group.Items(0)) ? CommentHandleCursor(handle) : chartcursor::Hand;
            return true;
        }
    // One pass without collecting the hits: this runs on every move of the pointer.
    bool labelled = false;
    TBg* infoLabel = nullptr;
    for (TBg* member : group.Members()) {
        // The first grabbable hit ends the pass, so the label checks are skipped for it and for
        // the members after it; no hint is used once something reacts.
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
        // LabelHintAt can answer true with the hint left empty, for a dragged label; the cursor is
        // still the hand and ShowHint then hides the tip.
        if (LabelHintAt(p, infoLabel, hint)) {
            cursor = chartcursor::Hand;
            ShowHint(hint, p);
            return true;
        }
    }
    reacts = reacts || labelled;
    cursor = reacts ? chartcursor::Hand : chartcursor::Default;
    // Every path that finds no label hint clears the tip, so it goes as soon as the pointer leaves
    // the label.
    ShowHint({}, p);
    return reacts;
}

bool TPaneHover::LabelHintAt(TPoint p, TBg* infoLabel, std::string& hint) const {
    // The info label found in the hover pass wins over indicator labels; while it or the pane's
    // objects are dragged it still counts as hit, but gives no text.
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

void TPaneHover::ShowHint(const std::string& hint, TPoint p) {
    // An unchanged hint is skipped, so the tip stays where it first appeared instead of following
    // every move.
    if (hint == hint_)
        return;
    hint_ = hint;
    if (hint_.empty())
        QToolTip::hideText();
    else if (area_.isVisible())
        QToolTip::showText(area_.mapToGlobal(QPoint(p.x, p.y)), QString::fromStdString(hint_), &area_);
}

} // namespace korvane
