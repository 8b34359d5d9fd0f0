/*
 * Loads, edits and saves the trading servers of an ini file, and keeps the last-login settings in
 * the registry. Each TserverDescriptor reads and writes its own section. TServerList owns the
 * descriptors as unique pointers and walks them under its mutex, handing out copies or borrowed
 * pointers. The list, the current server, the login history, the last server and the language id
 * share one function-local static, created on first use; CreateServerGlobals forces that at
 * start-up. LoadLastLoginSettings fills the history, last server and language, and
 * SaveLastLoginSettings writes them back with the current server in one batch.
 */
#include "server/ServerList.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "server/ProtectedText.h"
#include "settings/HandlersProvider.h"

#include <cctype>

namespace korvane {

namespace {

const std::string ServersKey = std::string("\\") + KorvaneRegistryRoot + "\\Servers";

// Exactly one character in either case: "y" and "Y" read as true, while "Yes" and the empty text
// read as false.
bool IsYesLetter(const std::string& text) {
    return text.size() == 1 && std::toupper(static_cast<unsigned char>(text[0])) == 'Y';
}

struct ServerGlobals {
    TServerList list;
    TserverDescriptor current;
    TKOServerState state;
    std::vector<std::string> history;
    std::string lastServer;
    int lastLanguageId = 0;
};

ServerGlobals& Globals() {
    static ServerGlobals globals;
    return globals;
}

} // namespace

TserverDescriptor::TserverDescriptor() {
    SetImageIndex(-1);
    SetStateIndex(-1);
    SetSelectedIndex(-1);
    SetOverlayIndex(-1);
}

void TserverDescriptor::Assign(const TserverDescriptor& other) {
    // Self-assignment returns early; otherwise the caption becomes the address, while the node
    // AddToTree makes shows the alias.
    if (this == &other)
        return;
    Alias = other.Alias;
    Address = other.Address;
    Port = other.Port;
    ProxyAddress = other.ProxyAddress;
    ProxyPort = other.ProxyPort;
    ProxyLogin = other.ProxyLogin;
    ProxyPassword = other.ProxyPassword;
    TimeOut = other.TimeOut;
    KATimeOut = other.KATimeOut;
    SectionName = other.SectionName;
    LockServerSetting = other.LockServerSetting;
    UseGatewayList = other.UseGatewayList;
    GatewayList = other.GatewayList;
    UseHTTPS = other.UseHTTPS;
    SetCaption(Address);
}

TTreeNode* TserverDescriptor::AddToTree(ITreeBrowserView& view, TTreeNode* parent) {
    // In the options tree a click and a double click open the server's editor.
    OnClick = [this](ITreeBrowserView&) {
        if (ThandlersProvider* handlers = Seam<ThandlersProvider>())
            handlers->EditServer(this);
    };
    OnDblClick = OnClick;
    TTreeNode* node = view.AddChildNode(parent, Alias, this);
    node->SetImages(ImageIndex(), OverlayIndex(), SelectedIndex(), StateIndex());
    return node;
}

void TserverDescriptor::LoadFromIni(const TIniFile& ini, const std::string& section) {
    SectionName = section;
    Address = ini.ReadString(section, "Address", "");
    Port = ini.ReadString(section, "Port", "");
    ProxyAddress = ini.ReadString(section, "ProxyAddress", "");
    ProxyPort = ini.ReadString(section, "ProxyPort", "");
    ProxyLogin = ini.ReadString(section, "ProxyLogin", "");
    ProxyPassword = UnprotectText(ini.ReadString(section, "ProxyPassword", ""));
    Alias = ini.ReadString(section, "Alias", "");
    // TimeOut is kept as read, zero or negative included, while a KATimeOut of 0 or less falls
    // back to 30.
    TimeOut = ini.ReadInteger(section, "TimeOut", 60);
    KATimeOut = ini.ReadInteger(section, "KATimeOut", 30);
    if (KATimeOut <= 0)
        KATimeOut = 30;
    UseGatewayList = IsYesLetter(ini.ReadString(section, "USEGWLIST", "N"));
    GatewayList = ini.ReadString(section, "GWLIST", "");
    // An empty GWLIST turns the flag off even when USEGWLIST is "Y", so a loaded descriptor never
    // uses an empty gateway list.
    if (GatewayList.empty())
        UseGatewayList = false;
    LockServerSetting = IsYesLetter(ini.ReadString(section, "LockServerSetting", "N"));
    UseHTTPS = IsYesLetter(ini.ReadString(section, "UseHTTPS", "N"));
    SetCaption(Address);
}

// Only these nine keys are written; USEGWLIST, GWLIST, LockServerSetting and UseHTTPS stay as the
// file has them.
void TserverDescriptor::SaveToIni(TIniFile& ini) const {
    ini.WriteString(SectionName, "Address", Address);
    ini.WriteString(SectionName, "Port", Port);
    ini.WriteString(SectionName, "ProxyAddress", ProxyAddress);
    ini.WriteString(SectionName, "ProxyPort", ProxyPort);
    ini.WriteString(SectionName, "ProxyLogin", ProxyLogin);
    ini.WriteString(SectionName, "ProxyPassword", ProtectText(ProxyPassword));
    ini.WriteString(SectionName, "Alias", Alias);
    ini.WriteInteger(SectionName, "TimeOut", TimeOut);
    ini.WriteInteger(SectionName, "KATimeOut", KATimeOut);
}

void TServerList::Clear() {
    std::lock_guard g(lock_);
    items_.clear();
}

void TServerList::LoadFromIni(const std::string& file) {
    // Sections are read before the list lock is taken. Loaded descriptors are appended to the
    // items already held, so loading twice without Clear lists each server twice.
    TIniFile ini(file, TFileAccess::OwnerOnly);
    TIniBatch resealing(ini);
    const std::vector<std::string> sections = ini.ReadSections();
    std::lock_guard g(lock_);
    if (sections.empty())
        WriteLog("Load empty servers list.", LogName::InternalError, LogLevel::Always, Now());
    for (const std::string& section : sections) {
        // A case-sensitive substring match: "SRV1" and "MainSRV" load, while "srv1" and "General"
        // are skipped.
        if (section.find("SRV") == std::string::npos)
            continue;
        try {
            auto descriptor = std::make_unique<TserverDescriptor>();
            descriptor->LoadFromIni(ini, section);
            // An older file keeps the proxy password in clear: seal it in place.
            if (!descriptor->ProxyPassword.empty() &&
                !IsProtectedText(ini.ReadString(section, "ProxyPassword", ""))) {
                ini.WriteString(section, "ProxyPassword", ProtectText(descriptor->ProxyPassword));
            }
            items_.push_back(std::move(descriptor));
        } catch (const std::exception&) {
            WriteLog("Can't load server descriptor" + section, LogName::InternalError, LogLevel::Always,
                     Now());
        }
    }
    try {
        // A failed commit only logs: the descriptors stay loaded, and the file keeps the unsealed
        // passwords, so the next load tries again.
        resealing.Commit();
    } catch (const std::exception& e) {
        WriteLog(std::string("Proxy passwords not resealed: ") + e.what(), LogName::InternalError,
                 LogLevel::Error, Now());
    }
}

void TServerList::SaveToIni(const std::string& file) const {
    TIniFile ini(file, TFileAccess::OwnerOnly);
    std::lock_guard g(lock_);
    TIniBatch batch(ini); // one whole-file store: a crash never leaves half a server
    for (const auto& descriptor : items_)
        if (!descriptor->SectionName.empty())
            descriptor->SaveToIni(ini);
    batch.Commit();
}

std::vector<TserverDescriptor> TServerList::CopyDescriptors() const {
    std::lock_guard g(lock_);
    std::vector<TserverDescriptor> copies;
    for (const auto& descriptor : items_)
        copies.push_back(*descriptor);
    return copies;
}

// Matches on Address alone; with no match the list is left unchanged.
void TServerList::UpdateDescriptor(const TserverDescriptor& descriptor) {
    std::lock_guard g(lock_);
    for (auto& item : items_) {
        if (item->Address == descriptor.Address) {
            item->Assign(descriptor);
            return;
        }
    }
}

void TServerList::AddToTree(ITreeBrowserView& view, TTreeNode* parent) {
    std::lock_guard g(lock_);
    for (auto& item : items_)
        item->AddToTree(view, parent);
}

size_t TServerList::Count() const {
    std::lock_guard g(lock_);
    return items_.size();
}

// The pointer stays valid only while the list owns the descriptor; Clear destroys it.
TserverDescriptor* TServerList::Item(size_t index) {
    std::lock_guard g(lock_);
    return index < items_.size() ? items_[index].get() : nullptr;
}

void CreateServerGlobals() {
    Globals();
}
TServerList& ServerList() {
    return Globals().list;
}
TserverDescriptor& CurrentServer() {
    return Globals().current;
}
std::vector<std::string>& LoginHistory() {
    return Globals().history;
}
const std::string& LastServer() {
    return Globals().lastServer;
}
int LastLanguageId() {
    return Globals().lastLanguageId;
}
void SetLastLanguageId(int localeId) {
    Globals().lastLanguageId = localeId;
}

void SaveLastLoginSettings(const std::string& login) {
    TRegistry reg;
    // If the Servers key can be neither opened nor created, nothing is saved.
    if (!reg.OpenKey(ServersKey, true))
        return;
    TRegistryBatch batch(reg.Store()); // the history is removed and written again: all or nothing
    const TserverDescriptor& current = CurrentServer();
    reg.WriteString("LastServer", current.AddressAndPort());
    reg.WriteString("LastLogin", login);
    reg.WriteString("LastLanguageID", std::to_string(LastLanguageId()));
    // Removes Login0, Login1 and so on up to the first missing index, then writes the history from
    // Login0. Five stored names and a history of two leave only Login0 and Login1.
    for (int i = 0; reg.ValueExists("Login" + std::to_string(i)); ++i)
        reg.DeleteValue("Login" + std::to_string(i));
    const auto& history = LoginHistory();
    for (size_t i = 0; i < history.size(); ++i)
        reg.WriteString("Login" + std::to_string(i), history[i]);
    batch.Commit();
}

std::string LoadLastLoginSettings() {
    ServerGlobals& g = Globals();
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(ServersKey)) {
        // Without the key only the language id is reset; the last server and the history keep
        // their values and the login comes back empty.
        g.lastLanguageId = 0;
        return {};
    }
    // A value of the wrong type reads as absent rather than ending the start-up.
    auto text = [&reg](const std::string& name) {
        return reg.GetDataType(name) == TRegDataType::rdString ? reg.ReadString(name) : std::string();
    };
    g.lastServer = text("LastServer");
    const std::string login = text("LastLogin");
    g.lastLanguageId = 0;
    // The id may be stored as an integer or as text; it is reset to 0 before either read.
    if (reg.GetDataType("LastLanguageID") == TRegDataType::rdInteger)
        g.lastLanguageId = reg.ReadInteger("LastLanguageID");
    else
        TryParseInt(text("LastLanguageID"), g.lastLanguageId);
    g.history.clear();
    // Reading stops at the first missing index. A LoginN that is not a string still takes its
    // place as an empty name, so the positions match the registry.
    for (int i = 0; reg.ValueExists("Login" + std::to_string(i)); ++i)
        g.history.push_back(text("Login" + std::to_string(i)));
    return login;
}

} // namespace korvane
