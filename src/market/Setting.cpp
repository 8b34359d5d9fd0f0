#include "market/Setting.h"

#include "core/NumberText.h"
#include "market/RateFormat.h"

namespace korvane {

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
    TryParseInt(Value.empty() ? "0" : Value, v);
    return v;
}

double TSetting::AsFloat(double def) const {
    if (Value.empty())
        return def;
    double v = 0;
    return TryRateTextToFloat(Value, v) ? v : def;
}

int TSetting::AsIntDef(int def) const {
    int v = 0;
    return !Value.empty() && TryParseInt(Value, v) ? v : def;
}

int TSetting::PreviousAsIntDef(int def) const {
    int v = 0;
    return !Value.empty() && TryParseInt(PreviousValue, v) ? v : def;
}

} // namespace korvane
