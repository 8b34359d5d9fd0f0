#include "settings/ProgramOptions.h"

#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "core/XMLFile.h"
#include "platform/FileStamp.h"
#include "settings/OptionsWindows.h"
#include "settings/PropException.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace korvane {

namespace {

std::unique_ptr<TProgramOptions> g_options;

// The element of that name below parent, created when missing: old files lack whole groups
// and the patch must still reach its elements.
pugi::xml_node ChildCreating(pugi::xml_node parent, const char* name) {
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

bool SetPatchedValue(pugi::xml_node top, const char* group, const char* option, int value) {
    pugi::xml_node element = ChildCreating(ChildCreating(top, group), option);
    if (!element)
        return false;
    pugi::xml_attribute attr = element.attribute("value");
    if (!attr)
        attr = element.append_attribute("value");
    return attr.set_value(value);
}

} // namespace

TProgramOptions::TProgramOptions(ThandlersProvider* handlers)
    : root_(std::make_unique<TtreePrList>(TOptionHandler{handlers, &ThandlersProvider::DoNothing})) {
    BuildCatalogue(handlers);
    ApplyToDrawingGlobals();
}

TProgramOptions::~TProgramOptions() = default;

int32_t TProgramOptions::GetIntDef(const std::string& name, int32_t def) {
    TtreePrList* node = root_->FindByName(name);
    auto* prop = node ? dynamic_cast<TintDef*>(node->Property()) : nullptr;
    return prop ? prop->Value() : def;
}

bool TProgramOptions::GetBoolDef(const std::string& name, bool def) {
    TtreePrList* node = root_->FindByName(name);
    auto* prop = node ? dynamic_cast<TboolDef*>(node->Property()) : nullptr;
    return prop ? prop->Value() : def;
}

TColor TProgramOptions::GetColorDef(const std::string& name, TColor def) {
    TtreePrList* node = root_->FindByName(name);
    auto* prop = node ? dynamic_cast<TcolorDef*>(node->Property()) : nullptr;
    return prop ? prop->Value() : def;
}

bool TProgramOptions::SaveToFile(const std::string& fileName) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node top = doc.append_child("PandrixProperties");
    top.append_attribute("Version") = BuildNumber;
    top.append_attribute("patchNumber") = patchNumber_;
    root_->SaveToXML(top);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return WriteFileAtomic(fileName, out.str());
}

int TProgramOptions::LoadFromFile(const std::string& fileName, bool strict, TOptionsFileOwner owner) {
    if (!std::filesystem::is_regular_file(fileName))
        return -1;
    strict_ = strict;
    pugi::xml_document doc;
    std::string error;
    if (!LoadXMLFile(fileName, doc, &error)) {
        if (owner == TOptionsFileOwner::Program)
            MoveUnreadableFileAside(fileName, error);
        throw EpropException(error);
    }
    try {
        pugi::xml_node top = doc.document_element();
        if (std::string_view(top.name()) != "PandrixProperties")
            throw EpropException("Invalid property XML format");
        if (strict_) {
            double version = 0;
            if (!TryParseFloat(top.attribute("Version").value(), version))
                throw EpropException("Invalid property XML format");
            if (version < BuildNumber)
                throw EpropVersionException("invalid property XML version");
        }
        PatchDocument(top);
        if (pugi::xml_node first = top.first_child())
            root_->LoadFromXML(first);
        if (GetIntDef("GetMsgRefreshRate", 3) < 3)
            SetInt("GetMsgRefreshRate", 3);
    } catch (const EpropVersionException&) {
        return 1;
    } catch (...) {
        throw EpropException("Invalid property XML format");
    }
    try {
        ApplyToDrawingGlobals();
        if (windows_) {
            windows_->ReloadChartOptions();
            windows_->ApplyOptionsToWindows(0, "");
            windows_->ApplyOptionsToWindows(1, "TGrFrameSet");
        }
    } catch (const EpropException&) {
        throw;
    } catch (const std::exception& e) {
        throw EpropException(e.what());
    }
    return 0;
}

