// The chart body's "FrameList" element: the chart's own settings, the body's parameters and one
// element per pane ("Frames"/"Frame<i>"/"grRrame"), with the pane's Sell/Buy boxes.
#include "chart/GraphicsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/TradeLineLooks.h"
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
    if (TGraphicsSet* set = FirstGraphicsSet(); set && set->Owner())
        StoreTradeLineLooks(*set->Owner(), set->UserObjects());
    pugi::xml_node node = parent.append_child("grRrame");
    WriteIntAttr(node, "grType", static_cast<int32_t>(kind_));
    WriteAttr(node, "UniqueID", FloatToStr(uniqueId_));
    WriteIntAttr(node, "SignalValueType", valueType_);
    WriteIntAttr(node, "width", width());
    WriteIntAttr(node, "height", height());
    rateBoxes_.SaveToXML(node);
}

void TGrFrame::LoadFromXML(const pugi::xml_node& parent) {
    const pugi::xml_node node = parent.child("grRrame");
    if (!body_ || !node)
        return;
    rateBoxes_.LoadFromXML(node);
    FullRepaint();
}

} // namespace korvane
