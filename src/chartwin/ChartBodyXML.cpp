// The chart body's "FrameList" element: the chart's own settings, the body's parameters and one
// element per pane ("Frames"/"Frame<i>"/"grRrame"), with the pane's Sell/Buy boxes.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "chart/OrderLines.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneHost.h"
#include "chartwin/PaneOverlays.h"
#include "chartwin/TradeLineLooks.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/XMLUtils.h"
#include "market/CandleIntervals.h"

#include <algorithm>
#include <functional>
#include <string>

namespace korvane {

namespace {
// Written to "accountID" for the trade lines' account mode.
constexpr const char* AllAccountsKey = "all";
constexpr const char* SelectedAccountsKey = "sel";
} // namespace

// Writes, in order: the chart's own settings, "params" with the interval list, "vertLines", and
// "Frames" with one "Frame<i>" per pane in index order.
void TGrFrameSet::SaveToXML(pugi::xml_node node) const {
    properties_.SaveToXML(node);
    pugi::xml_node params = node.append_child("params");
    WriteAttr(params, "accountID", TradeLineSettings.AllAccounts ? AllAccountsKey : SelectedAccountsKey);
    WriteIntAttr(params, "positionDisplayMode", TradeLineSettings.DisplayMode);
    // The spelled-as-stored names "LocalcndlZazor", "defaultSetings" and "HigestTimeInterval" are
    // the names LoadFromXML reads; renaming them here alone breaks existing files.
    WriteIntAttr(params, "LocalcndlZazor", LocalcndlZazor);
    WriteIntAttr(params, "defaultSetings", DefaultSettings ? 1 : 0);
    WriteIntAttr(params, "HigestTimeInterval", GetHighestTimeInterval());
    WriteIntAttr(params, "ShowCross", crossHairOn_ ? 1 : 0);
    IntervalsList().SaveToXML(params);
    vertLines_->SaveMembers(node.append_child("vertLines"), model_ ? model_->Corrector() : nullptr);
    pugi::xml_node frames = node.append_child("Frames");
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->SaveToXML(frames.append_child(("Frame" + std::to_string(i)).c_str()));
}

void TGrFrameSet::LoadFromXML(const pugi::xml_node& node) {
    // The chart's own settings first: the body's sizes follow them. A damaged or incomplete
    // element leaves the rest as captured from the program-wide settings.
    if (node.child("CrtProperties")) {
        try {
            // A failed read is logged, and the ruler sizes are still applied from whatever was
            // read.
            properties_.LoadFromXML(node);
        } catch (const std::exception& e) {
            LogFailure("reading the chart's own settings (\"CrtProperties\")", e);
        }
        ApplyRulerSizes();
    }
    const pugi::xml_node params = node.child("params");
    if (!params) {
        // A missing "params" is logged as an EXMLError but not thrown; the vertical lines and
        // scroll settings below still load.
        LogFailure("reading the chart body", EXMLError("Chart body without \"params\""));
    } else {
        // A throw part-way keeps the attributes read before it and leaves the later ones at their
        // current values.
        try {
            std::string account;
            ReadAttr(params, "accountID", account);
            // Any value other than "sel" counts as all accounts.
            TradeLineSettings.AllAccounts = account != SelectedAccountsKey;
            TradeLineSettings.DisplayMode = ReadIntAttrDef(params, "positionDisplayMode", 0);
            // Applied only when present, so files without it keep the current crosshair state.
            if (params.attribute("ShowCross"))
                SetCrossHairOn(ReadIntAttr(params, "ShowCross") != 0);
            IntervalsList().LoadFromXML(params);
            LoadHighestTimeInterval(params);
            // A missing attribute keeps the current value.
            LocalcndlZazor = ReadIntAttrDef(params, "LocalcndlZazor", LocalcndlZazor);
            DefaultSettings = ReadIntAttr(params, "defaultSetings") != 0;
        } catch (const std::exception& e) {
            LogFailure("reading the chart body's \"params\"", e);
        }
    }
    // Charts saved before they had lines of their own have no "vertLines".
    if (const pugi::xml_node lines = node.child("vertLines")) {
        try {
            vertLines_->LoadFromXML(layers_, lines);
        } catch (const std::exception& e) {
            LogFailure("reading the chart's vertical lines", e);
        }
    }
    // What the chart's own settings say about the scroll panel and auto-scroll.
    if (const TGrFrame* price = GetPricePane())
        SetScrollPanelVisible(price->GetChartInt(ScrollPanelVisible) != 0);
    // Auto-scroll comes from the program's setting, not from the file; only switching it off is
    // pushed to the body.
    timeAxis_.Autoscroll = GetAutoScrollSetting();
    if (!timeAxis_.Autoscroll)
        SetAutoScroll(false);
}

// -2 is written by a window rebuilt for another interval: the new window keeps what its interval
// remembers. Files without the attribute get the window interval's default.
void TGrFrameSet::LoadHighestTimeInterval(const pugi::xml_node& params) {
    if (!params.attribute("HigestTimeInterval")) {
        // With no window, the model's interval is used, and 0 when there is neither.
        const int windowInterval = window_ ? window_->Interval() : (model_ ? model_->Interval() : 0);
        SetHighestTimeInterval(DefaultHigherInterval(windowInterval));
        return;
    }
    const int code = ReadIntAttr(params, "HigestTimeInterval");
    // NotSetHighestInterval leaves the interval the window already has.
    if (code != NotSetHighestInterval)
        SetHighestTimeInterval(code);
}

// Returns the "Frame<i>" child, not its "grRrame", or an empty node when no pane has that id. The
// ids are compared as exact doubles.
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
            // A UniqueID that does not parse as a number skips that child.
            continue; // a child that does not read is skipped
        }
    }
    return {};
}

