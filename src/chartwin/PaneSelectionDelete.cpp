/*
 * Deletes a pane's selection. Selected indicator lines are first mapped through the mouse hooks to
 * their instances, and each instance is decided once, with a question when it has linked orders.
 * Then every selected object that is neither a candle nor an indicator line is removed. The
 * accepted instances go last, through the RemoveIndicators hook.
 */
#include "chartwin/PaneSelectionDelete.h"

#include "chart/ObjectGroup.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneCursorStatus.h"
#include "chartwin/PaneMouseHooks.h"
#include "core/Dictionary.h"
#include "core/ui/QuestionDialogs.h"

#include <algorithm>
#include <vector>

namespace korvane {

namespace {

bool IsSeries(const TBg* object) {
    return object->Is(TChartObjectKind::Candle) || object->Is(TChartObjectKind::IndicatorLine);
}

// Searching resumes after the inserted text, so a replacement that itself contains the placeholder
// is not expanded again. Here "%iLabel%" becomes the indicator's label.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

bool TPaneSelectionDelete::ConfirmLinkedOrders(const std::string& label) {
    std::string text = TranslateById(
        90160, "This indicator (%iLabel%) has linked orders ! Do you really want to delete it ?");
    ReplaceAll(text, "%iLabel%", label);
    const std::string caption = TranslateById(90159, "Attention");
    // A set Confirm hook answers in place of the modal question. Otherwise OK is button 0, so only
    // OK returns true.
    if (hooks_.Confirm)
        return hooks_.Confirm(caption, text);
    return TQyeryWindow::Execute(
               caption, text, &pane_, 0,
               {Dictionary().GetText("ButtonOK", "OK"), Dictionary().GetText("ButtonCancel", "Cancel")}) == 0;
}

void TPaneSelectionDelete::Delete(Tgroup& selection, Tgroup& objects) {
    std::vector<const void*> instances;
    std::vector<const void*> refused;
    for (TBg* object : selection.Members()) {
        if (!object->Is(TChartObjectKind::IndicatorLine))
            continue;
        std::optional<TPaneMouseHooks::TIndicatorRef> ref =
            hooks_.IndicatorOfLine ? hooks_.IndicatorOfLine(object) : std::nullopt;
        // An instance met before, whether accepted or refused, is skipped. So two selected lines
        // of one instance with orders bring a single question.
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
    for (TBg* object : selection.Members())
        if (!IsSeries(object))
            doomed.push_back(object);
    objects.DetachComments(selection);
    selection.Clear(false);
    for (TBg* object : doomed)
        objects.Remove(object, true);
    ClearItemInfo(pane_);
    if (!instances.empty() && hooks_.RemoveIndicators)
        hooks_.RemoveIndicators(instances);
}

} // namespace korvane
