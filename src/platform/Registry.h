#pragma once
#include "platform/RegistryStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// Root of the program's keys below HKEY_CURRENT_USER.
inline constexpr const char* KorvaneRegistryRoot = "Software\\Morvex\\Korvane";

// An accessor to the registry stand-in with the registry's calls: open a key (relative to the
// open key, or from the root when the path starts with "\"), read, write and delete values,
// enumerate. Key paths use "\" between key names. One accessor belongs to one thread at a
// time; the store behind it is shared and thread-safe. Failures: false returns as the
// registry gives them, ERegistryException for a wrong value type or a write to a lost key.
class TRegistry {
public:
    explicit TRegistry(TRegistryStore& store = TRegistryStore::Default());

    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    // Back to the root; nothing to flush: every write is already stored (or waits for its batch).
    void CloseKey();
    // Path of the open key ("" for the root), names joined with "\".
    std::string CurrentPath() const;

    bool KeyExists(const std::string& key) const;
    bool CreateKey(const std::string& key);
    bool DeleteKey(const std::string& key);
    std::vector<std::string> GetKeyNames() const;
    std::vector<std::string> GetValueNames() const;
    bool HasSubKeys() const { return !GetKeyNames().empty(); }

    bool ValueExists(const std::string& name) const;
    TRegDataType GetDataType(const std::string& name) const;
    // Empty when the value is missing; ERegistryException when it is not a string.
    std::string ReadString(const std::string& name) const;
    // ERegistryException when the value is missing or not an integer.
    int32_t ReadInteger(const std::string& name) const;
    // ReadInteger(name) != 0.
    bool ReadBool(const std::string& name) const;
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int32_t value);
    void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
    bool DeleteValue(const std::string& name);

    // The store behind the accessor, e.g. for a TRegistryBatch around many writes.
    TRegistryStore& Store() const { return store_; }

private:
    TRegistryStore::KeyPath Resolve(const std::string& key) const;
    void Write(const TRegistryValue& value);

    TRegistryStore& store_;
    TRegistryStore::KeyPath current_;
    bool readOnly_ = false;
};

} // namespace korvane
