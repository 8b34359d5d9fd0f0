/*
 * Describes each output of a trading system: its drawing, alert, trend, indicator-pane and trading
 * settings, its trading action, and the counters that event processing keeps for it. Three copy
 * methods each take a different subset of fields, so a running output can take a definition's look
 * or choices without losing the rest. SaveToXML writes one "OUTpoint" element and LoadFromXML
 * reads it back, giving missing optional attributes defaults and turning a thrown error into a
 * logged false. The list keeps every output's accounts in step with the account container and
 * tells which outputs draw into which indicator pane.
 */
#include "alerts/TradingSystemOutputs.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "core/WavPlayer.h"
#include "core/XMLUtils.h"
#include "market/AccountContainer.h"
#include "script/DefinitionXML.h"

#include <exception>

namespace korvane {

namespace {

// Fallback for paintBarColor and TrendBackgroundColor when a loaded element lacks them; a new
// descriptor starts from the member initializers instead.
constexpr uint32_t Blue = 16711680;

std::string IntText(int32_t value) {
    return std::to_string(value);
}

std::string ColorText(uint32_t value) {
    // Colors are written through int32_t, so the int readers in ReadAttributes plus the cast back
    // to uint32_t return the same bits: 4278190080 is written as -16777216 and read back as
    // 4278190080.
    return std::to_string(static_cast<int32_t>(value));
}

const char* Flag(bool value) {
    return value ? "1" : "0";
}

bool OptionalBool(const pugi::xml_node& element, const char* name, bool absent) {
    std::string text;
    return OptionalAttr(element, name, text) ? BoolFromText(text) : absent;
}

// Presence is tested first and the value is then read by RequiredIntAttr, so a present attribute
// that is not a number is handled as a required one would be, not replaced by absent.
int32_t OptionalInt(const pugi::xml_node& element, const char* name, int32_t absent) {
    std::string text;
    return OptionalAttr(element, name, text) ? RequiredIntAttr(element, name) : absent;
}

// The presence result is ignored, so callers cannot tell a missing attribute from a present empty
// one.
std::string OptionalText(const pugi::xml_node& element, const char* name) {
    std::string text;
    OptionalAttr(element, name, text);
    return text;
}

} // namespace

TTradingSystemPointDescriptor::TTradingSystemPointDescriptor() {
    ResetCounters(true);
}

// The partial form keeps EventSequenceCount, which ProcessEvent uses to allow one real-time trade
// until the next full reset.
void TTradingSystemPointDescriptor::ResetCounters(bool full) {
    ConsecutiveCount = 0;
    if (full)
        EventSequenceCount = 0;
}

// With -1, an event with any BarIndex of 0 or more counts as a new bar, and the first closed-bar
// event with any BarNumber of 0 or more is taken.
void TTradingSystemPointDescriptor::ResetState(bool full) {
    LastBarIndex = -1;
    LargestBarNumber = -1;
    ResetCounters(full);
}

std::string TTradingSystemPointDescriptor::SoundFilePath() const {
    // With the flag set, the file name is appended directly to SoundsFolder(); otherwise
    // AlertSoundFile is used as stored.
    return AlertStandardSoundFlag ? SoundsFolder() + AlertSoundFile : AlertSoundFile;
}

void TTradingSystemPointDescriptor::Assign(const TsignalPointDescriptor& other) {
    TsignalPointDescriptor::Assign(other);
    if (const auto* o = dynamic_cast<const TTradingSystemPointDescriptor*>(&other))
        AssignSettings(*o);
}

void TTradingSystemPointDescriptor::AssignSettings(const TTradingSystemPointDescriptor& o) {
    // VarName, the bar indexes and both counters are left untouched, so an output keeps its
    // trading state while taking another's settings.
    if (&o == this)
        return;
    Color = o.Color;
    Style = o.Style;
    Width = o.Width;
    DisplayName = o.DisplayName;
    Description = o.Description;
    Graphic = o.Graphic;
    Size = o.Size;
    SymbolColor = o.SymbolColor;
    LabelName = o.LabelName;
    SymbolPosition = o.SymbolPosition;
    LabelPosition = o.LabelPosition;
    GraphicEnabled = o.GraphicEnabled;
    AlertMessage = o.AlertMessage;
    AlertStandardSoundFlag = o.AlertStandardSoundFlag;
    AlertSoundFile = o.AlertSoundFile;
    TrendShowVerLines = o.TrendShowVerLines;
    TrendBackgroundColor = o.TrendBackgroundColor;
    TrendPattern = o.TrendPattern;
    TrendLabel = o.TrendLabel;
    TrendLabelColor = o.TrendLabelColor;
    paintBarEnabled = o.paintBarEnabled;
    alertEnabled = o.alertEnabled;
    paintBarColor = o.paintBarColor;
    tradingEnabled = o.tradingEnabled;
    trendEnabled = o.trendEnabled;
    IndicatorEnabled = o.IndicatorEnabled;
    IndicatorFrameID = o.IndicatorFrameID;
    Action.CopyFrom(o.Action);
}

void TTradingSystemPointDescriptor::AssignTradingSettings(const TsignalPointDescriptor& other) {
    // EventSequenceCount is copied here, unlike in AssignSettings; ConsecutiveCount and the bar
    // indexes stay as they are.
    const auto* o = dynamic_cast<const TTradingSystemPointDescriptor*>(&other);
    if (!o || o == this)
        return;
    paintBarEnabled = o->paintBarEnabled;
    alertEnabled = o->alertEnabled;
    paintBarColor = o->paintBarColor;
    tradingEnabled = o->tradingEnabled;
    trendEnabled = o->trendEnabled;
    IndicatorEnabled = o->IndicatorEnabled;
    EventSequenceCount = o->EventSequenceCount;
    Action.CopyFrom(o->Action);
}

void TTradingSystemPointDescriptor::AssignTradingOutput(const TsignalPointDescriptor& other) {
    const auto* o = dynamic_cast<const TTradingSystemPointDescriptor*>(&other);
    if (!o || o == this)
        return;
    // VarName is copied here, unlike in AssignSettings, but DisplayName and IndicatorFrameID are
    // not; both this method and AssignTradingSettings copy paintBarColor.
    VarName = o->VarName;
    Description = o->Description;
    Graphic = o->Graphic;
    Size = o->Size;
    SymbolColor = o->SymbolColor;
    LabelName = o->LabelName;
    SymbolPosition = o->SymbolPosition;
    LabelPosition = o->LabelPosition;
    paintBarColor = o->paintBarColor;
    Color = o->Color;
    Style = o->Style;
    Width = o->Width;
    AlertMessage = o->AlertMessage;
    AlertStandardSoundFlag = o->AlertStandardSoundFlag;
    AlertSoundFile = o->AlertSoundFile;
    TrendShowVerLines = o->TrendShowVerLines;
    TrendBackgroundColor = o->TrendBackgroundColor;
    TrendPattern = o->TrendPattern;
    TrendLabel = o->TrendLabel;
    TrendLabelColor = o->TrendLabelColor;
}

void TTradingSystemPointDescriptor::SaveToXML(pugi::xml_node& parent) const {
    // The bar indexes and ConsecutiveCount are not stored. The action writes into the same
    // element, and the display name goes to a "Name" child. The symbol color is stored as "Color"
    // and the base Color as "PointColors".
    pugi::xml_node e = parent.append_child("OUTpoint");
    SetAttr(e, "VarName", VarName);
    SetAttr(e, "Description", Description);
    SetAttr(e, "Graphic", Graphic);
    SetAttr(e, "Size", IntText(Size));
    SetAttr(e, "Color", ColorText(SymbolColor));
    SetAttr(e, "LabelName", LabelName);
    SetAttr(e, "SymbolPosition", IntText(SymbolPosition));
    SetAttr(e, "LabelPosition", IntText(LabelPosition));
    SetAttr(e, "GraphicEnabled", Flag(GraphicEnabled));
    SetAttr(e, "paintBarEnabled", Flag(paintBarEnabled));
    SetAttr(e, "alertEnabled", Flag(alertEnabled));
    SetAttr(e, "tradingEnabled", Flag(tradingEnabled));
    SetAttr(e, "trendEnabled", Flag(trendEnabled));
    SetAttr(e, "IndicatorEnabled", Flag(IndicatorEnabled));
    SetAttr(e, "IndicatorFrameID", IndicatorFrameID);
    SetAttr(e, "paintBarColor", ColorText(paintBarColor));
    SetAttr(e, "AlertMessage", AlertMessage);
    SetAttr(e, "AlertStandardSoundFlag", BoolText(AlertStandardSoundFlag));
    SetAttr(e, "AlertSoundFile", AlertSoundFile);
    SetAttr(e, "TrendShowVerLines", Flag(TrendShowVerLines));
    SetAttr(e, "TrendBackgroundColor", ColorText(TrendBackgroundColor));
    SetAttr(e, "TrendPattern", IntText(TrendPattern));
    SetAttr(e, "TrendLabel", TrendLabel);
    SetAttr(e, "TrendLabelColor", ColorText(TrendLabelColor));
    SetAttr(e, "PointColors", ColorText(Color));
    SetAttr(e, "PointStyle", IntText(Style));
    SetAttr(e, "PointWidth", IntText(Width));
    SetAttr(e, "EventSequenceCount", IntText(EventSequenceCount));
    Action.SaveToXML(e);
    AppendChildText(e, "Name", DisplayName);
}

void TTradingSystemPointDescriptor::ReadAttributes(const pugi::xml_node& e) {
    // The first eight attributes are required. The others fall back when missing: most to fixed
    // values, while PointColors, PointStyle, PointWidth and EventSequenceCount fall back to the
    // object's current values.
    VarName = RequiredAttr(e, "VarName");
    Description = RequiredAttr(e, "Description");
    Graphic = RequiredAttr(e, "Graphic");
    Size = RequiredIntAttr(e, "Size");
    SymbolColor = static_cast<uint32_t>(RequiredIntAttr(e, "Color"));
    LabelName = RequiredAttr(e, "LabelName");
    SymbolPosition = RequiredIntAttr(e, "SymbolPosition");
    LabelPosition = RequiredIntAttr(e, "LabelPosition");
    GraphicEnabled = OptionalBool(e, "GraphicEnabled", false);
    paintBarColor = static_cast<uint32_t>(OptionalInt(e, "paintBarColor", static_cast<int32_t>(Blue)));
    paintBarEnabled = OptionalBool(e, "paintBarEnabled", false);
    alertEnabled = OptionalBool(e, "alertEnabled", false);
    trendEnabled = OptionalBool(e, "trendEnabled", false);
    IndicatorEnabled = OptionalBool(e, "IndicatorEnabled", false);
    std::string text;
    // Read after IndicatorEnabled, so a missing pane id overrides an enabled flag; a present id is
    // kept and leaves the flag as read.
    if (OptionalAttr(e, "IndicatorFrameID", text)) {
        IndicatorFrameID = text;
    } else {
        // An indicator-pane output without its pane has nowhere to go.
        IndicatorFrameID.clear();
        IndicatorEnabled = false;
    }
    Color = static_cast<uint32_t>(OptionalInt(e, "PointColors", static_cast<int32_t>(Color)));
    Style = OptionalInt(e, "PointStyle", Style);
    Width = OptionalInt(e, "PointWidth", Width);
    tradingEnabled = OptionalBool(e, "tradingEnabled", false);
    AlertMessage = OptionalText(e, "AlertMessage");
    // Unlike the other flags, this one defaults to true when missing, although the member
    // initializer is false.
    AlertStandardSoundFlag = OptionalBool(e, "AlertStandardSoundFlag", true);
    AlertSoundFile = OptionalText(e, "AlertSoundFile");
    TrendShowVerLines = OptionalBool(e, "TrendShowVerLines", false);
    // These load defaults (Blue, pattern 1, label color 0) differ from the member initializers
    // (255, 4, 255), so a loaded element without them does not match a new descriptor.
    TrendBackgroundColor =
        static_cast<uint32_t>(OptionalInt(e, "TrendBackgroundColor", static_cast<int32_t>(Blue)));
    TrendPattern = OptionalInt(e, "TrendPattern", 1);
    TrendLabel = OptionalText(e, "TrendLabel");
    TrendLabelColor = static_cast<uint32_t>(OptionalInt(e, "TrendLabelColor", 0));
    EventSequenceCount = OptionalInt(e, "EventSequenceCount", EventSequenceCount);
    Action.LoadFromXML(e);
    // Checked last, so a descriptor without a Name has already taken every other value; the error
    // names it by the VarName just read.
    if (!e.child("Name").child("TXT"))
        RaiseXMLError("OUTpoint " + VarName + " has no Name");
    DisplayName = ChildText(e, "Name");
}

bool TTradingSystemPointDescriptor::LoadFromXML(const pugi::xml_node& element) {
    try {
        // Any std::exception from the reads is logged with the server time and becomes false.
        ReadAttributes(element);
        return true;
    } catch (const std::exception& e) {
        WriteLog(std::string("TTradingSystemPointDescriptor.LoadFromXML  ") + e.what(), LogName::Script,
                 LogLevel::Always, ServerNow());
        return false;
    }
}

// Each output's list is cleared and rebuilt, so earlier per-account choices are lost; SyncAccounts
// is the form that keeps them.
void TTradingSystemPointDescriptorList::SetAllAccounts() {
    const TAccountContainer& accounts = AccountContainer();
    for (int i = 0; i < Count(); ++i) {
        TtradingAction& action = Output(i).Action;
        action.ClearAccounts();
        for (int a = 0; a < accounts.Count(); ++a) {
            const TAccountModel& account = accounts.Items(a);
            action.setAinfo(account.acct_id, account.Selected(), StrToFloatAnySep(account.TR));
        }
    }
}

void TTradingSystemPointDescriptorList::SyncAccounts() {
    const TAccountContainer& accounts = AccountContainer();
    for (int i = 0; i < Count(); ++i) {
        TtradingAction& action = Output(i).Action;
        // A new list in container order replaces the old one, so accounts no longer in the
        // container drop out.
        std::vector<TaccountDetailRecord> synced;
        for (int a = 0; a < accounts.Count(); ++a) {
            const TAccountModel& account = accounts.Items(a);
            // A known account keeps its whole stored record, amount included; only new accounts
            // take the current TR value.
            if (const TaccountDetailRecord* known = action.FindAccount(account.acct_id))
                synced.push_back(*known);
            else
                synced.push_back({account.acct_id, false, StrToFloatAnySep(account.TR)});
        }
        action.SetAccounts(std::move(synced));
    }
}

int TTradingSystemPointDescriptorList::CollectIndicatorFrames(std::vector<std::string>& frames) const {
    // Ids are appended to frames, which is not cleared first, and are not merged: two outputs on
    // one pane add that id twice.
    int added = 0;
    for (int i = 0; i < Count(); ++i)
        if (Output(i).IndicatorEnabled) {
            frames.push_back(Output(i).IndicatorFrameID);
            ++added;
        }
    return added;
}

std::vector<int> TTradingSystemPointDescriptorList::IndicatorOutputs(const std::string& frameId) const {
    std::vector<int> outputs;
    // The match is an exact string comparison, and only enabled outputs count, so a disabled
    // output that names the pane is skipped.
    for (int i = 0; i < Count(); ++i)
        if (Output(i).IndicatorEnabled && Output(i).IndicatorFrameID == frameId)
            outputs.push_back(i);
    return outputs;
}

bool TTradingSystemPointDescriptorList::HasIndicatorFrame(const std::string& frameId) const {
    return !IndicatorOutputs(frameId).empty();
}

} // namespace korvane
