#include "chartwin/PaneObjectProperties.h"

#include "chart/CandleView.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/PlainText.h"
#include "chart/RegrLine.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/IndicatorViews.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/TradeLineClass.h"
#include "core/Seam.h"
#include "platform/TextCase.h"
#include "script/SignalList.h"

#include <typeinfo>

namespace korvane {

namespace {

// A regression channel is a regression line here (its dialog needs the pane); a symbol is no
// comment.
TRegrLine* AsRegressionLine(TBg& object) {
    return dynamic_cast<TRegrLine*>(&object);
}

TplainText* AsComment(TBg& object) {
    return typeid(object) == typeid(TplainText) ? static_cast<TplainText*>(&object) : nullptr;
}

} // namespace

bool HasPropertiesDialog(const TBg& object) {
    if (dynamic_cast<const TRegrLine*>(&object) || typeid(object) == typeid(TplainText))
        return Seam<IObjectPropertiesDialogs>() != nullptr;
    const IPaneLookDialogs* looks = Seam<IPaneLookDialogs>();
    return looks && looks->HasDialog(object);
}

bool EditObjectProperties(TGrFrame& pane, TBg& object) {
    IObjectPropertiesDialogs* dialogs = Seam<IObjectPropertiesDialogs>();
    if (!AsRegressionLine(object) && !AsComment(object)) {
        // Other classes open their dialog by class name; OK gives the object a look of its own.
        IPaneLookDialogs* looks = Seam<IPaneLookDialogs>();
        if (!looks || !pane.Body())
            return false;
        TGrFrameSet& body = *pane.Body();
        // The chart's vertical lines are the body's, shown on every pane.
        const bool chartLine = body.VertLines().Contains(&object);
        const bool paneObject = pane.Mouse().Objects() && pane.Mouse().Objects()->Contains(&object);
        if (looks->EditObjectProperties(body, object) && (paneObject || chartLine))
            object.SetOwnLook(true);
        if (chartLine)
            body.RepaintPanes();
        else
            pane.FullRepaint();
        return true;
    }
    if (!dialogs)
        return false;
    if (TRegrLine* line = AsRegressionLine(object)) {
        if (dialogs->EditRegressionLine(pane, *line))
            line->SetOwnLook(true);
        // Its price source may have changed. A line read from a file has no bars yet: its range
        // is fitted when the pane sets it.
        if (line->Items().size() >= 2) {
            line->ComputeRegression();
            line->UpdateVertices();
        }
        pane.FullRepaint();
        return true;
    }
    if (TplainText* comment = AsComment(object)) {
        // The pane lays the text out again as it paints.
        if (dialogs->EditComment(pane.Body(), *comment))
            comment->SetOwnLook(true);
        pane.FullRepaint();
        return true;
    }
    return false;
}

namespace {

// Whether the bars of a price view of that chart type are of the class the defaults name.
bool BarsOfClass(TChartGraphType type, const std::string& className) {
    switch (type) {
    case TChartGraphType::PointAndFigure:
        return SameText(className, "TPointFigure");
    case TChartGraphType::Renko:
        return SameText(className, "TGrRenko") || SameText(className, "TRenko");
    case TChartGraphType::Kagi:
        return false;
    default:
        return SameText(className, "TGRcandle");
    }
}

} // namespace

void TGrFrameSet::ApplyClassDefaults(const std::string& className, const std::string& data) {
    const TSignal* definition = SameText(className, "TGrSignal") && IndicatorLibrary() && model_
                                    ? IndicatorLibrary()->FindByID(data)
                                    : nullptr;
    for (int i = 0; definition && i < GetPaneCount(); ++i)
        for (TSignalHolder* instance : PaneInstances(*GetPane(i)))
            if (instance->GetID() == data) {
                instance->MyDifferent = false;
                instance->TakeDefinitionLooks(*definition);
                if (TGraphicsView* view = FindIndicatorView(*model_, *instance))
                    view->CreateIndicatorLevels();
            }
    for (TBg* line : vertLines_->Members())
        if (SameText(PopupClassName(*line), className))
            line->SetOwnLook(false);
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGraphicsSet* set = GetPane(i)->FirstGraphicsSet();
        if (!set)
            continue;
        // The bars of a price view share their view's look.
        for (int v = 0; v < set->ViewCount(); ++v) {
            TGraphicsView* view = set->View(v);
            if (view->PriceView && BarsOfClass(view->ChartType(), className))
                view->PaintGroup().SetOwnLook(false);
        }
        for (TBg* object : set->UserObjects().Members())
            if (SameText(PopupClassName(*object), className))
                object->SetOwnLook(false);
    }
    RepaintPanes();
}

std::string PopupClassName(const TBg& object) {
    // Fibonacci tools that their kind does not tell apart.
    if (typeid(object) == typeid(TFibonacciArc))
        return "TFibonacciArc";
    if (typeid(object) == typeid(TFibFans))
        return "TFibFans";
    if (typeid(object) == typeid(THorizontalFibonachi))
        return "THorizontalFibonachi";
    if (typeid(object) == typeid(TVerticalFibonachi))
        return "TVerticalFibonachi";
    switch (object.Kind()) {
    case TChartObjectKind::PolyLine:
        return typeid(object) == typeid(TRegrLine) ? "TRegrLine" : "TPolyLine";
    case TChartObjectKind::GannLine:
        return "TGannLine";
    case TChartObjectKind::OrtLine:
        return "TOrtLine";
    case TChartObjectKind::Comment:
        return "TplainText";
    case TChartObjectKind::AngledFibonacci:
        return "TAngledFibonachi";
    default:
        return {};
    }
}


} // namespace korvane
