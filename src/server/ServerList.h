#pragma once
#include "server/ServerDescriptor.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// The servers of "Servers.ini", loaded at start-up and saved after an edit. One global instance
// (ServerList()); every operation holds the list's lock while it walks the list.
class TServerList {
public:
    void Clear();
    // Loads every section whose name contains "SRV" (exact case), in file order.
    void LoadFromIni(const std::string& file);
    // Writes the keys of each descriptor with a section name in one atomic store of the whole
    // file; other keys in the file stay. EIniFileException when the file cannot be written.
    void SaveToIni(const std::string& file) const;
    // Copies of the descriptors, owned by the caller.
    std::vector<TserverDescriptor> CopyDescriptors() const;
    // Adds a node for every descriptor under the parent.
    void AddToTree(ITreeBrowserView& view, TTreeNode* parent);
    // The first descriptor with the same address takes the given values.
    void UpdateDescriptor(const TserverDescriptor& descriptor);
    size_t Count() const;
    // A descriptor of the list, borrowed for editing on the main thread; null past the end.
    TserverDescriptor* Item(size_t index);

private:
    mutable std::mutex lock_;
    std::vector<std::unique_ptr<TserverDescriptor>> items_;
};

// What the server offers; both flags are set when created and never change. The first makes the
// navigator offer closed positions.
struct TKOServerState {
    bool ClosedPositions = true;
    bool SecondCapability = true;
};

// Globals of the server list, created by CreateServerGlobals at start-up (main thread).
void CreateServerGlobals();
TKOServerState& ServerState();
TServerList& ServerList();
TserverDescriptor& CurrentServer();
std::vector<std::string>& LoginHistory();
const std::string& LastServer();
int LastLanguageId();
void SetLastLanguageId(int localeId);

// Registry "Servers": the last server, login, language and the login history.
std::string LoadLastLoginSettings();
// Saving writes the key in one go (registry failures escape).
void SaveLastLoginSettings(const std::string& login);

} // namespace korvane
