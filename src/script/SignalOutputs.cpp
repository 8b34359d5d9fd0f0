/*
 * Describes the outputs and horizontal levels of a definition, and writes them to and reads them
 * from its XML under "OUTpointList" and "levels". The descriptor and level lists own their items
 * and copy them whole. The descriptor list also copies looks from another list by matching
 * VarName, ignoring case, and compares VarName sets. Read failures of outputs are logged and
 * reported through the return value, while level reads raise.
 */
#include "script/SignalOutputs.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/ServerClock.h"
#include "platform/TextCase.h"
#include "script/DefinitionXML.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace korvane {

// Every field shown is copied, including the output's text and variable name.
void TsignalPointDescriptor::Assign(const TsignalPointDescriptor& other) {
    PointText = other.PointText;
    DisplayName = other.DisplayName;
    VarName = other.VarName;
    Color = other.Color;
    Style = other.Style;
    Width = other.Width;
    HideInInspect = other.HideInInspect;
}

// PointText and VarName stay as they are; only the looks, display name and inspect flag are taken.
void TsignalPointDescriptor::AssignAppearance(const TsignalPointDescriptor& other) {
    Color = other.Color;
    Style = other.Style;
    Width = other.Width;
    DisplayName = other.DisplayName;
    HideInInspect = other.HideInInspect;
}

// The colour is written as a signed 32-bit number, so all bits set is written as "-1". LoadFromXML
// casts it back to unsigned. PointText is not saved.
void TsignalPointDescriptor::SaveToXML(pugi::xml_node& parent) const {
    pugi::xml_node element = parent.append_child("OUTpoint");
    SetAttr(element, "VarName", VarName);
    SetAttr(element, "PointColors", std::to_string(static_cast<int32_t>(Color)));
    SetAttr(element, "PointStyle", std::to_string(Style));
    SetAttr(element, "PointWidth", std::to_string(Width));
    SetAttr(element, "HideInInspect", HideInInspect ? "1" : "0");
    AppendChildText(element, "Name", DisplayName);
}

// A missing required attribute raises, which is logged and gives false. Fields read before the
// failure keep their new values. HideInInspect keeps its value when the attribute is absent.
bool TsignalPointDescriptor::LoadFromXML(const pugi::xml_node& element) {
    try {
        VarName = RequiredAttr(element, "VarName");
        Color = static_cast<uint32_t>(RequiredIntAttr(element, "PointColors"));
        Style = RequiredIntAttr(element, "PointStyle");
        Width = RequiredIntAttr(element, "PointWidth");
        std::string text;
        if (OptionalAttr(element, "HideInInspect", text))
            HideInInspect = BoolFromText(text);
        DisplayName = ChildText(element, "Name");
        return true;
    } catch (const std::exception& e) {
        WriteLog(std::string("TsignalPointDescriptor.LoadFromXML  ") + e.what(), LogName::Script,
                 LogLevel::Always, ServerNow());
        return false;
    }
}

// The self-check matters because Clear would otherwise destroy the source before it is copied.
void TsignalPointDescriptorList::AssignFrom(const TsignalPointDescriptorList& other) {
    if (&other == this)
        return;
    Clear();
    for (const auto& d : other.items_) {
        auto copy = NewDescriptor();
        copy->Assign(*d);
        Add(std::move(copy));
    }
}

// Items are appended without clearing first. The descriptor's LoadFromXML is called before the `&&
// complete` test, so every output is still read after an earlier one failed. Comments and text
// nodes are skipped.
bool TsignalPointDescriptorList::LoadFromXML(const pugi::xml_node& definition) {
    try {
        bool complete = true;
        for (pugi::xml_node child : definition.child("OUTpointList").children()) {
            if (child.type() != pugi::node_element)
                continue;
            auto d = NewDescriptor();
            // An incomplete output is kept, but the reading is reported as incomplete.
            complete = d->LoadFromXML(child) && complete;
            Add(std::move(d));
        }
        return complete;
    } catch (const std::exception& e) {
        WriteLog(std::string("TsignalPointDescriptorList.LoadFromXML  ") + e.what(), LogName::Script,
                 LogLevel::Always, ServerNow());
        return false;
    }
}

// The list element is written even when there are no outputs.
void TsignalPointDescriptorList::SaveToXML(pugi::xml_node& definition) const {
    pugi::xml_node list = definition.append_child("OUTpointList");
    for (const auto& d : items_)
        d->SaveToXML(list);
}

// Only PointText is set; the other fields keep the values NewDescriptor gives them.
TsignalPointDescriptor& TsignalPointDescriptorList::AddOutput(const std::string& pointText) {
    auto d = NewDescriptor();
    d->PointText = pointText;
    items_.push_back(std::move(d));
    return *items_.back();
}

// The comparison is exact and case-sensitive, unlike the matching by VarName elsewhere in this
// list. The first match wins.
TsignalPointDescriptor* TsignalPointDescriptorList::FindByVarName(const std::string& name) const {
    for (const auto& d : items_)
        if (d->VarName == name)
            return d.get();
    return nullptr;
}

// For each source output, every own output with the same VarName (ignoring case) gets the copy, so
// duplicates all take it. Own outputs without a match keep their values.
template <class Copy>
void TsignalPointDescriptorList::ApplyByVarName(const TsignalPointDescriptorList& other, Copy copy) {
    for (const auto& source : other.items_) {
        try {
            for (const auto& mine : items_)
                if (SameText(mine->VarName, source->VarName))
                    copy(*mine, *source);
        } catch (const std::exception& e) {
            // One bad output must not keep the others from taking their looks.
            WriteLog(std::string("TsignalPointDescriptorList.ApplyAppearanceFrom  ") + e.what(),
                     LogName::Script, LogLevel::Always, ServerNow());
        }
    }
}

