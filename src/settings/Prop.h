#pragma once
#include "settings/ColorConstants.h"
#include "settings/FontDesc.h"

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace korvane {

class TRegistry;
class TtreePrList;

// One program option: a typed value kept twice, the current value that the system reads
// and the edited value that option dialogs change until Apply or Cancel. Owned by exactly
// one option-tree node, which gives it its name. Main thread only.
class Tprop {
public:
    Tprop() = default;
    explicit Tprop(std::string tag) : Tag(std::move(tag)) {}
    virtual ~Tprop() = default;
    Tprop(const Tprop&) = delete;
    Tprop& operator=(const Tprop&) = delete;

    // The class name written as "propertyType" into the options file.
    virtual const char* ClassName() const { return "Tprop"; }

    virtual void Apply() {}
    virtual void Cancel() {}
    // Values of an open registry key named after the owner node; reading takes only the values
    // that exist. Registry failures escape to the caller.
    virtual void SaveToRegistry(TRegistry&) const {}
    virtual void LoadFromRegistry(TRegistry&) {}
    virtual void LoadFromXML(pugi::xml_node) {}
    virtual void SaveToXML(pugi::xml_node) const {}

    TtreePrList* Owner() const { return owner_; }
    // The owner node's name: the name of the registry value.
    std::string ValueName() const;

    std::string Tag;     // kind tag read by the group's handler (order kind, grid frame class)
    bool Visible = true; // false keeps the node and its subtree out of the options tree view

private:
    friend class TtreePrList;
    TtreePrList* owner_ = nullptr;
};

// Shared shape of the kinds holding one plain value.
template <typename T> class TValueProp : public Tprop {
public:
    explicit TValueProp(T value) : value_(value), edited_(value) {}

    const T& Value() const { return value_; }
    const T& Edited() const { return edited_; }
    // Dialogs write the edited value only; Apply makes it current.
    void SetEdited(const T& value) { edited_ = value; }
    // Programmatic change: current and edited value together, so Cancel keeps it.
    void SetValue(const T& value) {
        value_ = value;
        edited_ = value;
    }
    void Apply() override { value_ = edited_; }
    void Cancel() override { edited_ = value_; }

private:
    T value_;
    T edited_;
};

class TcolorDef : public TValueProp<TColor> {
public:
    explicit TcolorDef(TColor value) : TValueProp(value) {}
    const char* ClassName() const override { return "TcolorDef"; }
    void SaveToRegistry(TRegistry& reg) const override;
    void LoadFromRegistry(TRegistry& reg) override;
    // A value that is not a number escapes as std::invalid_argument.
    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node element) const override;
};

// Integer with bounds that only editors use; the value itself is never clamped.
class TintDef : public TValueProp<int32_t> {
public:
    TintDef(int32_t value, int32_t minimum, int32_t maximum)
        : TValueProp(value), Min(minimum), Max(maximum) {}
    const char* ClassName() const override { return "TintDef"; }
    void SaveToRegistry(TRegistry& reg) const override;
    void LoadFromRegistry(TRegistry& reg) override;
    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node element) const override;

    int32_t Min;
    int32_t Max;
};

// Pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
class TpsDef : public TintDef {
public:
    TpsDef(int32_t value, int32_t minimum, int32_t maximum) : TintDef(value, minimum, maximum) {}
    const char* ClassName() const override { return "TpsDef"; }
};

// Index of one text of a fixed list.
class TIntCaseDef : public TintDef {
public:
    TIntCaseDef(int32_t value, std::vector<std::string> items)
        : TintDef(value, 0, 0), Items(std::move(items)) {}
    const char* ClassName() const override { return "TIntCaseDef"; }

    std::vector<std::string> Items;
};

class TfloatDef : public TValueProp<double> {
public:
    explicit TfloatDef(double value) : TValueProp(value) {}
    const char* ClassName() const override { return "TfloatDef"; }
    void SaveToRegistry(TRegistry& reg) const override;
    void LoadFromRegistry(TRegistry& reg) override;
    // Accepts "." or "," as decimal mark; an absent or bad "value" leaves the value as it was.
    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node element) const override;
};

// A print margin in centimetres, with the bounds the page setup allows.
class TmarginDef : public TfloatDef {
public:
    explicit TmarginDef(double value) : TfloatDef(value) {}
    const char* ClassName() const override { return "TmarginDef"; }

    double Min = 0;
    double Max = 5;
};

class TstringDef : public TValueProp<std::string> {
public:
    explicit TstringDef(std::string value) : TValueProp(std::move(value)) {}
    const char* ClassName() const override { return "TstringDef"; }
    void SaveToRegistry(TRegistry& reg) const override;
    void LoadFromRegistry(TRegistry& reg) override;
    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node element) const override;
};

class TboolDef : public TValueProp<bool> {
public:
    explicit TboolDef(bool value) : TValueProp(value) {}
    const char* ClassName() const override { return "TboolDef"; }
    void SaveToRegistry(TRegistry& reg) const override;
    void LoadFromRegistry(TRegistry& reg) override;
    // Any non-zero number is true; a value that is not a number escapes as std::invalid_argument.
    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node element) const override;
};

// A font option. Font() is the current font; callers borrow it and the drawing tables keep
// pointers to it, so it lives as long as the option.
class TfontDef : public Tprop {
public:
    explicit TfontDef(const TFontDesc& font) : font_(font), edited_(font) {}
    const char* ClassName() const override { return "TfontDef"; }
    void SaveToRegistry(TRegistry& reg) const override;
    void LoadFromRegistry(TRegistry& reg) override;

    TFontDesc& Font() { return font_; }
    const TFontDesc& Font() const { return font_; }
    TFontDesc& EditedFont() { return edited_; }
    // Current and edited font together.
    void SetFont(const TFontDesc& font) {
        font_ = font;
        edited_ = font;
    }
    void Apply() override { font_ = edited_; }
    void Cancel() override { edited_ = font_; }
    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node element) const override;

private:
    TFontDesc font_;
    TFontDesc edited_;
};

// A list of texts without an edited copy (the recent-files lists).
class TStringListDef : public Tprop {
public:
    const char* ClassName() const override { return "TStringListDef"; }
    // Replaces the list by the attributes whose names begin with "String" (any case), in order.
    void LoadFromXML(pugi::xml_node element) override;
    // One attribute per text: String0, String1, ...
    void SaveToXML(pugi::xml_node element) const override;

    std::vector<std::string> Items;
};

} // namespace korvane
