/*
 * Saves a chart indicator instance and its children as a "SignalHolder" XML element and rebuilds
 * them from one. SaveToXML writes the library ID, the identifiers, the parameters and levels, each
 * output's colour, style and width under "GrParams", the label's placement under "TRect", and then
 * every child, recursively, inside "Childs". LoadFromXML does the reverse: it finds the definition
 * in the indicator library, copies it, lays the saved values over it, compiles the script and only
 * then loads the children. A failure makes it return false instead of raising. LoadChildren builds
 * each child on the same data source and container, and starts the children that load.
 */
#include "chart/SignalHolder.h"

#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/ServerClock.h"
#include "core/VarParser.h"
#include "core/XMLUtils.h"
#include "script/CompileMessage.h"
#include "script/DefinitionXML.h"
#include "script/ScriptErrors.h"
#include "script/SignalList.h"
#include "server/InformationNotices.h"

namespace korvane {

namespace {

// Leaves value untouched when the attribute is absent, so the caller's default stays; text is read
// only to test that the attribute is there.
void ReadInt(const pugi::xml_node& node, const char* name, int32_t& value) {
    std::string text;
    if (TryReadAttr(node, name, text))
        value = ReadIntAttr(node, name);
}

// Any nonzero saved number reads as true, 0 as false; an absent attribute keeps the current value.
void ReadFlag(const pugi::xml_node& node, const char* name, bool& value) {
    std::string text;
    if (TryReadAttr(node, name, text))
        value = ReadIntAttr(node, name) != 0;
}

// A saved instance missing one of its parts keeps that part's defaults: the rest of the
// instance (and the desktop around it) still loads, and the log says what was skipped.
pugi::xml_node PartOf(const pugi::xml_node& node, const char* name) {
    const pugi::xml_node part = node.child(name);
    if (!part)
        WriteLog("TSignalHolder.LoadFromXML " + std::string(node.attribute("SignalID").value()) + ": no \"" +
                     name + "\" element, its values keep their defaults",
                 LogName::Script, LogLevel::Always, ServerNow());
    return part;
}

// The "value" of the child name + index of a look list, when both are there.
bool LookValue(const pugi::xml_node& list, const std::string& name, std::string& text) {
    const pugi::xml_node item = list.child(name.c_str());
    return item && TryReadAttr(item, "value", text);
}

} // namespace

void TSignalHolder::SaveToXML(pugi::xml_node& parent) const {
    pugi::xml_node e = parent.append_child("SignalHolder");
    // The definition copy's ID when there is one, else the instance's own; LoadFromXML looks the
    // definition up in the library by this ID.
    WriteAttr(e, "SignalID", definition_ ? definition_->ID : ID);
    WriteAttr(e, "TimeID", TimeID);
    WriteAttr(e, "FrameUniqueID", FloatTextWithPoint(FloatToStr(FrameUniqueID)));
    Parameters.SaveToXMLNode(e);
    WriteAttr(e, "indicatorVarName", ParentVarName);
    Levels.SaveToXML(e);
    WriteAttr(e, "sInstanceUniqueID", InstanceUniqueID);
    pugi::xml_node looks = e.append_child("GrParams");
    WriteIntAttr(looks, "myDifferent", MyDifferent ? 1 : 0);
    pugi::xml_node colors = looks.append_child("colors");
    pugi::xml_node styles = looks.append_child("styles");
    pugi::xml_node widths = looks.append_child("widths");
    // One child element per output, named by its index: output 0 gives color0, width0 and style0,
    // the names LoadFromXML looks for.
    for (int n = 0; n < GetOutputCount(); ++n) {
        const std::string index = std::to_string(n);
        colors.append_child(("color" + index).c_str()).append_attribute("value") = GetOutputColor(n);
        widths.append_child(("width" + index).c_str()).append_attribute("value") = GetOutputWidth(n);
        styles.append_child(("style" + index).c_str()).append_attribute("value") = GetOutputStyle(n);
    }
    pugi::xml_node rect = e.append_child("TRect");
    WriteIntAttr(rect, "Left", Left);
    WriteIntAttr(rect, "Top", Top);
    WriteIntAttr(rect, "Right", Right);
    WriteIntAttr(rect, "Bottom", Bottom);
    WriteAttr(rect, "realValue", FloatTextWithPoint(FloatToStr(RealValue)));
    WriteIntAttr(rect, "intShift", IntShift);
    WriteIntAttr(rect, "defPos", DefPos ? 1 : 0);
    pugi::xml_node childs = e.append_child("Childs");
    // LoadFromXML loads children only from a "Childs" element that carries this attribute.
    WriteAttr(childs, "exist", "1");
    SaveChildren(childs);
}

void TSignalHolder::SaveChildren(pugi::xml_node& node) const {
    // Held while walking the children, so no child is added or removed during the save.
    std::lock_guard lock(childrenLock_);
    for (const auto& c : children_)
        c->SaveToXML(node);
}

bool TSignalHolder::LoadFromXML(const pugi::xml_node& node) {
    try {
        std::string text;
        const TSignal* definition = nullptr;
        if (TryReadAttr(node, "SignalID", text) && IndicatorLibrary())
            definition = IndicatorLibrary()->FindByID(text);
        // Without a library, a SignalID or a matching definition the instance cannot be built;
        // nothing has been changed yet.
        if (!definition)
            return false;
        SetDefinition(definition);
        // SetDefinition first takes the copy and its compiled points, then AssignFrom resets this
        // instance to the library values; every saved value read below overrides them, so this
        // order must stay.
        AssignFrom(*definition);
        Levels.LoadFromXML(node);
        if (TryReadAttr(node, "indicatorVarName", text))
            ParentVarName = text;
        if (TryReadAttr(node, "TimeID", text))
            SetTimeID(text);
        if (TryReadAttr(node, "sInstanceUniqueID", text))
            InstanceUniqueID = text;
        if (const pugi::xml_node rect = PartOf(node, "TRect")) {
            ReadInt(rect, "Left", Left);
            ReadInt(rect, "Top", Top);
            ReadInt(rect, "Right", Right);
            ReadInt(rect, "Bottom", Bottom);
            if (TryReadAttr(rect, "realValue", text))
                RealValue = StrToFloatAnySep(text);
            ReadInt(rect, "intShift", IntShift);
            ReadFlag(rect, "defPos", DefPos);
        }
        if (const pugi::xml_node looks = PartOf(node, "GrParams")) {
            ReadFlag(looks, "myDifferent", MyDifferent);
            const pugi::xml_node colors = looks.child("colors");
            const pugi::xml_node styles = looks.child("styles");
            const pugi::xml_node widths = looks.child("widths");
            // Only the outputs the definition has now are read; entries past that count are
            // ignored, and a missing or unparsable entry keeps the library look.
            for (int n = 0; n < GetOutputCount(); ++n) {
                const std::string index = std::to_string(n);
                int32_t value = 0;
                uint32_t color = 0;
                if (LookValue(colors, "color" + index, text) && TryParseInt(text, color))
                    SetOutputColor(n, color);
                if (LookValue(styles, "style" + index, text) && TryParseInt(text, value))
                    SetOutputStyle(n, value);
                if (LookValue(widths, "width" + index, text) && TryParseInt(text, value))
                    SetOutputWidth(n, value);
            }
        }
        if (node.child("SignalProperty"))
            Parameters.LoadFromXMLNode(node.child("SignalProperty"), false);
        Loaded = true;
        // An instance without FrameUniqueID is rejected even though its other values have already
        // been read and Loaded is set.
        if (!TryReadAttr(node, "FrameUniqueID", text))
            return false;
        FrameUniqueID = StrToFloatAnySep(text);
        // A compile error is shown as a notice, or logged when there is no notice service. The
        // instance is rejected and its children are not loaded.
        try {
            CompileScript();
        } catch (const std::exception& e) {
            const std::string shown = StudiesCompilationErrorText(e.what());
            if (IInformationNotices* notices = Seam<IInformationNotices>())
                notices->AddNotice(shown);
            else
                WriteLog(shown, LogName::Script, LogLevel::Always, ServerNow());
            return false;
        }
        // Children are loaded only after this instance has compiled, since their scripts read its
        // output.
        if (const pugi::xml_node childs = node.child("Childs"); childs && childs.attribute("exist"))
            LoadChildren(childs);
        return true;
    } catch (const std::exception& e) {
        WriteLog("TSignalHolder.LoadFromXML  " + std::string(e.what()), LogName::Script, LogLevel::Always,
                 ServerNow());
        return false;
    }
}

void TSignalHolder::LoadChildren(const pugi::xml_node& node) {
    for (const pugi::xml_node& element : node.children()) {
        // A child shares its parent's data source and container list.
        auto child = std::make_unique<TSignalHolder>(dataSource_);
        child->Container = Container;
        // The parent link is set only while the child loads, so that its compilation can reach
        // this instance's output. It is cleared before the rejection check, so a dropped child
        // keeps no link here.
        child->parent_ = this;
        const bool loaded = child->LoadFromXML(element);
        child->parent_ = nullptr;
        if (!loaded)
            continue;
        child->UpdateHintTexts();
        // The raw pointer is kept because the unique_ptr is empty after the move; the child starts
        // only once it is attached.
        TSignalHolder* raw = child.get();
        AddChild(std::move(child));
        raw->Start();
    }
}

} // namespace korvane
