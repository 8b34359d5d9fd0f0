// The chart body's "FrameList" element: the chart's own settings, the body's parameters and one
// element per pane ("Frames"/"Frame<i>"/"grRrame"), with the pane's Sell/Buy boxes.
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/TradeLineLooks.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/XMLUtils.h"

#include <string>

namespace korvane {

namespace {
constexpr const char* AllAccountsKey = "all";
constexpr const char* SelectedAccountsKey = "sel";
} // namespace

void TGrFrameSet::SaveToXML(pugi::xml_node node) const {
    properties_.SaveToXML(node);
    pugi::xml_node params = node.append_child("params");
    WriteAttr(params, "accountID", TradeLineSettings.AllAccounts ? AllAccountsKey : SelectedAccountsKey);
    WriteIntAttr(params, "positionDisplayMode", TradeLineSettings.DisplayMode);
    WriteIntAttr(params, "LocalcndlZazor", LocalcndlZazor);
    WriteIntAttr(params, "defaultSetings", DefaultSettings ? 1 : 0);
    pugi::xml_node frames = node.append_child("Frames");
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->SaveToXML(frames.append_child(("Frame" + std::to_string(i)).c_str()));
}

void TGrFrameSet::LoadFromXML(const pugi::xml_node& node) {
    // The chart's own settings first: the body's sizes follow them.
    if (node.child("CrtProperties")) {
        properties_.LoadFromXML(node);
        ApplyRulerSizes();
    }
    const pugi::xml_node params = node.child("params");
    if (!params)
        RaiseXMLError("Chart body without \"params\"");
    std::string account;
    ReadAttr(params, "accountID", account);
    TradeLineSettings.AllAccounts = account != SelectedAccountsKey;
    TradeLineSettings.DisplayMode = ReadIntAttrDef(params, "positionDisplayMode", 0);
    LocalcndlZazor = ReadIntAttrDef(params, "LocalcndlZazor", LocalcndlZazor);
    DefaultSettings = ReadIntAttr(params, "defaultSetings") != 0;
}

void TGrFrameSet::ApplyProgramOptions() {
    properties_.CaptureGlobals();
    if (window_)
        window_->ApplyStatusLineSetting();
    ApplyRulerSizes();
    RepaintPanes();
}

pugi::xml_node FindFrameNodeByUniqueId(const pugi::xml_node& frames, double uniqueId) {
    for (pugi::xml_node child : frames.children()) {
        const pugi::xml_node pane = child.child("grRrame");
        std::string text;
        if (!pane || !TryReadAttr(pane, "UniqueID", text))
            continue;
        try {
            if (StrToFloatAnySep(text) == uniqueId)
                return child;
        } catch (const std::invalid_argument&) {
            continue; // a child that does not read is skipped
        }
    }
    return {};
}

void TGrFrame::SaveToXML(pugi::xml_node parent) const {
    if (!body_)
        return;
    // The trade lines' looks go to the chart model first, which saves them after the body.
    TGraphicsSet* set = FirstGraphicsSet();
    if (set && set->Owner())
        StoreTradeLineLooks(*set->Owner(), set->UserObjects());
    pugi::xml_node node = parent.append_child("grRrame");
    WriteIntAttr(node, "grType", static_cast<int32_t>(kind_));
    WriteAttr(node, "UniqueID", FloatToStr(uniqueId_));
    WriteIntAttr(node, "SignalValueType", valueType_);
    WriteAttr(node, "TSIndicatorOutPutFrameID", "");
    WriteAttr(node, "TSIndicatorOutPutTSID", "");
    WriteIntAttr(node, "width", width());
    WriteIntAttr(node, "height", height());
    WriteIntAttr(node, "autoZoom", IsAutoSize() ? 1 : 0);
    if (set) {
        WriteAttr(node, "scale", FloatToStr(set->PriceAxis().TimeScale()));
        WriteAttr(node, "arcScalerate", FloatToStr(set->PriceAxis().arcScalerate));
    }
    rateBoxes_.SaveToXML(node);
    SaveUserObjects(node.append_child("UserObjects"), set && set->Owner() ? set->Owner()->Corrector() : nullptr);
}

void TGrFrame::SaveUserObjects(pugi::xml_node node, IPrimitivProtertyCorrector* corrector) const {
    if (TGraphicsSet* set = FirstGraphicsSet())
        for (Tgroup* group : {&set->UserObjects(), &set->LoadedObjects()})
            for (TBg* object : group->Members()) {
                // Trade, alert and indicator-order lines come back from their data, not from here.
                if (object->Is(TChartObjectKind::LabeledOrtLine))
                    continue;
                try {
                    object->SaveToXML(node, corrector);
                } catch (const std::exception& e) {
                    LogFailure("Saving a chart object", e);
                }
            }
    if (layers_)
        layers_->SaveToXML(node);
}

void TGrFrame::LoadUserObjects(const pugi::xml_node& node, IPrimitivProtertyCorrector* corrector) {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set || !layers_)
        return;
    set->Corrector = corrector;
    Tgroup& waiting = set->LoadedObjects();
    // Read apart first, so that every object joins the waiting group as a member.
    const TChartObjectContext context{
        nullptr, nullptr, waiting.TimeAxis(), waiting.PriceAxis(), waiting.Layer(), layers_};
    Tgroup read(context);
    layers_->LoadFromXML(node);
    read.LoadFromXML(*layers_, node);
    for (TBg* object : read.Members())
        waiting.Add(object);
    read.Clear(false);
    FullRepaint();
}

void TGrFrame::LoadFromXML(const pugi::xml_node& parent) {
    const pugi::xml_node node = parent.child("grRrame");
    if (!body_ || !node)
        return;
    rateBoxes_.LoadFromXML(node);
    if (const pugi::xml_node objects = node.child("UserObjects")) {
        TGraphicsSet* set = FirstGraphicsSet();
        LoadUserObjects(objects, set && set->Owner() ? set->Owner()->Corrector() : nullptr);
    }
    FullRepaint();
}

} // namespace korvane
