// The registry stand-in's file, as another process or a damaged disk may leave it.
#include "fuzz/FuzzSupport.h"
#include "platform/RegistryStore.h"

#include <functional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const std::string path = fuzz::WriteInput("registry.reg", data, size);
    try {
        TRegistryStore store(path);
        // Walk every key and value the file yields.
        std::function<void(const TRegistryStore::KeyPath&, int)> walk = [&](const TRegistryStore::KeyPath& key,
                                                                            int depth) {
            for (const std::string& name : store.ValueNames(key))
                store.ReadValue(key, name);
            if (depth < 8)
                for (const std::string& sub : store.KeyNames(key)) {
                    TRegistryStore::KeyPath child = key;
                    child.push_back(sub);
                    walk(child, depth + 1);
                }
        };
        walk({}, 0);
    } catch (const ERegistryException&) {
        // The documented failure of an unusable store.
    }
    return 0;
}
