#include "platform/RegistryStore.h"
#include "platform/SettingsFileLimit.h"

#include "platform/PercentEscape.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramHome.h"
#include "platform/TextCase.h"

#include <QFileInfo>
#include <QLockFile>

#include <climits>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace korvane {

struct TRegistryStore::Node {
    std::string name;
    std::map<std::string, std::unique_ptr<Node>> keys;                               // by case-folded name
    std::vector<TRegistryValue> values;                                              // creation order
    std::unordered_map<std::string, size_t, TextCaseHash, TextCaseEqual> valueIndex; // name -> position

    Node* Child(const std::string& childName) {
        auto it = keys.find(FoldCase(childName));
        return it == keys.end() ? nullptr : it->second.get();
    }
    Node* AddChild(const std::string& childName) {
        auto& slot = keys[FoldCase(childName)];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->name = childName;
        }
        return slot.get();
    }
    TRegistryValue* Value(const std::string& valueName) {
        const auto it = valueIndex.find(std::string_view(valueName));
        return it == valueIndex.end() ? nullptr : &values[it->second];
    }
    void AddValue(const TRegistryValue& value) {
        valueIndex.emplace(value.Name, values.size());
        values.push_back(value);
    }
    bool RemoveValue(const std::string& valueName) {
        const auto it = valueIndex.find(std::string_view(valueName));
        if (it == valueIndex.end())
            return false;
        const size_t pos = it->second;
        valueIndex.erase(it);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [name, at] : valueIndex)
            if (at > pos)
                --at;
        return true;
    }
};

namespace {

// File format: one "[Key\Sub]" line per key (names with '%' and control characters written as
// %HH), then its values as "name"="text" or "name"=int:decimal with C-style escapes.
constexpr const char* FileHeader = "; Korvane user registry\n";

bool IsUnsafeInKeyLine(unsigned char c) {
    return c == '%' || c < 0x20 || c == 0x7F;
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size())
            return false;
        switch (line[pos]) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x':
            if (pos + 2 >= line.size() || HexDigitValue(line[pos + 1]) < 0 ||
                HexDigitValue(line[pos + 2]) < 0)
                return false;
            out += static_cast<char>(HexDigitValue(line[pos + 1]) * 16 + HexDigitValue(line[pos + 2]));
            pos += 2;
            break;
        default:
            out += line[pos];
        }
    }
    return false;
}

void Write(const TRegistryStore::Node& node, const std::string& path, std::string& out) {
    out += "[" + path + "]\n";
    for (const auto& v : node.values) {
        out += Quote(v.Name) + "=";
        out += v.Type == TRegDataType::rdInteger ? "int:" + std::to_string(v.Number) : Quote(v.Text);
        out += "\n";
    }
    for (const auto& [folded, child] : node.keys) {
        const std::string name = PercentEscape(child->name, IsUnsafeInKeyLine);
        Write(*child, path.empty() ? name : path + "\\" + name, out);
    }
}

// False when the line is not a value line as Write makes them.
bool ParseValueLine(TRegistryStore::Node& key, const std::string& line) {
    size_t pos = 0;
    TRegistryValue v;
    if (!Unquote(line, pos, v.Name) || pos >= line.size() || line[pos] != '=')
        return false;
    ++pos;
    if (line.compare(pos, 4, "int:") == 0) {
        try {
            size_t used = 0;
            const std::string digits = line.substr(pos + 4);
            const long long n = std::stoll(digits, &used);
            if (used != digits.size() || n < INT32_MIN || n > INT32_MAX)
                return false;
            v.Type = TRegDataType::rdInteger;
            v.Number = static_cast<int32_t>(n);
        } catch (const std::exception&) {
            return false;
        }
    } else {
        if (!Unquote(line, pos, v.Text) || pos != line.size())
            return false;
        v.Type = TRegDataType::rdString;
    }
    if (TRegistryValue* old = key.Value(v.Name))
        *old = v;
    else
        key.AddValue(v);
    return true;
}

