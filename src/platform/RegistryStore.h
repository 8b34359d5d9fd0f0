#pragma once
#include "platform/FileStamp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {

// Failures of the registry stand-in (wrong value type, missing value, key gone, file not saved).
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TRegDataType { rdUnknown, rdString, rdInteger };

struct TRegistryValue {
    std::string Name;
    TRegDataType Type = TRegDataType::rdUnknown;
    std::string Text;   // rdString
    int32_t Number = 0; // rdInteger
};

// The hierarchical key/value store standing in for the user's registry branch
// (HKEY_CURRENT_USER). Key and value names compare case-insensitively and keep the spelling
// they were created with; sub-keys enumerate in name order, values in creation order.
// Kept in one text file: every change is written at once (temporary file renamed over the
// old one) under a lock file, and a change made by another process is picked up before the
// next operation. Thread-safe; key paths are lists of key names below the root.
class TRegistryStore {
public:
    explicit TRegistryStore(std::string filePath);
    ~TRegistryStore();

    // The program's store: ProgramHome() + "config/registry.reg".
    static TRegistryStore& Default();

    const std::string& FilePath() const { return m_path; }

    using KeyPath = std::vector<std::string>;

    bool KeyExists(const KeyPath& key);
    // Creates the key and any missing parents; true when it exists afterwards.
    bool CreateKey(const KeyPath& key);
    // Deletes the key with everything below it; false when it did not exist (the root stays).
    bool DeleteKey(const KeyPath& key);
    // Names of the sub-keys or values; empty when the key does not exist.
    std::vector<std::string> KeyNames(const KeyPath& key);
    std::vector<std::string> ValueNames(const KeyPath& key);

    std::optional<TRegistryValue> ReadValue(const KeyPath& key, const std::string& name);
    // Replaces or adds the value; false when the key does not exist.
    bool WriteValue(const KeyPath& key, const TRegistryValue& value);
    bool DeleteValue(const KeyPath& key, const std::string& name);

    struct Node;

private:
    void RefreshLocked();
    void SaveLocked();
    Node* FindLocked(const KeyPath& key);
    template <class F> auto Modify(F&& change);

    std::string m_path;
    std::mutex m_mutex;
    std::unique_ptr<Node> m_root;
    FileStamp m_stamp;
    bool m_loaded = false;
};

} // namespace korvane
