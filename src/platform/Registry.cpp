#include "platform/Registry.h"

namespace korvane {

TRegistry::TRegistry(TRegistryStore& store) : store_(store) {}

TRegistryStore::KeyPath TRegistry::Resolve(const std::string& key) const {
    TRegistryStore::KeyPath path;
    if (key.empty() || key[0] != '\\')
        path = current_;
    size_t p = 0;
    while (p <= key.size()) {
        size_t q = key.find('\\', p);
        if (q == std::string::npos)
            q = key.size();
        if (q > p)
            path.push_back(key.substr(p, q - p));
        p = q + 1;
    }
    return path;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const auto path = Resolve(key);
    const bool ok = canCreate ? store_.CreateKey(path) : store_.KeyExists(path);
    if (ok) {
        current_ = path;
        readOnly_ = false;
    }
    return ok;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    const auto path = Resolve(key);
    if (!store_.KeyExists(path))
        return false;
    current_ = path;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey() {
    current_.clear();
    readOnly_ = false;
}

std::string TRegistry::CurrentPath() const {
    std::string out;
    for (const auto& name : current_)
        out += (out.empty() ? "" : "\\") + name;
    return out;
}

bool TRegistry::KeyExists(const std::string& key) const {
    return store_.KeyExists(Resolve(key));
}

bool TRegistry::CreateKey(const std::string& key) {
    return store_.CreateKey(Resolve(key));
}

bool TRegistry::DeleteKey(const std::string& key) {
    return store_.DeleteKey(Resolve(key));
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    return store_.KeyNames(current_);
}

std::vector<std::string> TRegistry::GetValueNames() const {
    return store_.ValueNames(current_);
}

bool TRegistry::ValueExists(const std::string& name) const {
    return store_.ReadValue(current_, name).has_value();
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
    const auto v = store_.ReadValue(current_, name);
    return v ? v->Type : TRegDataType::rdUnknown;
}

std::string TRegistry::ReadString(const std::string& name) const {
    const auto v = store_.ReadValue(current_, name);
    if (!v)
        return {};
    if (v->Type != TRegDataType::rdString)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return v->Text;
}

int32_t TRegistry::ReadInteger(const std::string& name) const {
    const auto v = store_.ReadValue(current_, name);
    if (!v || v->Type != TRegDataType::rdInteger)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return v->Number;
}

bool TRegistry::ReadBool(const std::string& name) const {
    return ReadInteger(name) != 0;
}

void TRegistry::Write(const TRegistryValue& value) {
    if (readOnly_ || !store_.WriteValue(current_, value))
        throw ERegistryException("Failed to set data for '" + value.Name + "'");
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    Write({name, TRegDataType::rdString, value, 0});
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) {
    Write({name, TRegDataType::rdInteger, {}, value});
}

bool TRegistry::DeleteValue(const std::string& name) {
    return !readOnly_ && store_.DeleteValue(current_, name);
}

} // namespace korvane
