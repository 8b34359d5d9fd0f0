#include "script/SignalProperty.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "core/ServerClock.h"
#include "core/XMLUtils.h"
#include "platform/TextCase.h"
#include "script/DefinitionXML.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <random>
#include <typeinfo>

namespace korvane {

namespace {

std::string NewParameterName() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    return "no_name_" + std::to_string(std::uniform_int_distribution<int>(0, 65534)(generator));
}

int32_t VariantToInt32(const TPropertyVariant& v) {
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    double x = 0;
    if (const auto* d = std::get_if<double>(&v))
        x = *d;
    else if (!TryParseFloat(std::get<std::string>(v), x))
        throw std::invalid_argument("Could not convert variant to integer");
    if (!std::isfinite(x) || x < -2147483648.5 || x > 2147483647.5)
        throw std::invalid_argument("Could not convert variant to integer");
    return static_cast<int32_t>(RoundHalfEven(x));
}

double VariantToDouble(const TPropertyVariant& v) {
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    double x = 0;
    if (!TryParseFloat(std::get<std::string>(v), x))
        throw std::invalid_argument("Could not convert variant to double");
    return x;
}

std::string BoundsMessage(const std::string& value, const std::string& min, const std::string& max) {
    return "Value of integer bounds property " + value + " out of range " + min + ".." + max;
}

} // namespace

TSignalProperty::TSignalProperty() : Name(NewParameterName()), DisplayName(Name) {}

void TSignalProperty::Assign(const TSignalProperty& other) {
    Name = other.Name;
    DisplayName = other.DisplayName;
    ReadOnly = other.ReadOnly;
    ApplyDefaultIndex = other.ApplyDefaultIndex;
}

std::unique_ptr<TSignalProperty> TSignalProperty::Clone() const {
    auto copy = NewOfSameKind();
    copy->Assign(*this);
    return copy;
}

void TSignalProperty::LoadFromXML(const pugi::xml_node& element) {
    Name = RequiredAttr(element, "Name");
    DisplayName = RequiredAttr(element, "DisplayName");
    std::string text;
    if (OptionalAttr(element, "readOnlyProperty", text))
        ReadOnly = BoolFromText(text);
    if (OptionalAttr(element, "FapplyIDdefault", text))
        ApplyDefaultIndex = BoolFromText(text);
    ReadValue(element);
}

void TSignalProperty::SaveToXML(pugi::xml_node& parent) const {
    pugi::xml_node element = parent.append_child("SignalProperty");
    SetAttr(element, "Name", Name);
    SetAttr(element, "DisplayName", DisplayName);
    SetAttr(element, "SignalType", ClassName());
    SetAttr(element, "readOnlyProperty", BoolText(ReadOnly));
    SetAttr(element, "FapplyIDdefault", BoolText(ApplyDefaultIndex));
    WriteValue(element);
}

// Integer kinds.

void TIntegerSP::SetAsFloat(double x) {
    Value = VariantToInt32(x);
}
void TIntegerSP::SetAsVariant(const TPropertyVariant& v) {
    Value = VariantToInt32(v);
}
std::string TIntegerSP::GetAsString() const {
    return std::to_string(Value);
}

void TIntegerSP::SetAsString(const std::string& text) {
    TryParseInt(text, Value);
}

void TIntegerSP::Assign(const TSignalProperty& other) {
    TSignalProperty::Assign(other);
    if (dynamic_cast<const TIntegerSP*>(&other))
        SetAsVariant(other.GetAsVariant());
}

bool TIntegerSP::SameValue(const TSignalProperty& other) const {
    const auto* o = dynamic_cast<const TIntegerSP*>(&other);
    return o && o->Value == Value;
}

void TIntegerSP::WriteValue(pugi::xml_node& element) const {
    SetAttr(element, "intvalue", std::to_string(Value));
}
void TIntegerSP::ReadValue(const pugi::xml_node& element) {
    Value = RequiredIntAttr(element, "intvalue");
}

