#include "core/DetailedLog.h"
#include "core/ServerClock.h"
#include "script/DefinitionXML.h"
#include "script/EditPassword.h"
#include "script/Signal.h"

#include <exception>

namespace korvane {

namespace {

// XML readers hand line breaks over as LF; definitions keep CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace

void TSignal::SaveToXML(pugi::xml_node& root) const {
    pugi::xml_node element = root.append_child("Indicator");
    Levels.SaveToXML(element);
    SetAttr(element, "inspectAlias", InspectAlias);
    SetAttr(element, "placement", std::to_string(Placement));
    SetAttr(element, "RealTimeEventKind", std::to_string(RealTimeEventKind));
    SetAttr(element, "Standard", Standard ? "1" : "0");
    SetAttr(element, "ID", ID);
    SetAttr(element, "ShortName", ShortName);
    SetAttr(element, "TickCompatible", BoolText(TickCompatible));
    SetAttr(element, "SignalValueType", std::to_string(SignalValueType));
    SetAttr(element, "IndicatorPasswd", ProtectedForm(EditPassword));
    SetAttr(element, "IndicatorLocked", Locked ? "1" : "0");
    SetAttr(element, "QuickListFlag", QuickListFlag ? "1" : "0");
    AppendChildText(element, "SigName", SigName);
    AppendChildText(element, "Notes", Notes);
    AppendChildText(element, "LabelMask", LabelMask);
    AppendChildText(element, "ScriptText", ScriptText);
    Parameters.SaveToXMLNode(element);
    Outputs->SaveToXML(element);
}

bool TSignal::LoadFromXML(const pugi::xml_node& root) {
    try {
        const pugi::xml_node element = root.child("Indicator");
        Levels.LoadFromXML(element);
        std::string text;
        if (OptionalAttr(element, "Standard", text))
            Standard = BoolFromText(text);
        if (OptionalAttr(element, "placement", text))
            Placement = RequiredIntAttr(element, "placement");
        OptionalAttr(element, "inspectAlias", InspectAlias);
        // Definitions from files always compute on complete bars.
        RealTimeEventKind = 1;
        ID = RequiredAttr(element, "ID");
        ShortName = RequiredAttr(element, "ShortName");
        TickCompatible = BoolFromText(RequiredAttr(element, "TickCompatible"));
        SignalValueType = RequiredIntAttr(element, "SignalValueType");
        SigName = ChildText(element, "SigName");
        Notes = WithCrLf(ChildText(element, "Notes"));
        LabelMask = ChildText(element, "LabelMask");
        ScriptText = WithCrLf(ChildText(element, "ScriptText"));
        Parameters.LoadFromXMLNode(element.child("SignalProperty"), true);
        const bool outputsRead = Outputs->LoadFromXML(element);
        // A clear password from an older file is kept only as its digest.
        EditPassword = OptionalAttr(element, "IndicatorPasswd", text) ? ProtectedForm(text) : std::string();
        Locked = !OptionalAttr(element, "IndicatorLocked", text) || text == "1";
        QuickListFlag = !OptionalAttr(element, "QuickListFlag", text) || text == "1";
        return outputsRead;
    } catch (const std::exception& e) {
        WriteLog("TSignal.LoadFromXML " + ID + "  " + e.what(), LogName::Script, LogLevel::Always,
                 ServerNow());
        return false;
    }
}

} // namespace korvane
