#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// One output of a definition: the script variable whose series is drawn, with its caption and
// line look. Outputs are matched between lists by VarName. Main thread.
class TsignalPointDescriptor {
public:
    virtual ~TsignalPointDescriptor() = default;

    // Copies everything but LastValueText.
    virtual void Assign(const TsignalPointDescriptor& other);
    // Copies the look and caption, not VarName.
    virtual void AssignAppearance(const TsignalPointDescriptor& other);
    // Trading-system outputs copy their trading settings and output description here.
    virtual void AssignTradingSettings(const TsignalPointDescriptor&) {}
    virtual void AssignTradingOutput(const TsignalPointDescriptor&) {}
    // Appends an "OUTpoint" element to the parent.
    virtual void SaveToXML(pugi::xml_node& parent) const;
    // False when a required attribute is missing or bad; the fields read before stay set.
    virtual bool LoadFromXML(const pugi::xml_node& element);

    std::string PointText; // handed to the compiled output point; never stored
    std::string DisplayName;
    std::string VarName;
    std::string LastValueText; // written by the chart instance; never stored or copied
    uint32_t Color = 0;
    int32_t Style = 0;
    int32_t Width = 0;
    bool HideInInspect = false;
};

// The outputs of a definition in drawing order; owns them.
class TsignalPointDescriptorList {
public:
    virtual ~TsignalPointDescriptorList() = default;

    virtual void AssignFrom(const TsignalPointDescriptorList& other);
    // Appends the outputs of definition/"OUTpointList" (an incomplete one too); false when one
    // could not be read whole or reading failed (the outputs appended before stay).
    virtual bool LoadFromXML(const pugi::xml_node& definition);
    void SaveToXML(pugi::xml_node& definition) const;

    TsignalPointDescriptor& AddOutput(const std::string& pointText);
    void Add(std::unique_ptr<TsignalPointDescriptor> descriptor) { items_.push_back(std::move(descriptor)); }
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises std::out_of_range for an index outside the list.
    TsignalPointDescriptor& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }
    // Index operations raise std::out_of_range outside the list.
    void Delete(int index) { items_.erase(items_.begin() + CheckedIndex(index)); }
    void Exchange(int a, int b) { std::swap(items_[CheckedIndex(a)], items_[CheckedIndex(b)]); }
    // Exact name (case counts); null when none.
    TsignalPointDescriptor* FindByVarName(const std::string& name) const;

    // Matching by VarName ignoring case; a failure on one output does not stop the others.
    void ApplyAppearanceFrom(const TsignalPointDescriptorList& other);
    void ApplyAppearanceFromTS(const TsignalPointDescriptorList& other);
    void ApplyAppearanceFromTS2(const TsignalPointDescriptorList& other);
    // Appends the VarNames of the other's outputs that have no output here.
    void CollectMissingNames(const TsignalPointDescriptorList& other, std::vector<std::string>& names) const;
    // The VarNames and the names are the same sets, ignoring case.
    bool SameVarNames(const std::vector<std::string>& names) const;

protected:
    virtual std::unique_ptr<TsignalPointDescriptor> NewDescriptor() const {
        return std::make_unique<TsignalPointDescriptor>();
    }

private:
    size_t CheckedIndex(int index) const { return &items_.at(static_cast<size_t>(index)) - items_.data(); }
    template <class Copy> void ApplyByVarName(const TsignalPointDescriptorList& other, Copy copy);

    std::vector<std::unique_ptr<TsignalPointDescriptor>> items_;
};

// The PointText of the output at the index; empty outside the list.
std::string GetPointDescriptorName(const TsignalPointDescriptorList& list, int index);

// A horizontal level drawn across the definition's pane.
struct ThorizontalLevel {
    double Value = 0.0;
    uint32_t Color = 0x0000FF; // red
    int32_t PenStyle = 0;
    int32_t PenWidth = 0;

    void Assign(const ThorizontalLevel& other) { *this = other; }
    // All four attributes are required; a missing or bad one raises.
    void LoadFromXML(const pugi::xml_node& element);
    void SaveToXML(pugi::xml_node& parent) const;
};

// "+70.0000" / "-0.5000": sign, then the absolute value with four decimals.
std::string HorizontalLevelCaption(const ThorizontalLevel& level);

// The levels of a definition; owns them.
class THRlist {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    ThorizontalLevel& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }
    // Appends; the list owns its levels, so one object is never listed twice.
    ThorizontalLevel& Add(std::unique_ptr<ThorizontalLevel> level);
    // Takes the level out, closing the gap. Raises std::out_of_range outside the list.
    std::unique_ptr<ThorizontalLevel> Take(int index);
    // Raises std::out_of_range outside the list.
    void Exchange(int a, int b);
    void AssignFrom(const THRlist& other);
    // Writes definition/"levels" (with "exist", also when empty).
    void SaveToXML(pugi::xml_node& definition) const;
    // Clears, then reads definition/"levels" when it has "exist"; a bad level raises.
    void LoadFromXML(const pugi::xml_node& definition);

private:
    std::vector<std::unique_ptr<ThorizontalLevel>> items_;
};

} // namespace korvane