TBoundIntegerSP::TBoundIntegerSP(int32_t value, int32_t min, int32_t max) : MinValue(min), MaxValue(max) {
    if (!InBounds(value))
        throw EBoundsPropertyException(
            BoundsMessage(std::to_string(value), std::to_string(min), std::to_string(max)));
    Value = value;
}

void TBoundIntegerSP::Assign(const TSignalProperty& other) {
    TIntegerSP::Assign(other);
    if (const auto* o = dynamic_cast<const TBoundIntegerSP*>(&other)) {
        MinValue = o->MinValue;
        MaxValue = o->MaxValue;
        KindTag = o->KindTag;
    }
}

void TBoundIntegerSP::WriteValue(pugi::xml_node& element) const {
    TIntegerSP::WriteValue(element);
    SetAttr(element, "minV", std::to_string(MinValue));
    SetAttr(element, "maxV", std::to_string(MaxValue));
    SetAttr(element, "prefics", KindTag);
}

void TBoundIntegerSP::ReadValue(const pugi::xml_node& element) {
    TIntegerSP::ReadValue(element);
    MinValue = RequiredIntAttr(element, "minV");
    MaxValue = RequiredIntAttr(element, "maxV");
    OptionalAttr(element, "prefics", KindTag);
}

std::unique_ptr<TIntegerInListSP> TIntegerInListSP::CreateWithItems(const std::string& listKind,
                                                                    const std::vector<std::string>& items) {
    auto p = std::make_unique<TIntegerInListSP>();
    p->ListKind = listKind;
    p->Items = items;
    if (items.size() >= 2)
        p->Value = 0;
    return p;
}

std::string TIntegerInListSP::GetAsString() const {
    return Value >= 0 && Value < static_cast<int32_t>(Items.size()) ? Items[static_cast<size_t>(Value)]
                                                                    : std::string();
}

void TIntegerInListSP::SetAsString(const std::string& text) {
    Value = -1;
    for (size_t i = 0; i < Items.size(); ++i)
        if (SameText(Items[i], text)) {
            Value = static_cast<int32_t>(i);
            return;
        }
}

std::string TIntegerInListSP::GetDisplayText() const {
    const std::string text = GetAsString();
    if (text.empty())
        return text;
    if (Value < static_cast<int32_t>(ShortItems.size()))
        return ShortItems[static_cast<size_t>(Value)];
    const char first = text.front();
    return std::string(1, first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first);
}

void TIntegerInListSP::Assign(const TSignalProperty& other) {
    TIntegerSP::Assign(other);
    if (const auto* o = dynamic_cast<const TIntegerInListSP*>(&other)) {
        Items = o->Items;
        ListKind = o->ListKind;
        DefaultIndex = o->DefaultIndex;
        ShortItems = o->ShortItems;
    }
}

void TIntegerInListSP::ApplyDefault() {
    if (ApplyDefaultIndex)
        Value = DefaultIndex;
}

void TIntegerInListSP::WriteValue(pugi::xml_node& element) const {
    TIntegerSP::WriteValue(element);
    SetAttr(element, "prefics", ListKind);
    SetAttr(element, "defIDvalue", std::to_string(DefaultIndex));
    pugi::xml_node list = element.append_child("list");
    for (size_t i = 0; i < Items.size(); ++i) {
        pugi::xml_node item = list.append_child(("item" + std::to_string(i)).c_str());
        SetAttr(item, "value", Items[i]);
    }
}

void TIntegerInListSP::ReadValue(const pugi::xml_node& element) {
    TIntegerSP::ReadValue(element);
    OptionalAttr(element, "prefics", ListKind);
    DefaultIndex = Value;
    std::string text;
    if (OptionalAttr(element, "defIDvalue", text) && !VariantToInt(text, DefaultIndex))
        throw EXMLError("Attribute read error.");
    const bool price = ListKind == "price";
    if (price || ListKind == "maKind") {
        // The built-in lists always win over what a file holds; a stale index falls back to 0.
        const int32_t v = Value;
        Items = price ? PriceSourceItems() : MAKindItems();
        ShortItems = price ? PriceSourceShortItems() : MAKindShortItems();
        Value = v <= static_cast<int32_t>(Items.size()) - 1 ? v : 0;
        return;
    }
    for (pugi::xml_node item : element.child("list").children())
        Items.push_back(item.attribute("value").value());
}