// Files without a patch number predate the current ruler sizes.
void TProgramOptions::PatchDocument(pugi::xml_node top) {
    int patch = 0;
    if (pugi::xml_attribute a = top.attribute("patchNumber"))
        patch = a.as_int();
    bool success = true;
    if (patch < 1) {
        pugi::xml_node first = ChildCreating(top, "PropertiesNode_");
        success = SetPatchedValue(first, "PropertiesNode_Rules", "PropertiesNode_VrulesSize", 30) && success;
        success = SetPatchedValue(first, "PropertiesNode_HRules", "PropertiesNode_HrulesSize", 15) && success;
    }
    if (success)
        patchNumber_ = 2;
    else
        WriteLog(std::string("Patch number") + "2" + " is not implemented !!!", "patchError", LogLevel::Error,
                 Now());
}

TStringListDef& TProgramOptions::StringList(const std::string& name) {
    TtreePrList* node = root_->FindByName(name);
    auto* list = node ? dynamic_cast<TStringListDef*>(node->Property()) : nullptr;
    if (!list)
        throw EpropException(name + ": This property not found");
    return *list;
}

void TProgramOptions::TrimList(std::vector<std::string>& list, int maxCount) {
    if (maxCount < 0)
        maxCount = 0;
    if (static_cast<int>(list.size()) > maxCount)
        list.resize(maxCount);
}

std::vector<std::string>& TProgramOptions::MRUFilesList() {
    return StringList("MRUFilesNames").Items;
}

void TProgramOptions::AddMRUFile(const std::string& fileName) {
    auto& list = MRUFilesList();
    if (std::find(list.begin(), list.end(), fileName) == list.end())
        list.insert(list.begin(), fileName);
    TrimList(list, GetMRUFilesMaxCount());
}

int TProgramOptions::GetMRUFilesMaxCount() {
    return GetInt("MRUFilesMaxCount");
}

void TProgramOptions::SetMRUFilesMaxCount(int count) {
    SetInt("MRUFilesMaxCount", count);
    TrimList(MRUFilesList(), count);
}

std::vector<std::string>& TProgramOptions::MRUChartsList() {
    return StringList("MRUChartsNames").Items;
}

void TProgramOptions::AddMRUChart(const std::string& cur1, const std::string& cur2, int intervalCode,
                                  const std::string& side) {
    std::string entry = cur1 + "," + cur2 + "," + std::to_string(intervalCode) + "," + side;
    auto& list = MRUChartsList();
    if (std::find(list.begin(), list.end(), entry) == list.end())
        list.insert(list.begin(), entry);
    TrimList(list, GetMRUChartsMaxCount());
}

int TProgramOptions::GetMRUChartsMaxCount() {
    return GetInt("MRUChartsMaxCount");
}

void TProgramOptions::SetMRUChartsMaxCount(int count) {
    SetInt("MRUChartsMaxCount", count);
    TrimList(MRUChartsList(), count);
}

int TProgramOptions::MRUChartsCount() {
    return static_cast<int>(MRUChartsList().size());
}

bool TProgramOptions::GetMRUChart(int index, std::string& cur1, std::string& cur2, int& intervalCode,
                                  std::string& side) {
    auto& list = MRUChartsList();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return false;
    std::vector<std::string> fields;
    std::stringstream in(list[index]);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    if (fields.size() < 4)
        return false;
    const std::string& code = fields[2];
    int value = 0;
    if (!TryParseInt(code, value))
        return false;
    cur1 = fields[0];
    cur2 = fields[1];
    intervalCode = value;
    side = fields[3];
    return true;
}

TProgramOptions* CreateProgramOptions(ThandlersProvider* handlers) {
    g_options = std::make_unique<TProgramOptions>(handlers);
    return g_options.get();
}

TProgramOptions* ProgramOptions() {
    return g_options.get();
}

std::string OptionsDefaultsFile() {
    return ProgramFolder() + "defaultProperties.xml";
}

std::string OptionsLanguageFile() {
    const std::string folder = LanguageDataDir();
    return folder.empty() ? std::string() : ProgramFolder() + folder + "properies.xml";
}

void SetOptionFont(TProgramOptions& options, const std::string& name, const TFontDesc& font) {
    options.GetFont(name) = font;
}

} // namespace korvane
