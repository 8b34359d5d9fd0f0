#pragma once
#include <pugixml.hpp>

#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace korvane {

// Where every server method lives: for each method name a path and the bindings (base URLs,
// plain or secure) of its service. Built from the service-definition document or the older
// server-list document before login; read by every request. One global instance (EndPoints());
// loads run in the login threads, lookups in any thread (guarded by a reader-writer lock).

class TBinding {
public:
    TBinding(std::string url, bool secure) : Url(std::move(url)), Secure(secure) {}
    std::string Url;
    bool Secure;
};

// The bindings of one service instance (or server group), shared by its end points.
class TBindings {
public:
    explicit TBindings(std::string name) : Name(std::move(name)) {}
    void Add(const TBinding& binding) { items_.push_back(binding); }
    // URL of the last binding whose secure flag equals `secure`; empty when none.
    std::string UrlFor(bool secure) const;
    std::string Name;
    std::vector<TBinding> items_;
};

class TEndPoint {
public:
    TEndPoint(std::string name, std::shared_ptr<TBindings> bindings, std::string path)
        : Name(std::move(name)), Bindings(std::move(bindings)), Path(std::move(path)) {}
    virtual ~TEndPoint() = default;
    // The path alone without bindings; else the binding URL (the asked kind, else the other)
    // + "/" + path.
    virtual std::string UrlFor(bool secure) const;
    std::string Name;
    std::shared_ptr<TBindings> Bindings;
    std::string Path;
};

class TEndPoints {
public:
    void Clear();
    void Add(std::shared_ptr<TEndPoint> endPoint);
    std::shared_ptr<TEndPoint> FindByName(const std::string& name) const;
    // Throws TURLNotFoundException "URL for <name> not found!"; "doX" falls back to "X".
    std::string UrlFor(const std::string& commandName, bool secure) const;
    bool LoadServiceDefinition(const pugi::xml_node& root);
    bool LoadServerList(const pugi::xml_node& root);
    bool Loaded() const;

private:
    bool LoadServiceDefinitionLocked(const pugi::xml_node& root);
    void LoadServerListLocked(const pugi::xml_node& root);

    mutable std::shared_mutex lock_;
    std::vector<std::shared_ptr<TEndPoint>> items_;
    bool loaded_ = false;
};

TEndPoints& EndPoints();

// One row of the fixed table that maps the older document's binding names to server methods.
struct TSrvRec {
    const char* BindingName;
    const char* MethodName;
};
using TSrvRecArray = std::vector<TSrvRec>;
const TSrvRecArray& CommandNames();

// The server methods of the table with that binding name, in table order.
std::vector<std::string> MethodsForBinding(const std::string& bindingName);

} // namespace korvane
