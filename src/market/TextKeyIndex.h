#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvane {

// A hash index from a key of N exact texts to an item of a list, kept beside the list so that a
// lookup made per quote or per message costs the same whatever the list's length. The list keeps
// the order callers enumerate; its owner fills the index in list order and says which entry
// wins: AddFirst keeps the item stored first under a key, AddLast the one stored last. Items are
// borrowed; the owner rebuilds the index whenever the list or a key changes. Same thread as the
// list. Lookups take views, so a caller's texts are never copied.
template <size_t N, class T> class TTextKeyIndex {
public:
    using Key = std::array<std::string_view, N>;

    void Clear() { map_.clear(); }
    void Reserve(size_t count) { map_.reserve(count); }
    void AddFirst(const Key& key, T* item) { map_.try_emplace(Stored(key), item); }
    void AddLast(const Key& key, T* item) { map_.insert_or_assign(Stored(key), item); }
    T* Find(const Key& key) const {
        const auto it = map_.find(key);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    using StoredKey = std::array<std::string, N>;

    // FNV-1a over the parts with a separator: keys are a few short codes and ids, for which an
    // inline loop beats a library call.
    struct Hash {
        using is_transparent = void;
        template <class K> size_t operator()(const K& key) const {
            uint64_t h = 14695981039346656037ULL;
            for (const auto& part : key) {
                for (const char c : std::string_view(part))
                    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
                h = (h ^ 0xFFu) * 1099511628211ULL;
            }
            return static_cast<size_t>(h);
        }
    };
    struct Equal {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            for (size_t i = 0; i < N; ++i)
                if (std::string_view(a[i]) != std::string_view(b[i]))
                    return false;
            return true;
        }
    };

    static StoredKey Stored(const Key& key) {
        StoredKey stored;
        for (size_t i = 0; i < N; ++i)
            stored[i] = std::string(key[i]);
        return stored;
    }

    std::unordered_map<StoredKey, T*, Hash, Equal> map_;
};

} // namespace korvane
