// The chart window's part of its desktop "Window" element: the attributes that fix the chart.
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"

#include "chartwin/ChartGridTabs.h"
#include "chartwin/IndicatorViews.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/XMLUtils.h"
#include "market/InstrumentContainer.h"

namespace korvane {

namespace {
double ReadRequiredFloat(const pugi::xml_node& node, const char* name) {
    std::string text;
    ReadAttr(node, name, text);
    try {
        return StrToFloatAnySep(text);
    } catch (const std::invalid_argument&) {
        RaiseXMLError("Attribute read error.");
    }
}
// An output pane made again for its trading system takes back the id it was saved with.
void TakeSavedOutputPaneId(TGrFrame& pane, const pugi::xml_node& frames) {
    const TPaneTradingSystems& own = pane.TradingSystems();
    if ((pane.Kind() & 0xFFFF) != panekind::TradingSystemOutput || own.TSIndicatorOutPutTSID.empty())
        return;
    for (pugi::xml_node child : frames.children()) {
        const pugi::xml_node saved = child.child("grRrame");
        if (own.TSIndicatorOutPutTSID != saved.attribute("TSIndicatorOutPutTSID").value() ||
            own.TSIndicatorOutPutFrameID != saved.attribute("TSIndicatorOutPutFrameID").value())
            continue;
        try {
            pane.SetUniqueID(StrToFloatAnySep(saved.attribute("UniqueID").value()));
        } catch (const std::invalid_argument&) {
            continue; // an id that does not read is not taken
        }
    }
}
// The panes come back in their saved order, whatever order the indicator instances made them in.
void RestorePaneOrder(TGrFrameSet& body, const pugi::xml_node& frames) {
    int position = 0;
    for (pugi::xml_node child : frames.children()) {
        const int i = position++;
        const pugi::xml_node pane = child.child("grRrame");
        std::string text;
        if (!pane || !TryReadAttr(pane, "UniqueID", text))
            continue;
        try {
            for (int at = body.IndexOfPaneById(StrToFloatAnySep(text)); at > i; --at)
                body.MovePaneUp(body.GetPane(at));
        } catch (const std::invalid_argument&) {
            continue; // an id that does not read moves no pane
        }
    }
    body.ArrangePanes();
}
} // namespace

pugi::xml_node TGraphBase_Window::SavePlacementToXML(pugi::xml_node parent) {
    pugi::xml_node node = TBase_Window::SavePlacementToXML(parent);
    WriteIntAttr(node, "CurrentInstrument", instrumentId_);
    WriteAttr(node, "CurrentCur1", cur1_);
    WriteAttr(node, "CurrentCur2", cur2_);
    WriteIntAttr(node, "CurrentTimeInterval", interval_);
    WriteAttr(node, "ChartBuySell", QuoteSideText(model_ ? model_->Side() : side_));
    WriteIntAttr(node, "CurrentGraphType", chartType_);
    if (body_) {
        const TGridDescriptor& axis = body_->TimeAxis();
        WriteAttr(node, "TimeScale", FloatToStr(axis.TimeScale()));
        WriteIntAttr(node, "ZoomCounter", axis.ZoomCounter);
        WriteAttr(node, "arcScalerate", FloatToStr(axis.arcScalerate));
    }
    const TGrFrame* price = body_ ? body_->GetPricePane() : nullptr;
    WriteAttr(node, "CandleFrameUniqueID", FloatToStr(price ? price->UniqueID() : pricePaneId_));
    if (body_)
        body_->SaveToXML(node.append_child("FrameList"));
    if (model_)
        model_->SaveToXML(node);
    gridTabs_->SaveToXML(node);
    return node;
}

void TGraphBase_Window::LoadPlacementFromXML(const pugi::xml_node& node) {
    loading_ = true;
    TBase_Window::LoadPlacementFromXML(node);
    pricePaneId_ = ReadRequiredFloat(node, "CandleFrameUniqueID");
    ReadAttrDef(node, "CurrentCur1", cur1_, cur1_);
    ReadAttrDef(node, "CurrentCur2", cur2_, cur2_);
    const std::string side = node.attribute("ChartBuySell").value();
    const int32_t interval = ReadIntAttr(node, "CurrentTimeInterval");
    const int32_t chartType = ReadIntAttr(node, "CurrentGraphType");
    int32_t instrument = 0;
    if (InstrumentContainer().Count() > 0) {
        const int32_t saved = ReadIntAttrDef(node, "CurrentInstrument", -1);
        if (InstrumentContainer().FindById(saved))
            instrument = saved;
        else if (const TInstrumentModel* byName = InstrumentContainer().FindByCurrencies(cur1_, cur2_))
            instrument = byName->InstrumentId();
        else
            RaiseXMLError("Unknown chart instrument " + std::to_string(saved) + " " + cur1_ + "/" + cur2_);
    } else {
        instrument = ReadIntAttr(node, "CurrentInstrument");
    }
    InitChart(instrument, interval, side == "B" ? TQuoteSide::Ask : TQuoteSide::Bid, chartType);
    // The chart model with its indicator instances (a missing element reads as an empty one),
    // then the instances onto their panes; point & figure, Renko and Kagi charts show none.
    model_->LoadFromXML(node.child("GraphicsScreen"));
    if (chartType != 6 && chartType != 8 && chartType != 9)
        PlaceIndicatorInstances(*body_, *model_, layers_);

    std::string text;
    if (TryReadAttr(node, "TimeScale", text) && node.attribute("ZoomCounter")) {
        const double scale = StrToFloatAnySep(text);
        if (scale > 0)
            body_->SetTimeScale(ReadIntAttrDef(node, "ZoomCounter", 0), scale);
    }
    if (TryReadAttr(node, "arcScalerate", text))
        body_->TimeAxis().arcScalerate = StrToFloatAnySep(text);
    // A chart saved without its body's element keeps the body's defaults.
    bool priceScaleRead = false;
    if (const pugi::xml_node frameList = node.child("FrameList")) {
        body_->LoadFromXML(frameList);
        const pugi::xml_node frames = frameList.child("Frames");
        for (int i = 0; frames && i < body_->GetPaneCount(); ++i) {
            TGrFrame* pane = body_->GetPane(i);
            if (chartType != 6 && chartType != 8 && chartType != 9)
                TakeSavedOutputPaneId(*pane, frames);
            if (const pugi::xml_node saved = FindFrameNodeByUniqueId(frames, pane->UniqueID())) {
                pane->LoadFromXML(saved);
                if (pane == body_->GetPricePane())
                    priceScaleRead = saved.child("grRrame").attribute("autoZoom");
            }
        }
        if (chartType != 6 && chartType != 8 && chartType != 9)
            RestorePaneOrder(*body_, frames);
        ApplyStatusLineSetting();
    }
    loading_ = false;
    gridTabs_->LoadFromXML(node);
    // A price pane without its saved scale fits its prices as a new one does.
    if (TGrFrame* price = body_->GetPricePane(); price && !priceScaleRead && !price->IsAutoSize())
        price->ToggleAutoSize();
    model_->ReattachCandleComments();
    model_->RebuildViews();
    body_->ApplyWindowInterval(interval_);
    SetListCaption();
    body_->RefreshDefault();
}

} // namespace korvane