// Float kinds.

void TDoubleSP::SetAsVariant(const TPropertyVariant& v) {
    Value = VariantToDouble(v);
}
std::string TDoubleSP::GetAsString() const {
    return FloatToStr(Value);
}

void TDoubleSP::SetAsString(const std::string& text) {
    TryParseFloat(text, Value);
}

void TDoubleSP::Assign(const TSignalProperty& other) {
    TSignalProperty::Assign(other);
    if (const auto* o = dynamic_cast<const TDoubleSP*>(&other))
        Value = o->Value;
}

bool TDoubleSP::SameValue(const TSignalProperty& other) const {
    const auto* o = dynamic_cast<const TDoubleSP*>(&other);
    return o && std::fabs(o->Value - Value) <= ArgEpsilon;
}

void TDoubleSP::WriteValue(pugi::xml_node& element) const {
    SetAttr(element, "DoubleValue", FloatToStr(Value));
}
void TDoubleSP::ReadValue(const pugi::xml_node& element) {
    Value = RequiredFloatAttr(element, "DoubleValue");
}

TboundDoubleSP::TboundDoubleSP(double value, double min, double max) {
    MinValue = min;
    MaxValue = max;
    if (!InBounds(value))
        throw EBoundsPropertyException(BoundsMessage(FloatToStr(value), FloatToStr(min), FloatToStr(max)));
    Value = value;
}

void TboundDoubleSP::Assign(const TSignalProperty& other) {
    TDoubleSP::Assign(other);
    if (const auto* o = dynamic_cast<const TboundDoubleSP*>(&other)) {
        MinValue = o->MinValue;
        MaxValue = o->MaxValue;
    }
}

void TboundDoubleSP::WriteValue(pugi::xml_node& element) const {
    TDoubleSP::WriteValue(element);
    SetAttr(element, "minV", FloatToStr(MinValue));
    SetAttr(element, "maxV", FloatToStr(MaxValue));
}

void TboundDoubleSP::ReadValue(const pugi::xml_node& element) {
    TDoubleSP::ReadValue(element);
    MinValue = RequiredFloatAttr(element, "minV");
    MaxValue = RequiredFloatAttr(element, "maxV");
}

// Built-in lists and the type factory.

const std::vector<std::string>& PriceSourceItems() {
    static const std::vector<std::string> items = {"close",        "open",          "low",       "high",
                                                   "Median Price", "Typical Price", "Indicator", "Volume",
                                                   "haOpen",       "haClose",       "haHigh",    "haLow"};
    return items;
}

const std::vector<std::string>& PriceSourceShortItems() {
    static const std::vector<std::string> items = {"C", "O", "L",   "H",   "M",   "T",
                                                   "I", "V", "haO", "haC", "haH", "haL"};
    return items;
}

const std::vector<std::string>& MAKindItems() {
    static const std::vector<std::string> items = {"Simple",        "Weighted",   "Exponential",
                                                   "Sine weighted", "Triangular", "End point"};
    return items;
}

const std::vector<std::string>& MAKindShortItems() {
    static const std::vector<std::string> items = {"S", "W", "E", "SW", "TRI", "EP"};
    return items;
}

const std::vector<TpropertyTypeDiscriptor>& PropertyTypeDescriptors() {
    static const std::vector<TpropertyTypeDiscriptor> list = {
        {0, "integer", "TIntegerSP"},
        {1, "integer (with bounds)", "TBoundIntegerSP"},
        {2, "float", "TDoubleSP"},
        {3, "float (with bounds)", "TBoundDoubleSP"},
        {4, "price", "priceTIntegerInListSP"},
        {5, "MA type", "MAkindTIntegerInListSP"},
        {6, "Enumeration", "enumerationTIntegerInListSP"},
        {7, "Bars Forward", "BarsForwardTBoundIntegerSP"},
    };
    return list;
}