void TsignalPointDescriptorList::ApplyAppearanceFrom(const TsignalPointDescriptorList& other) {
    ApplyByVarName(other,
                   [](TsignalPointDescriptor& d, const TsignalPointDescriptor& s) { d.AssignAppearance(s); });
}

void TsignalPointDescriptorList::ApplyAppearanceFromTS(const TsignalPointDescriptorList& other) {
    ApplyByVarName(other, [](TsignalPointDescriptor& d, const TsignalPointDescriptor& s) {
        d.AssignTradingSettings(s);
    });
}

void TsignalPointDescriptorList::ApplyAppearanceFromTS2(const TsignalPointDescriptorList& other) {
    ApplyByVarName(
        other, [](TsignalPointDescriptor& d, const TsignalPointDescriptor& s) { d.AssignTradingOutput(s); });
}

// Names are appended to the vector as given, without clearing it. Each VarName of the other list
// with no case-insensitive match here is added.
void TsignalPointDescriptorList::CollectMissingNames(const TsignalPointDescriptorList& other,
                                                     std::vector<std::string>& names) const {
    for (const auto& source : other.items_) {
        const bool here = std::any_of(items_.begin(), items_.end(), [&](const auto& mine) {
            return SameText(mine->VarName, source->VarName);
        });
        if (!here)
            names.push_back(source->VarName);
    }
}

// Both directions are checked, ignoring case and counts. Example: outputs {"A", "a"} against names
// {"A"} gives true, while outputs {"A"} against names {"A", "B"} gives false.
bool TsignalPointDescriptorList::SameVarNames(const std::vector<std::string>& names) const {
    for (const auto& d : items_)
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return SameText(n, d->VarName); }))
            return false;
    for (const std::string& n : names)
        if (std::none_of(items_.begin(), items_.end(),
                         [&](const auto& d) { return SameText(n, d->VarName); }))
            return false;
    return true;
}

// An index out of range gives an empty string instead of raising.
std::string GetPointDescriptorName(const TsignalPointDescriptorList& list, int index) {
    return index >= 0 && index < list.Count() ? list.GetItem(index).PointText : std::string();
}

// A missing attribute raises here without being caught, and fields read before it keep their new
// values.
void ThorizontalLevel::LoadFromXML(const pugi::xml_node& element) {
    Value = RequiredFloatAttr(element, "value");
    Color = static_cast<uint32_t>(RequiredIntAttr(element, "color"));
    PenStyle = RequiredIntAttr(element, "penStyle");
    PenWidth = RequiredIntAttr(element, "penWidth");
}

void ThorizontalLevel::SaveToXML(pugi::xml_node& parent) const {
    pugi::xml_node element = parent.append_child("HorLevel");
    SetAttr(element, "value", FloatToStr(Value));
    SetAttr(element, "color", std::to_string(static_cast<int32_t>(Color)));
    SetAttr(element, "penStyle", std::to_string(PenStyle));
    SetAttr(element, "penWidth", std::to_string(PenWidth));
}

// The sign comes from Value >= 0 and the magnitude is formatted from fabs, so both 0 and -0.0 get
// "+".
std::string HorizontalLevelCaption(const ThorizontalLevel& level) {
    return (level.Value >= 0 ? "+" : "-") + FormatFloat("0.0000", std::fabs(level.Value));
}

ThorizontalLevel& THRlist::Add(std::unique_ptr<ThorizontalLevel> level) {
    items_.push_back(std::move(level));
    return *items_.back();
}

// The at() call checks the index before anything is moved or erased.
std::unique_ptr<ThorizontalLevel> THRlist::Take(int index) {
    auto level = std::move(items_.at(static_cast<size_t>(index)));
    items_.erase(items_.begin() + index);
    return level;
}

void THRlist::Exchange(int a, int b) {
    std::swap(items_.at(static_cast<size_t>(a)), items_.at(static_cast<size_t>(b)));
}

// Levels are copied by value, so the two lists share no level.
void THRlist::AssignFrom(const THRlist& other) {
    if (&other == this)
        return;
    Clear();
    for (const auto& level : other.items_)
        Add(std::make_unique<ThorizontalLevel>(*level));
}

// The "exist" attribute is written even with no levels. LoadFromXML reads no levels without it.
void THRlist::SaveToXML(pugi::xml_node& definition) const {
    pugi::xml_node levels = definition.append_child("levels");
    SetAttr(levels, "exist", "1");
    for (const auto& level : items_)
        level->SaveToXML(levels);
}

// Clearing first means a missing "levels" element or "exist" attribute leaves the list empty. A
// level that fails to read raises out of here, leaving the levels read before it in the list.
void THRlist::LoadFromXML(const pugi::xml_node& definition) {
    Clear();
    const pugi::xml_node levels = definition.child("levels");
    if (!levels.attribute("exist"))
        return;
    for (pugi::xml_node child : levels.children()) {
        if (child.type() != pugi::node_element)
            continue;
        auto level = std::make_unique<ThorizontalLevel>();
        level->LoadFromXML(child);
        Add(std::move(level));
    }
}

} // namespace korvane