void TGrFrame::SaveToXML(pugi::xml_node parent) const {
    // Without a host, nothing is written and the body's "Frame<i>" element stays empty.
    if (!host_)
        return;
    // The trade lines' looks go to the chart model first, which saves them after the body.
    TGraphicsSet* set = FirstGraphicsSet();
    if (set && set->Owner())
        StoreTradeLineLooks(*set->Owner(), set->UserObjects());
    pugi::xml_node node = parent.append_child("grRrame");
    // The whole Kind() is written, including the bits above the low 16.
    WriteIntAttr(node, "grType", static_cast<int32_t>(Kind()));
    WriteAttr(node, "UniqueID", FloatToStr(uniqueId_));
    WriteIntAttr(node, "SignalValueType", valueType_);
    WriteAttr(node, "TSIndicatorOutPutFrameID", tradingSystems_.TSIndicatorOutPutFrameID);
    WriteAttr(node, "TSIndicatorOutPutTSID", tradingSystems_.TSIndicatorOutPutTSID);
    WriteIntAttr(node, "width", width());
    WriteIntAttr(node, "height", height());
    WriteAttr(node, "heightRate", FloatToStr(HeightRate));
    WriteIntAttr(node, "heightRateIsNull", HeightRateIsNull ? 1 : 0);
    WriteIntAttr(node, "autoZoom", IsAutoSize() ? 1 : 0);
    if (set) {
        WriteAttr(node, "scale", FloatToStr(set->PriceAxis().TimeScale()));
        WriteAttr(node, "arcScalerate", FloatToStr(set->PriceAxis().arcScalerate));
    }
    pugi::xml_node labels = node.append_child("Labels");
    // Slot 0 is the current rate line's label and is null without a chart model; slots 1 and 2 are
    // the period line labels. A null slot still gets an empty element.
    const TPriceLabels places = PriceLabels();
    for (size_t i = 0; i < places.size(); ++i) {
        pugi::xml_node label = labels.append_child(PriceLabelNames[i]);
        if (places[i])
            WriteLabelPosition(label, *places[i]);
    }
    rateBoxes_.SaveToXML(node);
    SaveUserObjects(node.append_child("UserObjects"), set && set->Owner() ? set->Owner()->Corrector() : nullptr);
    // Copies the indicator labels' places into their signal holders after this pane's own elements
    // are written.
    StoreIndicatorLabelPositions();
}

