#pragma once
#include "script/SignalOutputs.h"
#include "script/SignalProperty.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

class TSignalList;

// What every holder of an indicator or trading-system definition offers: outputs, identity,
// names, folders, copying and the XML form. Implemented by TSignal.
class TsignalPropertyPovider {
public:
    virtual ~TsignalPropertyPovider() = default;

    virtual int GetOutputCount() const = 0;
    virtual void SetOutputCount(int) = 0;
    // Index operations raise std::out_of_range outside 0..count-1.
    virtual TsignalPointDescriptor& GetOutput(int index) const = 0;
    virtual uint32_t GetOutputColor(int index) const { return GetOutput(index).Color; }
    virtual int32_t GetOutputStyle(int index) const { return GetOutput(index).Style; }
    virtual int32_t GetOutputWidth(int index) const { return GetOutput(index).Width; }
    virtual std::string GetOutputDisplayName(int index) const { return GetOutput(index).DisplayName; }
    virtual std::string GetOutputVarName(int index) const { return GetOutput(index).VarName; }
    virtual void SetOutputColor(int index, uint32_t v) { GetOutput(index).Color = v; }
    virtual void SetOutputStyle(int index, int32_t v) { GetOutput(index).Style = v; }
    virtual void SetOutputWidth(int index, int32_t v) { GetOutput(index).Width = v; }
    virtual void SetOutputDisplayName(int index, const std::string& v) { GetOutput(index).DisplayName = v; }
    virtual void SetOutputVarName(int index, const std::string& v) { GetOutput(index).VarName = v; }
    virtual std::string GetID() const { return ID; }
    virtual void SetID(const std::string& id) { ID = id; }
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void Refresh() {}
    virtual void AssignFrom(const TsignalPropertyPovider& other) = 0;
    // False when the definition could not be read whole; what was read stays. Never raises.
    virtual bool LoadFromXML(const pugi::xml_node& root) = 0;
    virtual void SaveToXML(pugi::xml_node& root) const = 0;
    virtual std::string GetLabelText() const = 0;
    // ID with every "-", "{" and "}" replaced by "_".
    virtual std::string GetIDAsIdent() const;
    virtual std::string GetUserFolder() const;
    virtual std::string GetStandardFolder() const;

    std::string ID;
};

// One indicator definition: names, notes, script, typed parameters, outputs, levels, label mask
// and library flags. Owned by its library (or by the editor or a chart instance); main thread.
// Trading-system definitions and chart instances derive from it.
class TSignal : public TsignalPropertyPovider {
public:
    TSignal();
    // A definition made by the user (Standard false), as libraries create them.
    static std::unique_ptr<TSignal> CreateUser();

    int GetOutputCount() const override { return Outputs->Count(); }
    void SetOutputCount(int) override {}
    TsignalPointDescriptor& GetOutput(int index) const override { return Outputs->GetItem(index); }
    std::string GetName() const override { return SigName; }
    void SetName(const std::string& name) override { SigName = name; }
    // Copies everything but ID, FolderKind, FileName and Folder; the other must be a TSignal.
    void AssignFrom(const TsignalPropertyPovider& other) override;
    bool LoadFromXML(const pugi::xml_node& root) override;
    void SaveToXML(pugi::xml_node& root) const override;
    // LabelMask with its "%name[:format]%" placeholders expanded.
    std::string GetLabelText() const override;
    virtual std::unique_ptr<TsignalPointDescriptorList> CreatePointDescriptorList() const {
        return std::make_unique<TsignalPointDescriptorList>();
    }
    // Chart instances compile their script here.
    virtual void Compile(void*) {}

    // CaptionText from the label (SigName when it is blank) and ParamsText from the parameters.
    void UpdateHintTexts();

    // Sets the edit password (stored in protected form only; empty removes it). Raises
    // std::invalid_argument for a password holding control characters.
    void SetEditPassword(const std::string& password);
    bool HasEditPassword() const { return !EditPassword.empty(); }
    // True when the typed password matches the protected form (always true without one).
    bool CheckEditPassword(const std::string& password) const;

    std::string SigName;
    TSignalList* OwnerList = nullptr; // the library that holds it, not owned
    std::string ShortName;            // the name other scripts call it by
    std::string Notes;                // lines separated by CR LF
    std::string LabelMask;
    std::string ScriptText; // lines separated by CR LF
    bool TickCompatible = true;
    int32_t SignalValueType = 0;   // 0 the price pane, else a kind of indicator pane
    uint8_t RealTimeEventKind = 0; // 0 each tick, 1 complete bars
    bool QuickListFlag = true;
    std::string CaptionText;
    std::string ParamsText;
    bool Standard = true;
    std::unique_ptr<TsignalPointDescriptorList> Outputs;
    THRlist Levels;
    int32_t FolderKind = 1; // 0 standard folder, 1 user folder
    std::string FileName;
    std::string Folder;
    int32_t Placement = 0; // 0 ask, 1 price pane, 2 new pane
    std::string InspectAlias;
    std::string EditPassword; // protected form, or empty
    bool Locked = true;
    TSignalPropertyList Parameters;

protected:
    // Derived kinds create their own output list: call from their constructor.
    void RecreateOutputs() { Outputs = CreatePointDescriptorList(); }
};

// The first placeholder of the label mask that names both a parameter and an output (ignoring
// case); false when none.
bool LabelMaskNameClash(const TSignal& definition, std::string& name);

// Copies the names, notes, pane kind, label, hint texts and levels of a definition to a chart
// instance and applies its output looks by VarName. A failure ends it quietly.
void ApplyDefinitionToInstance(TSignal& instance, const TSignal& definition);

} // namespace korvane
