#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace korvane {

// A value handed through the variant operations of a parameter.
using TPropertyVariant = std::variant<int32_t, double, std::string>;

// A bounded parameter created with a value outside its bounds.
class EBoundsPropertyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value operation that the parameter's kind does not offer (the integer access of a float).
class EAbstractError : public std::logic_error {
public:
    EAbstractError() : std::logic_error("Abstract Error") {}
};

// One typed input parameter of a definition: a named constant that its script reads. Five
// kinds derive from it. Parameters are owned by their list and used on the main thread.
class TSignalProperty {
public:
    TSignalProperty();
    virtual ~TSignalProperty() = default;

    // The stored class name ("TIntegerSP", "TboundDoubleSP", ...).
    virtual const char* ClassName() const = 0;

    virtual int32_t GetAsInteger() const { throw EAbstractError(); }
    virtual void SetAsInteger(int32_t) { throw EAbstractError(); }
    virtual double GetAsFloat() const = 0;
    virtual void SetAsFloat(double x) = 0;
    virtual TPropertyVariant GetAsVariant() const = 0;
    // Raises std::invalid_argument when the value does not convert.
    virtual void SetAsVariant(const TPropertyVariant& v) = 0;
    virtual std::string GetAsString() const = 0;
    // Bad text is ignored: the value stays.
    virtual void SetAsString(const std::string& text) = 0;
    virtual std::string GetDisplayText() const { return GetAsString(); }
    // The type text matched (ignoring case) against the type descriptors' keys.
    virtual std::string GetTypeName() const { return ClassName(); }
    virtual void Assign(const TSignalProperty& other);
    std::unique_ptr<TSignalProperty> Clone() const;
    // Required attributes raise when missing; what was read before stays.
    virtual void LoadFromXML(const pugi::xml_node& element);
    virtual void SaveToXML(pugi::xml_node& parent) const;
    virtual void ApplyDefault() {}
    virtual bool SameValue(const TSignalProperty& other) const = 0;

    std::string Name;
    std::string DisplayName;
    bool ReadOnly = false;
    bool ApplyDefaultIndex = false;

protected:
    virtual std::unique_ptr<TSignalProperty> NewOfSameKind() const = 0;
    virtual void WriteValue(pugi::xml_node& element) const = 0;
    virtual void ReadValue(const pugi::xml_node& element) = 0;
};

class TIntegerSP : public TSignalProperty {
public:
    const char* ClassName() const override { return "TIntegerSP"; }
    int32_t GetAsInteger() const override { return Value; }
    void SetAsInteger(int32_t v) override { Value = v; }
    double GetAsFloat() const override { return Value; }
    // Rounds halves to the even neighbour.
    void SetAsFloat(double x) override;
    TPropertyVariant GetAsVariant() const override { return Value; }
    void SetAsVariant(const TPropertyVariant& v) override;
    std::string GetAsString() const override;
    void SetAsString(const std::string& text) override;
    void Assign(const TSignalProperty& other) override;
    bool SameValue(const TSignalProperty& other) const override;

    int32_t Value = 0;

protected:
    std::unique_ptr<TSignalProperty> NewOfSameKind() const override { return std::make_unique<TIntegerSP>(); }
    void WriteValue(pugi::xml_node& element) const override;
    void ReadValue(const pugi::xml_node& element) override;
};

class TBoundIntegerSP : public TIntegerSP {
public:
    TBoundIntegerSP() = default;
    // Raises EBoundsPropertyException when the value is outside min..max.
    TBoundIntegerSP(int32_t value, int32_t min, int32_t max);

    const char* ClassName() const override { return "TBoundIntegerSP"; }
    std::string GetTypeName() const override { return KindTag + ClassName(); }
    void Assign(const TSignalProperty& other) override;
    bool InBounds(int32_t v) const { return MinValue <= v && v <= MaxValue; }

    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    std::string KindTag; // "BarsForward" for a number of bars forward

protected:
    std::unique_ptr<TSignalProperty> NewOfSameKind() const override {
        return std::make_unique<TBoundIntegerSP>();
    }
    void WriteValue(pugi::xml_node& element) const override;
    void ReadValue(const pugi::xml_node& element) override;
};

// An index into a list of texts (-1 = nothing chosen).
class TIntegerInListSP : public TIntegerSP {
public:
    TIntegerInListSP() { Value = -1; }
    // Value 0 when at least two items are given, else -1.
    static std::unique_ptr<TIntegerInListSP> CreateWithItems(const std::string& listKind,
                                                             const std::vector<std::string>& items);