void TGrFrame::SaveUserObjects(pugi::xml_node node, IPrimitivProtertyCorrector* corrector) const {
    // Trading systems first, then user and loaded objects, then layers, all into the same
    // "UserObjects" node.
    tradingSystems_.SaveToXML(node);
    if (TGraphicsSet* set = FirstGraphicsSet())
        for (Tgroup* group : {&set->UserObjects(), &set->LoadedObjects()})
            for (TBg* object : group->Members()) {
                // Trade, alert and indicator-order lines come back from their data, not from here.
                if (object->Is(TChartObjectKind::LabeledOrtLine))
                    continue;
                try {
                    // A failing object is logged, and the rest are still saved.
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
    // Without a graphics set or layers, nothing loads and the corrector is left as it was.
    if (!set || !layers_)
        return;
    set->Corrector = corrector;
    Tgroup& waiting = set->LoadedObjects();
    // Read apart first, so that every object joins the waiting group as a member.
    const TChartObjectContext context{
        nullptr, nullptr, waiting.TimeAxis(), waiting.PriceAxis(), waiting.Layer(), layers_};
    // A separate group with the waiting group's axes and layer, so that each read object can be
    // added to the waiting group afterwards.
    Tgroup read(context);
    // Layers load before objects, because the objects are read against *layers_.
    layers_->LoadFromXML(node);
    read.LoadFromXML(*layers_, node);
    for (TBg* object : read.Members())
        waiting.Add(object);
    // Emptied after its members are handed to the waiting group.
    read.Clear(false);
    // A chart whose bars the program already held loaded them before this read: the objects go
    // live now, as they would when the data arrives.
    if (TGraphicsScreen* model = set->Owner(); model && model->ActiveView() && model->ActiveView()->Loaded) {
        // With no corrector passed in, the model's is used.
        if (!set->Corrector)
            set->Corrector = model->Corrector();
        set->AdoptWaitingObjects();
    }
    FullRepaint();
}

void TGrFrame::LoadFromXML(const pugi::xml_node& parent) {
    const pugi::xml_node node = parent.child("grRrame");
    if (!host_ || !node)
        return;
    // Each part reads on its own: a damaged one is skipped and the later ones still load, so
    // that the next save does not lose them.
    auto part = [](const char* what, const std::function<void()>& read) {
        try {
            read();
        } catch (const std::exception& e) {
            LogFailure(what, e);
        }
    };
    // The order is size, price scale, label places, boxes, user objects, then trading systems.
    part("Reading a pane's size", [&] { LoadSize(node); });
    part("Reading a pane's price scale", [&] { LoadPriceScale(node); });
    const pugi::xml_node labels = node.child("Labels");
    const TPriceLabels places = PriceLabels();
    for (size_t i = 0; i < places.size(); ++i)
        if (const pugi::xml_node label = labels.child(PriceLabelNames[i]); label.attribute("Top") && places[i])
            part("Reading a price label's place", [&] { ReadLabelPosition(label, *places[i]); });
    part("Reading a pane's boxes", [&] { rateBoxes_.LoadFromXML(node); });
    if (const pugi::xml_node objects = node.child("UserObjects")) {
        TGraphicsSet* set = FirstGraphicsSet();
        LoadUserObjects(objects, set && set->Owner() ? set->Owner()->Corrector() : nullptr);
        const TGraphBase_Window* window = Body() ? Body()->OwnerWindow() : nullptr;
        // Trading systems load only for a pane whose Kind() is 0, and only when its window is
        // known, using the window's instrument, interval and side text.
        if (Kind() == 0 && window)
            part("Reading a pane's trading systems", [&] {
                tradingSystems_.LoadFromXML(
                    objects, {window->InstrumentId(), window->Interval(), QuoteSideText(window->Side())});
            });
    }
    // Puts the indicator labels back where their signal holders say, after the objects have
    // loaded.
    RestoreIndicatorLabelPositions();
    FullRepaint();
}

void TGrFrame::LoadSize(const pugi::xml_node& node) {
    std::string text;
    if (TryReadAttr(node, "height", text)) {
        int32_t h = 0;
        // A bad height throws out of LoadSize, so heightRate and heightRateIsNull are then not
        // read; the part wrapper logs it.
        if (!VariantToInt(text, h))
            RaiseXMLError("Bad pane height \"" + text + "\"");
        SetPaneHeight(FrameCanResize(h));
    }
    if (TryReadAttr(node, "heightRate", text))
        HeightRate = StrToFloatAnySep(text);
    if (TryReadAttr(node, "heightRateIsNull", text))
        HeightRateIsNull = ReadIntAttr(node, "heightRateIsNull") != 0;
}

void TGrFrame::LoadPriceScale(const pugi::xml_node& node) {
    // Only a value of exactly 1 means auto-zoom.
    const bool autoZoom = ReadIntAttr(node, "autoZoom") == 1;
    std::string text;
    ReadAttr(node, "scale", text);
    const double scale = StrToFloatAnySep(text);
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set)
        return;
    TVGridDescr& axis = set->PriceAxis();
    // A scale of zero or less keeps the axis's current units per pixel.
    if (scale > 0)
        axis.SetUnitsPerPixel(scale);
    // If the file asks for auto-zoom, it is turned on when off. If the file has it off but the
    // pane has it on, auto-size is switched off with no extension. Only when both are off is the
    // extension added.
    if (autoZoom) {
        if (!IsAutoSize())
            ToggleAutoSize();
    } else if (IsAutoSize()) {
        AutoSizeOff();
    } else {
        // A kept scale opens with a thirtieth of its span free above the data; the extension
        // is not saved, so each load starts from a fresh pane's. A pane not laid out yet
        // measures its span by the saved height.
        double span = axis.Span();
        // Scale 0.5, saved height 430 and bottom margin 30 give a span of 0.5 × 400 = 200, so the
        // top extension grows by about 6.67.
        if (span <= 0 && scale > 0)
            span = scale * std::max(0, ReadIntAttrDef(node, "height", 0) - BottomMargin());
        axis.SetTopExtension(axis.TopExtension() + span / 30.0);
        axis.Recalculate();
        FitPriceAxis();
    }
    // Read last, after the axis has been recalculated.
    if (TryReadAttr(node, "arcScalerate", text))
        axis.arcScalerate = StrToFloatAnySep(text);
}

TGrFrame::TPriceLabels TGrFrame::PriceLabels() const {
    TPriceLabels labels{};
    if (TGraphicsView* view = host_ && host_->ChartModel() ? GetGraphicsView() : nullptr)
        labels[0] = &view->CurrentRateLine().Label();
    labels[1] = overlays_->PeriodLineLabel(true);
    labels[2] = overlays_->PeriodLineLabel(false);
    return labels;
}

void WriteLabelPosition(pugi::xml_node node, const T_o_Label& label) {
    WriteIntAttr(node, "Top", label.Rect.Top);
    WriteIntAttr(node, "Left", label.Rect.Left);
    WriteIntAttr(node, "Bottom", label.Rect.Bottom);
    WriteIntAttr(node, "Right", label.Rect.Right);
    // DP is written as 0 or 1; the reader also accepts "-1", "true" and "True".
    WriteIntAttr(node, "DP", label.DefaultPlace ? 1 : 0);
    WriteAttr(node, "realValue", FloatToStr(label.PriceValue));
    WriteIntAttr(node, "intShift", label.PixelShift);
}

void ReadLabelPosition(const pugi::xml_node& node, T_o_Label& label) {
    TRect rect;
    rect.Top = ReadIntAttr(node, "Top");
    rect.Left = ReadIntAttr(node, "Left");
    rect.Bottom = ReadIntAttr(node, "Bottom");
    rect.Right = ReadIntAttr(node, "Right");
    std::string dp, value;
    ReadAttr(node, "DP", dp);
    ReadAttr(node, "realValue", value);
    const double price = StrToFloatAnySep(value);
    const int32_t shift = ReadIntAttr(node, "intShift");
    // Applied only once every attribute has read.
    label.Rect = rect;
    label.DefaultPlace = dp == "1" || dp == "-1" || dp == "true" || dp == "True";
    label.PriceValue = price;
    label.PixelShift = shift;
}

namespace {
// The indicator views of the pane with a name label, last view first.
template <class F> void ForEachIndicatorLabel(TLogicalLayerSet* sets, F f) {
    // A null layer set visits nothing.
    for (int s = 0; sets && s < sets->Count(); ++s) {
        TGraphicsSet* set = sets->Items(s);
        for (int v = set->ViewCount() - 1; v >= 0; --v) {
            TGraphicsView* view = set->View(v);
            auto* instance = view ? dynamic_cast<TSignalHolder*>(view->SignalHolder()) : nullptr;
            // Only active views that have both a TSignalHolder and a label are visited.
            if (view && view->Active && instance && view->Label())
                f(*view->Label(), *instance);
        }
    }
}
} // namespace

void TGrFrame::StoreIndicatorLabelPositions() const {
    // These seven fields must stay the mirror of those in RestoreIndicatorLabelPositions, which
    // copies them back.
    ForEachIndicatorLabel(LogicalLayerSet(), [](const TsignalLabel& label, TSignalHolder& instance) {
        instance.Left = label.Rect.Left;
        instance.Top = label.Rect.Top;
        instance.Right = label.Rect.Right;
        instance.Bottom = label.Rect.Bottom;
        instance.DefPos = label.DefaultPosition;
        instance.RealValue = label.StoredPrice;
        instance.IntShift = label.PixelShift;
    });
}

void TGrFrame::RestoreIndicatorLabelPositions() {
    ForEachIndicatorLabel(LogicalLayerSet(), [](TsignalLabel& label, const TSignalHolder& instance) {
        label.Rect = {instance.Left, instance.Top, instance.Right, instance.Bottom};
        label.DefaultPosition = instance.DefPos;
        label.StoredPrice = instance.RealValue;
        label.PixelShift = instance.IntShift;
    });
}

} // namespace korvane
