#include "market/AccountTRGroupContainer.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/NumberText.h"
#include "core/XMLFile.h"
#include "market/RateFormat.h"
#include "platform/TextCase.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace korvane {

namespace {

constexpr const char* GroupFileMagic = "730514"; // marks the file kind; not checked on reading

double TRNumber(const std::string& text) {
    double value = 1;
    if (!text.empty() && !TryParseFloat(text, value))
        value = 1;
    return value;
}

// "True"/"False" in any case, or an integer (0 false).
bool TryTextToBool(const std::string& text, bool& value) {
    if (SameText(text, "true") || SameText(text, "false")) {
        value = SameText(text, "true");
        return true;
    }
    long long number = 0;
    if (!TryParseInt(text, number))
        return false;
    value = number != 0;
    return true;
}

std::unique_ptr<TAccountTRGroupContainer>& GlobalStore() {
    static std::unique_ptr<TAccountTRGroupContainer> store;
    return store;
}

} // namespace

TAccountTRGroupContainer::TAccountTRGroupContainer(std::string path) : path_(std::move(path)) {
    if (!std::filesystem::exists(path_)) {
        CreateEmpty();
        return;
    }
    std::string error;
    if (!LoadXMLFile(path_, document_, &error) || !document_.document_element()) {
        MoveUnreadableFileAside(path_, error);
        ShowMessageBox("Critical error in Load " + path_, "Error", TMsgDlgType::mtWarning);
        CreateEmpty();
        return;
    }
    root_ = document_.document_element();
    for (pugi::xml_node entry = root_.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element)
            continue;
        const double tr = TRNumber(entry.attribute("TR").as_string());
        pugi::xml_attribute attr = entry.attribute("TR");
        if (!attr)
            attr = entry.append_attribute("TR");
        attr.set_value(FloatTextWithPoint(FormatFloat("0.0####", tr)).c_str());
    }
}

TAccountTRGroupContainer::~TAccountTRGroupContainer() {
    if (!SaveToFile())
        WriteLog("Could not write " + path_, LogName::ClientInternalError, LogLevel::Always, Now());
}

void TAccountTRGroupContainer::CreateEmpty() {
    document_.reset();
    root_ = document_.append_child("Accounts");
    root_.append_attribute("MagicCode").set_value(GroupFileMagic);
}

bool TAccountTRGroupContainer::SaveToFile() const {
    return SaveXMLFile(document_, path_, TFileAccess::OwnerOnly); // the trader's accounts
}

pugi::xml_node TAccountTRGroupContainer::FindLast(const std::string& acctId) const {
    pugi::xml_node found;
    for (pugi::xml_node entry : root_.children("account"))
        if (acctId == entry.attribute("id").as_string())
            found = entry;
    return found;
}

pugi::xml_node TAccountTRGroupContainer::Append(const std::string& acctId) {
    pugi::xml_node entry = root_.append_child("account");
    entry.append_attribute("id").set_value(acctId.c_str());
    entry.append_attribute("TR").set_value(1);
    entry.append_attribute("Group").set_value("");
    return entry;
}

bool TAccountTRGroupContainer::GetChecked(const std::string& acctId) {
    pugi::xml_node entry = FindLast(acctId);
    if (!entry)
        entry = Append(acctId);
    pugi::xml_attribute checked = entry.attribute("Checked");
    bool value = true;
    if (checked && TryTextToBool(checked.as_string(), value))
        return value;
    if (!checked)
        checked = entry.append_attribute("Checked");
    checked.set_value("True");
    return true;
}

std::string TAccountTRGroupContainer::GetGroup(const std::string& acctId) {
    pugi::xml_node entry = FindLast(acctId);
    if (!entry)
        entry = Append(acctId);
    const std::string group = entry.attribute("Group").as_string();
    return group.empty() ? "1" : group;
}

std::string TAccountTRGroupContainer::GetTR(const std::string& acctId) {
    pugi::xml_node entry = FindLast(acctId);
    if (!entry) {
        Append(acctId);
        return "1";
    }
    return FormatAmountShort(TRNumber(entry.attribute("TR").as_string()));
}

void TAccountTRGroupContainer::Save(const std::string& acctId, const std::string& tr, bool checked,
                                    const std::string& group) {
    if (acctId.empty())
        return;
    bool found = false;
    for (pugi::xml_node entry : root_.children("account")) {
        if (acctId != entry.attribute("id").as_string())
            continue;
        found = true;
        for (const auto& [name, value] : {std::pair<const char*, std::string>{"TR", tr},
                                          {"Group", group},
                                          {"Checked", checked ? "True" : "False"}}) {
            pugi::xml_attribute attr = entry.attribute(name);
            if (!attr)
                attr = entry.append_attribute(name);
            attr.set_value(value.c_str());
        }
    }
    if (found)
        return;
    pugi::xml_node entry = root_.append_child("account");
    entry.append_attribute("id").set_value(acctId.c_str());
    entry.append_attribute("TR").set_value(tr.c_str());
    entry.append_attribute("Group").set_value(group.c_str());
}

TAccountTRGroupContainer* AccountTRGroupContainer() {
    return GlobalStore().get();
}

void CreateAccountTRGroupContainer() {
    GlobalStore() = std::make_unique<TAccountTRGroupContainer>(ProgramFolder() + "AccountsTr.xml");
}

void FreeAccountTRGroupContainer() {
    GlobalStore().reset();
}

} // namespace korvane
