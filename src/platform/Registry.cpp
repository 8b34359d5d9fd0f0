#include "platform/Registry.h"

namespace korvane {

TRegistry::TRegistry(TRegistryStore& store) : m_store(store) {}

TRegistryStore::KeyPath TRegistry::Resolve(const std::string& key) const {
    TRegistryStore::KeyPath path;
    if (key.empty() || key[0] != '\\')
        path = m_current;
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
    const bool ok = canCreate ? m_store.CreateKey(path) : m_store.KeyExists(path);
    if (ok) {
        m_current = path;
        m_readOnly = false;
    }
    return ok;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    const auto path = Resolve(key);
    if (!m_store.KeyExists(path))
        return false;
    m_current = path;
    m_readOnly = true;
    return true;
}

void TRegistry::CloseKey() {
    m_current.clear();
    m_readOnly = false;
}

std::string TRegistry::CurrentPath() const {
    std::string out;
    for (const auto& name : m_current)
        out += (out.empty() ? "" : "\\") + name;
    return out;
}

bool TRegistry::KeyExists(const std::string& key) const {
    return m_store.KeyExists(Resolve(key));
}

bool TRegistry::CreateKey(const std::string& key) {
    return m_store.CreateKey(Resolve(key));
}

bool TRegistry::DeleteKey(const std::string& key) {
    return m_store.DeleteKey(Resolve(key));
}

std::vector<std::string> TRegistry::GetKeyNames() const {
    return m_store.KeyNames(m_current);
}

std::vector<std::string> TRegistry::GetValueNames() const {
    return m_store.ValueNames(m_current);
}

bool TRegistry::ValueExists(const std::string& name) const {
    return m_store.ReadValue(m_current, name).has_value();
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
    const auto v = m_store.ReadValue(m_current, name);
    return v ? v->Type : TRegDataType::rdUnknown;
}

std::string TRegistry::ReadString(const std::string& name) const {
    const auto v = m_store.ReadValue(m_current, name);
    if (!v)
        return {};
    if (v->Type != TRegDataType::rdString)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return v->Text;
}

int32_t TRegistry::ReadInteger(const std::string& name) const {
    const auto v = m_store.ReadValue(m_current, name);
    if (!v || v->Type != TRegDataType::rdInteger)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return v->Number;
}

bool TRegistry::ReadBool(const std::string& name) const {
    return ReadInteger(name) != 0;
}

void TRegistry::Write(const TRegistryValue& value) {
    if (m_readOnly || !m_store.WriteValue(m_current, value))
        throw ERegistryException("Failed to set data for '" + value.Name + "'");
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    Write({name, TRegDataType::rdString, value, 0});
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) {
    Write({name, TRegDataType::rdInteger, {}, value});
}

bool TRegistry::DeleteValue(const std::string& name) {
    return !m_readOnly && m_store.DeleteValue(m_current, name);
}

} // namespace korvane