    const char* ClassName() const override { return "TIntegerInListSP"; }
    std::string GetTypeName() const override { return ListKind + ClassName(); }
    // The chosen item; empty when the index is outside the items.
    std::string GetAsString() const override;
    // The position of the text among the items (ignoring case), -1 when absent.
    void SetAsString(const std::string& text) override;
    // The short item, else the first character of the item in upper case.
    std::string GetDisplayText() const override;
    void Assign(const TSignalProperty& other) override;
    void ApplyDefault() override;

    std::vector<std::string> Items;
    std::vector<std::string> ShortItems;
    std::string ListKind; // "price", "maKind" or "enumeration"
    int32_t DefaultIndex = 0;

protected:
    std::unique_ptr<TSignalProperty> NewOfSameKind() const override {
        return std::make_unique<TIntegerInListSP>();
    }
    void WriteValue(pugi::xml_node& element) const override;
    void ReadValue(const pugi::xml_node& element) override;
};

class TDoubleSP : public TSignalProperty {
public:
    const char* ClassName() const override { return "TDoubleSP"; }
    double GetAsFloat() const override { return Value; }
    void SetAsFloat(double x) override { Value = x; }
    TPropertyVariant GetAsVariant() const override { return Value; }
    void SetAsVariant(const TPropertyVariant& v) override;
    // The general float text with the system decimal mark.
    std::string GetAsString() const override;
    void SetAsString(const std::string& text) override;
    void Assign(const TSignalProperty& other) override;
    // Equal within 10 * 2^-64.
    bool SameValue(const TSignalProperty& other) const override;

    double Value = 0.0;

protected:
    std::unique_ptr<TSignalProperty> NewOfSameKind() const override { return std::make_unique<TDoubleSP>(); }
    void WriteValue(pugi::xml_node& element) const override;
    void ReadValue(const pugi::xml_node& element) override;
};

class TboundDoubleSP : public TDoubleSP {
public:
    TboundDoubleSP() = default;
    TboundDoubleSP(double value, double min, double max);

    const char* ClassName() const override { return "TboundDoubleSP"; }
    void Assign(const TSignalProperty& other) override;
    bool InBounds(double v) const { return MinValue <= v && v <= MaxValue; }

    double MinValue = 0.0;
    double MaxValue = 0.0;

protected:
    std::unique_ptr<TSignalProperty> NewOfSameKind() const override {
        return std::make_unique<TboundDoubleSP>();
    }
    void WriteValue(pugi::xml_node& element) const override;
    void ReadValue(const pugi::xml_node& element) override;
};

// The built-in lists: the index of a price source is its price code, the index of a moving-
// average kind its method code.
const std::vector<std::string>& PriceSourceItems();
const std::vector<std::string>& PriceSourceShortItems();
const std::vector<std::string>& MAKindItems();
const std::vector<std::string>& MAKindShortItems();

// One parameter type offered by the script editor.
struct TpropertyTypeDiscriptor {
    int32_t Index;
    std::string DisplayName;
    std::string TypeKey;
};
// The eight types, in the editor's order.
const std::vector<TpropertyTypeDiscriptor>& PropertyTypeDescriptors();
// A new parameter for the type key (ignoring case); null for an unknown key.
std::unique_ptr<TSignalProperty> CreateParameterForType(const TpropertyTypeDiscriptor& descriptor);

// The ordered, owning list of a definition's parameters.
class TSignalPropertyList {
public:
    void Add(std::unique_ptr<TSignalProperty> parameter) { items_.push_back(std::move(parameter)); }
    int Count() const { return static_cast<int>(items_.size()); }
    TSignalProperty* GetItem(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    // The last parameter with exactly that name (case counts); null when none.
    TSignalProperty* FindByName(const std::string& name) const;
    void Clear() { items_.clear(); }
    // Index operations raise std::out_of_range outside the list; a removed or replaced
    // parameter is freed.
    void Delete(int index) { items_.erase(items_.begin() + CheckedIndex(index)); }
    void Exchange(int a, int b) { std::swap(items_[CheckedIndex(a)], items_[CheckedIndex(b)]); }
    void Replace(int index, std::unique_ptr<TSignalProperty> parameter) {
        items_[CheckedIndex(index)] = std::move(parameter);
    }
    void AssignFrom(const TSignalPropertyList& other);
    // Parameters of the same name and exact kind take the other's settings.
    void AssignValuesFrom(const TSignalPropertyList& other);
    bool SameValues(const TSignalPropertyList& other) const;
    void ApplyDefaults();
    // Reads element/"LocalPropertyList"; unknown types are logged and skipped. Without append,
    // parameters of the same name and exact kind take the read values.
    void LoadFromXMLNode(const pugi::xml_node& element, bool append);
    void SaveToXMLNode(pugi::xml_node& parent) const;

private:
    size_t CheckedIndex(int index) const { return &items_.at(static_cast<size_t>(index)) - items_.data(); }
    std::vector<std::unique_ptr<TSignalProperty>> items_;
};

} // namespace korvane