// The keys of a file as Write makes it; null when any line is something else (a damaged file,
// which must not be half read and then saved over).
std::unique_ptr<TRegistryStore::Node> Parse(const std::string& text) {
    if (text.compare(0, std::strlen(FileHeader), FileHeader) != 0)
        return nullptr;
    auto root = std::make_unique<TRegistryStore::Node>();
    TRegistryStore::Node* current = nullptr;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[' && line.back() == ']') {
            current = root.get();
            const std::string path = line.substr(1, line.size() - 2);
            size_t p = 0;
            while (!path.empty() && p <= path.size()) {
                size_t q = path.find('\\', p);
                if (q == std::string::npos)
                    q = path.size();
                current = current->AddChild(PercentUnescape(path.substr(p, q - p)));
                p = q + 1;
            }
        } else if (!current || !ParseValueLine(*current, line)) {
            return nullptr;
        }
    }
    return root;
}

} // namespace

TRegistryStore::TRegistryStore(std::string filePath)
    : path_(std::move(filePath)), root_(std::make_unique<Node>()) {}

TRegistryStore::~TRegistryStore() = default;

TRegistryStore& TRegistryStore::Default() {
    static TRegistryStore store(ProgramHome() + "config/registry.reg");
    return store;
}

void TRegistryStore::RefreshLocked() {
    if (batch_)
        return; // the file stays as the batch found it; its changes are only in memory
    const FileStamp now = FileStamp::Of(path_);
    if (loaded_ && now == stamp_)
        return;
    loaded_ = true;
    stamp_ = now;
    std::string text;
    if (!now.exists)
        root_ = std::make_unique<Node>();
    else if (now.size > MaxSettingsFileBytes)
        root_ = nullptr; // damaged
    else
        root_ = ReadWholeFile(path_, text) ? Parse(text) : std::make_unique<Node>();
    if (!root_) {
        std::string error;
        setAside_ = MoveFileAside(path_, error);
        if (setAside_.empty())
            setAside_ = path_ + " (not moved: " + error + ")";
        root_ = std::make_unique<Node>();
        stamp_ = FileStamp::Of(path_);
    }
}

std::string TRegistryStore::TakeSetAsideFile() {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    return std::exchange(setAside_, {});
}

void TRegistryStore::SaveLocked() {
    std::string text = FileHeader;
    Write(*root_, "", text);
    if (!WriteFileAtomic(path_, text, TFileAccess::OwnerOnly)) {
        loaded_ = false; // the next operation reads the file again: the unsaved change is dropped
        throw ERegistryException("Failed to write the registry file " + path_);
    }
    stamp_ = FileStamp::Of(path_);
}

namespace {

// The lock file beside the store's file, held for one change or one batch.
std::unique_ptr<QLockFile> TakeLockFile(const std::string& path) {
    const QString lockPath = QString::fromStdString(LockFileFor(path));
    CreatePrivateFolder(QFileInfo(lockPath).absolutePath().toStdString());
    auto fileLock = std::make_unique<QLockFile>(lockPath);
    fileLock->tryLock(5000); // a stuck lock must not stop the program: go on without it
    return fileLock;
}

} // namespace

struct TRegistryStore::Batch {
    int depth = 1;
    bool changed = false;
    bool abandoned = false;
    std::unique_ptr<QLockFile> fileLock;
};

// Runs one change as read-modify-write under the in-process mutex and the lock file, so a
// change by another running instance is neither lost nor overwritten. Inside a batch (only
// its own thread can get here then) the change waits in memory for the batch's write.
template <class F> auto TRegistryStore::Modify(F&& change) {
    std::lock_guard lock(mutex_);
    bool changed = false;
    if (batch_) {
        auto result = change(changed);
        batch_->changed = batch_->changed || changed;
        return result;
    }
    const auto fileLock = TakeLockFile(path_);
    RefreshLocked();
    auto result = change(changed);
    if (changed)
        SaveLocked();
    return result;
}

