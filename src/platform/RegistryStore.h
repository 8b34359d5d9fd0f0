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
// next operation; a TRegistryBatch groups many changes into one write. Thread-safe; key paths
// are lists of key names below the root.
class TRegistryStore {
public:
    explicit TRegistryStore(std::string filePath);
    ~TRegistryStore();

    // The program's store: ProgramHome() + "config/registry.reg".
    static TRegistryStore& Default();

    const std::string& FilePath() const { return path_; }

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

    // A file that is not as the store writes it is renamed aside (MoveFileAside) when read, and
    // the store starts empty. Returns that file's new name once (empty when nothing was set
    // aside), so the program can tell the user.
    std::string TakeSetAsideFile();

    struct Node;

private:
    friend class TRegistryBatch;
    struct Batch;
    void BeginBatch();
    // Ends one level of the open batch; the outermost writes (when committed) or drops its changes.
    void EndBatch(bool committed);
    void RefreshLocked();
    void SaveLocked();
    Node* FindLocked(const KeyPath& key);
    template <class F> auto Modify(F&& change);

    std::string path_;
    std::recursive_mutex mutex_; // an open batch holds it; its thread's changes lock it again
    std::unique_ptr<Batch> batch_;
    std::unique_ptr<Node> root_;
    FileStamp stamp_;
    bool loaded_ = false;
    std::string setAside_;
};

// Many changes of one store written as one file: from creation to the outermost Commit the
// store's changes stay in memory, and Commit writes them all at once, as atomic and durable as a
// single change. All or nothing: a batch destroyed without Commit, or whose write fails, drops
// every change made while it was open. A batch opened while another is open on the same thread
// joins it: its Commit only marks it done, and leaving it without Commit makes the outer Commit
// fail. While open, the batch holds the store (other threads wait) and its lock file (other
// processes wait). Scoped: created and destroyed on one thread.
class TRegistryBatch {
public:
    explicit TRegistryBatch(TRegistryStore& store);
    ~TRegistryBatch();
    TRegistryBatch(const TRegistryBatch&) = delete;
    TRegistryBatch& operator=(const TRegistryBatch&) = delete;

    // ERegistryException when the file cannot be written or a joined batch was left without
    // Commit; nothing of the batch is kept then.
    void Commit();

private:
    TRegistryStore& store_;
    bool ended_ = false;
};

} // namespace korvane
