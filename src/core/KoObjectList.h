#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {

class EDtException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EDtObjectListError : public EDtException {
public:
    using EDtException::EDtException;
};

// How a sorted TKoObjectList takes an item whose key is already listed.
enum class TDuplicates { Ignore = 0, Accept = 1, Error = 2 };

// A list that owns its items: every item leaving it (Delete, Remove, Clear, the list's end)
// goes to the free callback, which by default deletes it. Optionally kept sorted by a key
// (the item's address when no key callback is set) and a compare callback (keys as signed
// integers when none is set). Not thread-safe: one owner thread.
template <class T, class Key = intptr_t> class TKoObjectList {
public:
    using FreeCallback = std::function<void(T*)>;
    using KeyCallback = std::function<Key(const T*)>;
    using CompareCallback = std::function<int(const Key&, const Key&)>;

    TKoObjectList() = default;
    TKoObjectList(const TKoObjectList&) = delete;
    TKoObjectList& operator=(const TKoObjectList&) = delete;
    ~TKoObjectList() { Clear(); }

    // Unsorted: appends. Sorted: inserts at the key's place; an equal key with Ignore gives the
    // listed item's index and inserts nothing (the caller still owns the item), with Error
    // throws EDtObjectListError "Duplicates not allowed.", with Accept goes before the equals.
    int Add(T* item) {
        if (!sorted_) {
            items_.push_back(item);
            return Count() - 1;
        }
        bool found = false;
        const int index = Search(KeyOf(item), found);
        if (found && duplicates_ == TDuplicates::Ignore)
            return index;
        if (found && duplicates_ == TDuplicates::Error)
            throw EDtObjectListError("Duplicates not allowed.");
        items_.insert(items_.begin() + index, item);
        return index;
    }

    T* Items(int index) const {
        if (index < 0 || index >= Count())
            throw EDtObjectListError("Index is out of range (" + std::to_string(index) + ").");
        return items_[static_cast<size_t>(index)];
    }
    int Count() const { return static_cast<int>(items_.size()); }
    int IndexOf(const T* item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item)
                return static_cast<int>(i);
        return -1;
    }

    void Delete(int index) {
        T* item = Items(index);
        items_.erase(items_.begin() + index);
        Free(item);
    }
    void Remove(T* item) {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
    }
    void Clear() {
        while (!items_.empty())
            Delete(Count() - 1);
    }

    void SetFreeCallback(FreeCallback callback) { free_ = std::move(callback); }
    void SetKeyCallback(KeyCallback callback) { key_ = std::move(callback); }
    void SetCompareCallback(CompareCallback callback) { compare_ = std::move(callback); }
    void SetDuplicates(TDuplicates mode) { duplicates_ = mode; }
    // Items added from now on go to their key's place; what is listed is not re-sorted.
    void SetSorted(bool sorted) { sorted_ = sorted; }
    bool Sorted() const { return sorted_; }

private:
    Key KeyOf(const T* item) const {
        if (key_)
            return key_(item);
        return static_cast<Key>(reinterpret_cast<intptr_t>(item));
    }
    int Compare(const Key& a, const Key& b) const {
        if (compare_)
            return compare_(a, b);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    // The first equal item's index when found, else where the key belongs.
    int Search(const Key& key, bool& found) const {
        int lo = 0;
        int hi = Count() - 1;
        found = false;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int c = Compare(KeyOf(items_[static_cast<size_t>(mid)]), key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    found = true;
                    if (duplicates_ != TDuplicates::Accept)
                        lo = mid;
                }
            }
        }
        return lo;
    }
    void Free(T* item) {
        if (free_)
            free_(item);
        else
            delete item;
    }

    std::vector<T*> items_;
    TDuplicates duplicates_ = TDuplicates::Ignore;
    FreeCallback free_;
    KeyCallback key_;
    CompareCallback compare_;
    bool sorted_ = false;
};

} // namespace korvane
