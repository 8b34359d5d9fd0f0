#include "script/Signal.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/ServerClock.h"
#include "platform/TextCase.h"
#include "script/EditPassword.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

namespace {

// Calls visit(name, format) for every placeholder of a label mask and copies the rest to out.
template <class Visit> std::string ExpandMask(const std::string& mask, Visit visit) {
    std::string out;
    size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i == mask.size())
            break;
        if (mask[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t end = mask.find('%', i);
        if (end == std::string::npos)
            end = mask.size();
        const std::string placeholder = mask.substr(i, end - i);
        i = std::min(end + 1, mask.size());
        const size_t colon = placeholder.find(':');
        out += visit(placeholder.substr(0, colon),
                     colon == std::string::npos ? std::string() : placeholder.substr(colon + 1));
    }
    return out;
}

} // namespace

std::string TsignalPropertyPovider::GetIDAsIdent() const {
    std::string ident = ID;
    std::replace_if(
        ident.begin(), ident.end(), [](char c) { return c == '-' || c == '{' || c == '}'; }, '_');
    return ident;
}

std::string TsignalPropertyPovider::GetUserFolder() const {
    return IndicatorScriptsFolder();
}
std::string TsignalPropertyPovider::GetStandardFolder() const {
    return StdIndicatorsFolder();
}

TSignal::TSignal() : Outputs(std::make_unique<TsignalPointDescriptorList>()) {}

std::unique_ptr<TSignal> TSignal::CreateUser() {
    auto signal = std::make_unique<TSignal>();
    signal->Standard = false;
    return signal;
}

void TSignal::AssignFrom(const TsignalPropertyPovider& other) {
    const auto* o = dynamic_cast<const TSignal*>(&other);
    if (!o)
        throw std::invalid_argument("AssignFrom: the source is not a definition");
    if (o == this)
        return;
    SigName = o->SigName;
    ShortName = o->ShortName;
    Notes = o->Notes;
    SignalValueType = o->SignalValueType;
    Outputs->AssignFrom(*o->Outputs);
    Parameters.AssignFrom(o->Parameters);
    Standard = o->Standard;
    LabelMask = o->LabelMask;
    CaptionText = o->CaptionText;
    ParamsText = o->ParamsText;
    ScriptText = o->ScriptText;
    EditPassword = o->EditPassword;
    Locked = o->Locked;
    TickCompatible = o->TickCompatible;
    OwnerList = o->OwnerList;
    Placement = o->Placement;
    InspectAlias = o->InspectAlias;
    RealTimeEventKind = o->RealTimeEventKind;
    QuickListFlag = o->QuickListFlag;
    Levels.AssignFrom(o->Levels);
    SetOutputCount(o->GetOutputCount());
}

std::string TSignal::GetLabelText() const {
    return ExpandMask(LabelMask, [this](const std::string& name, const std::string& format) {
        std::string text;
        for (int i = 0; i < Parameters.Count(); ++i) {
            const TSignalProperty* p = Parameters.GetItem(i);
            if (!SameText(p->Name, name))
                continue;
            if (format.empty() || format == "ss")
                text = p->GetDisplayText();
            else if (format == "ls")
                text = p->GetAsString();
            break;
        }
        if (text.empty())
            if (const TsignalPointDescriptor* out = Outputs->FindByVarName(name))
                text = out->LastValueText;
        return text;
    });
}

void TSignal::UpdateHintTexts() {
    const std::string label = GetLabelText();
    const bool blank = label.find_first_not_of(' ') == std::string::npos;
    CaptionText = blank ? SigName : label;
    ParamsText.clear();
    for (int i = 0; i < Parameters.Count(); ++i) {
        if (i > 0)
            ParamsText += "\n\r";
        const TSignalProperty* p = Parameters.GetItem(i);
        ParamsText += " " + p->DisplayName + "=" + p->GetAsString();
    }
}

void TSignal::SetEditPassword(const std::string& password) {
    if (!IsValidTypedPassword(password))
        throw std::invalid_argument("A password may not contain control characters");
    EditPassword = password.empty() ? std::string() : ProtectPassword(password);
}

bool TSignal::CheckEditPassword(const std::string& password) const {
    return EditPassword.empty() || CheckPassword(EditPassword, password);
}

bool LabelMaskNameClash(const TSignal& definition, std::string& name) {
    bool found = false;
    ExpandMask(definition.LabelMask, [&](const std::string& placeholder, const std::string&) {
        if (found)
            return std::string();
        bool isParameter = false;
        for (int i = 0; i < definition.Parameters.Count() && !isParameter; ++i)
            isParameter = SameText(definition.Parameters.GetItem(i)->Name, placeholder);
        bool isOutput = false;
        for (int i = 0; i < definition.GetOutputCount() && !isOutput; ++i)
            isOutput = SameText(definition.GetOutputVarName(i), placeholder);
        if (isParameter && isOutput) {
            found = true;
            name = placeholder;
        }
        return std::string();
    });
    return found;
}

void ApplyDefinitionToInstance(TSignal& instance, const TSignal& definition) {
    try {
        instance.SigName = definition.SigName;
        instance.Notes = definition.Notes;
        instance.SignalValueType = definition.SignalValueType;
        instance.LabelMask = definition.LabelMask;
        instance.CaptionText = definition.CaptionText;
        instance.ParamsText = definition.ParamsText;
        instance.Levels.AssignFrom(definition.Levels);
        instance.Outputs->ApplyAppearanceFrom(*definition.Outputs);
    } catch (const std::exception& e) {
        WriteLog(std::string("ApplyDefinitionToInstance  ") + e.what(), LogName::Script, LogLevel::Always,
                 ServerNow());
    }
}

} // namespace korvane
