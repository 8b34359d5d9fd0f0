#include "market/Setting.h"

#include "core/NumberText.h"
#include "core/XMLUtils.h"

namespace korvane {

bool SettingTextToInt(const std::string& text, int& out) {
    int32_t v = 0;
    const bool ok = VariantToInt(text, v);
    out = v;
    return ok;
}

void TSetting::LoadFromXML(const pugi::xml_node& node) {
    if (std::string(node.name()) != "setting")
        return;
    Name = node.attribute("name").value();
    Type = node.attribute("type").value();
    SystemId = node.attribute("system_id").value();
    Value = node.attribute("value").value();
    PreviousValue = Value;
}

int TSetting::AsInteger() const {
    int v = 0;
    SettingTextToInt(Value.empty() ? "0" : Value, v);
    return v;
}

double TSetting::AsFloat(double def) const {
    if (Value.empty())
        return def;
    try {
        return StrToFloatAnySep(Value);
    } catch (const std::exception&) {
        return def;
    }
}

int TSetting::AsIntDef(int def) const {
    int v = 0;
    return !Value.empty() && SettingTextToInt(Value, v) ? v : def;
}

int TSetting::PreviousAsIntDef(int def) const {
    int v = 0;
    return !Value.empty() && SettingTextToInt(PreviousValue, v) ? v : def;
}

} // namespace korvane