std::unique_ptr<TSignalProperty> CreateParameterForType(const TpropertyTypeDiscriptor& descriptor) {
    const std::string key = FoldCase(descriptor.TypeKey);
    if (key == FoldCase("TIntegerSP"))
        return std::make_unique<TIntegerSP>();
    if (key == FoldCase("TBoundIntegerSP"))
        return std::make_unique<TBoundIntegerSP>();
    if (key == FoldCase("TDoubleSP"))
        return std::make_unique<TDoubleSP>();
    if (key == FoldCase("TBoundDoubleSP"))
        return std::make_unique<TboundDoubleSP>();
    if (key == FoldCase("priceTIntegerInListSP"))
        return TIntegerInListSP::CreateWithItems("price", PriceSourceItems());
    if (key == FoldCase("MAkindTIntegerInListSP"))
        return TIntegerInListSP::CreateWithItems("maKind", MAKindItems());
    if (key == FoldCase("enumerationTIntegerInListSP"))
        return TIntegerInListSP::CreateWithItems("enumeration", {});
    if (key == FoldCase("BarsForwardTBoundIntegerSP")) {
        auto p = std::make_unique<TBoundIntegerSP>();
        p->KindTag = "BarsForward";
        return p;
    }
    return nullptr;
}

// The list.

TSignalProperty* TSignalPropertyList::FindByName(const std::string& name) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->Name == name)
            return it->get();
    return nullptr;
}

void TSignalPropertyList::AssignFrom(const TSignalPropertyList& other) {
    if (&other == this)
        return;
    Clear();
    for (const auto& p : other.items_)
        Add(p->Clone());
}

namespace {
bool SameKind(const TSignalProperty& a, const TSignalProperty& b) {
    return typeid(a) == typeid(b);
}
} // namespace

void TSignalPropertyList::AssignValuesFrom(const TSignalPropertyList& other) {
    for (const auto& p : other.items_)
        for (const auto& mine : items_)
            if (mine->Name == p->Name && SameKind(*mine, *p))
                mine->Assign(*p);
}

bool TSignalPropertyList::SameValues(const TSignalPropertyList& other) const {
    for (const auto& p : other.items_) {
        bool found = false;
        for (const auto& mine : items_)
            if (mine->Name == p->Name && SameKind(*mine, *p) && mine->SameValue(*p)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

void TSignalPropertyList::ApplyDefaults() {
    for (const auto& p : items_)
        p->ApplyDefault();
}

void TSignalPropertyList::LoadFromXMLNode(const pugi::xml_node& element, bool append) {
    for (pugi::xml_node child : element.child("LocalPropertyList").children("SignalProperty")) {
        const std::string type = child.attribute("SignalType").value();
        std::unique_ptr<TSignalProperty> p;
        if (type == "TBoundIntegerSP")
            p = std::make_unique<TBoundIntegerSP>();
        else if (type == "TIntegerInListSP")
            p = std::make_unique<TIntegerInListSP>();
        else if (type == "TIntegerSP")
            p = std::make_unique<TIntegerSP>();
        else if (type == "TDoubleSP")
            p = std::make_unique<TDoubleSP>();
        else if (type == "TboundDoubleSP")
            p = std::make_unique<TboundDoubleSP>();
        if (!p) {
            WriteLog("TSignalPropertyList.LoadFromXMLNode - unknown SignalType", LogName::Script,
                     LogLevel::Always, ServerNow());
            continue;
        }
        p->LoadFromXML(child);
        if (append) {
            Add(std::move(p));
        } else if (TSignalProperty* mine = FindByName(p->Name); mine && SameKind(*mine, *p)) {
            mine->Assign(*p);
        }
    }
}

void TSignalPropertyList::SaveToXMLNode(pugi::xml_node& parent) const {
    pugi::xml_node list = parent.append_child("SignalProperty").append_child("LocalPropertyList");
    for (const auto& p : items_)
        p->SaveToXML(list);
}

} // namespace korvane