void TRegistryStore::BeginBatch() {
    std::unique_lock lock(mutex_);
    if (batch_) {
        ++batch_->depth;
    } else {
        auto fileLock = TakeLockFile(path_);
        RefreshLocked();
        batch_ = std::make_unique<Batch>();
        batch_->fileLock = std::move(fileLock);
    }
    lock.release(); // held until the matching EndBatch
}

void TRegistryStore::EndBatch(bool committed) {
    std::lock_guard lock(mutex_, std::adopt_lock); // BeginBatch's lock
    if (!committed)
        batch_->abandoned = true;
    if (--batch_->depth > 0)
        return;
    const std::unique_ptr<Batch> ended = std::move(batch_);
    if (ended->abandoned) {
        loaded_ = false; // the next operation reads the file again: the batch's changes are dropped
        if (committed)
            throw ERegistryException("A registry batch was left unfinished: nothing of it was written to " +
                                     path_);
        return;
    }
    if (ended->changed)
        SaveLocked();
}

TRegistryStore::Node* TRegistryStore::FindLocked(const KeyPath& key) {
    Node* node = root_.get();
    for (const auto& name : key) {
        node = node->Child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

bool TRegistryStore::KeyExists(const KeyPath& key) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    return FindLocked(key) != nullptr;
}

bool TRegistryStore::CreateKey(const KeyPath& key) {
    return Modify([&](bool& changed) {
        Node* node = root_.get();
        for (const auto& name : key) {
            if (name.empty())
                return false;
            Node* next = node->Child(name);
            if (!next) {
                next = node->AddChild(name);
                changed = true;
            }
            node = next;
        }
        return true;
    });
}

bool TRegistryStore::DeleteKey(const KeyPath& key) {
    if (key.empty())
        return false;
    return Modify([&](bool& changed) {
        Node* parent = FindLocked(KeyPath(key.begin(), key.end() - 1));
        if (!parent || !parent->keys.erase(FoldCase(key.back())))
            return false;
        changed = true;
        return true;
    });
}

std::vector<std::string> TRegistryStore::KeyNames(const KeyPath& key) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    std::vector<std::string> names;
    if (Node* node = FindLocked(key))
        for (const auto& [folded, child] : node->keys)
            names.push_back(child->name);
    return names;
}

std::vector<std::string> TRegistryStore::ValueNames(const KeyPath& key) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    std::vector<std::string> names;
    if (Node* node = FindLocked(key))
        for (const auto& v : node->values)
            names.push_back(v.Name);
    return names;
}

std::optional<TRegistryValue> TRegistryStore::ReadValue(const KeyPath& key, const std::string& name) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    if (Node* node = FindLocked(key))
        if (TRegistryValue* v = node->Value(name))
            return *v;
    return std::nullopt;
}

bool TRegistryStore::WriteValue(const KeyPath& key, const TRegistryValue& value) {
    return Modify([&](bool& changed) {
        Node* node = FindLocked(key);
        if (!node)
            return false;
        TRegistryValue* old = node->Value(value.Name);
        if (old && old->Type == value.Type && old->Text == value.Text && old->Number == value.Number)
            return true;
        if (old) {
            const std::string keptName = old->Name;
            *old = value;
            old->Name = keptName;
        } else {
            node->AddValue(value);
        }
        changed = true;
        return true;
    });
}

bool TRegistryStore::DeleteValue(const KeyPath& key, const std::string& name) {
    return Modify([&](bool& changed) {
        Node* node = FindLocked(key);
        if (!node)
            return false;
        if (!node->RemoveValue(name))
            return false;
        changed = true;
        return true;
    });
}

TRegistryBatch::TRegistryBatch(TRegistryStore& store) : store_(store) {
    store_.BeginBatch();
}

TRegistryBatch::~TRegistryBatch() {
    if (!ended_)
        store_.EndBatch(false);
}

void TRegistryBatch::Commit() {
    if (ended_)
        return;
    ended_ = true;
    store_.EndBatch(true);
}

} // namespace korvane
