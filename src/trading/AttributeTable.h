#pragma once
#include "core/AttributeWalk.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_HAS_ADDRESS_CHECKER 1
#endif
#endif
#ifndef KORVANE_HAS_ADDRESS_CHECKER
#define KORVANE_HAS_ADDRESS_CHECKER 0
#endif

namespace korvane {

// Reads an element's attributes into a message's fields in one pass over the element, rather
// than one search by name per field: each name is found where the last message of the kind had
// it, or else in a small hash table built once per message kind. As with a search by name, the
// first attribute of a name wins and an absent one leaves its field as it was. Built once (a
// function's static); read from any thread.
template <class M, class F, size_t N> class TAttributeTable {
public:
    using Field = std::pair<std::string_view, F M::*>;

    explicit TAttributeTable(const Field (&fields)[N]) : fields_(fields) {
        slots_.fill(Empty);
        for (auto& hint : hints_)
            hint.store(Empty, std::memory_order_relaxed);
        for (size_t i = 0; i < N; ++i) {
            const std::string_view name = fields[i].first;
            if (name.size() < sizeof(TWords::Word)) { // with its ending zero, the name fits
                char bytes[sizeof(TWords::Word)] = {};
                char mask[sizeof(TWords::Word)] = {};
                std::memcpy(bytes, name.data(), name.size());
                std::memset(mask, 0xFF, name.size() + 1);
                std::memcpy(words_[i].Word, bytes, sizeof bytes);
                std::memcpy(words_[i].Mask, mask, sizeof mask);
                words_[i].Fits = true;
            }
            size_t s = Slot(fields[i].first);
            while (slots_[s] != Empty)
                s = (s + 1) & Mask;
            slots_[s] = static_cast<uint8_t>(i);
        }
    }

    void Read(const pugi::xml_node& node, M& message) const {
        uint64_t seen = 0;
        ForEachAttribute(node, [&](size_t place, const char* text, const char* value) {
            // A sender writes a message kind's attributes in one order: the field found at this
            // place last time is tried first, without measuring or hashing the name.
            uint8_t index = Empty;
            if (place < Hints) {
                const uint8_t hint = hints_[place].load(std::memory_order_relaxed);
                if (hint != Empty && Matches(text, hint))
                    index = hint;
            }
            if (index == Empty) {
                // Measured once: the length settles most mismatches, and the rest compare a word
                // at a time.
                index = Find(std::string_view(text));
                if (place < Hints)
                    hints_[place].store(index, std::memory_order_relaxed);
                if (index == Empty)
                    return;
            }
            const uint64_t bit = uint64_t{1} << index;
            if (!(seen & bit)) {
                seen |= bit;
                message.*(fields_[index].second) = value;
            }
        });
    }

private:
    static_assert(N <= 64, "one bit per field");
    static constexpr size_t Slots = 128; // 2^7, at most half full: probes stay short
    static constexpr size_t Mask = Slots - 1;
    static constexpr uint8_t Empty = 0xFF;
    static constexpr size_t Hints = 32;

    // A field's name with its ending zero as two words, and which of their bytes count.
    struct TWords {
        uint64_t Word[2] = {};
        uint64_t Mask[2] = {};
        bool Fits = false; // at most 15 characters
    };
    // Whether the zero-ended text is field i's name. Both words of the text are loaded at once
    // when they lie on its page, which any memory page holds whole: what lies past the text's
    // end there is masked out (not under the address checker, which would object to the read).
    bool Matches(const char* text, uint8_t i) const {
#if !defined(__SANITIZE_ADDRESS__) && !KORVANE_HAS_ADDRESS_CHECKER
        const TWords& w = words_[i];
        constexpr uintptr_t Page = 4096;
        if (w.Fits && (reinterpret_cast<uintptr_t>(text) & (Page - 1)) <= Page - sizeof w.Word) {
            return ((Load<uint64_t>(text) ^ w.Word[0]) & w.Mask[0]) == 0 &&
                   ((Load<uint64_t>(text + 8) ^ w.Word[1]) & w.Mask[1]) == 0;
        }
#endif
        return SameName(text, fields_[i].first);
    }
    uint8_t Find(std::string_view name) const {
        for (size_t s = Slot(name); slots_[s] != Empty; s = (s + 1) & Mask)
            if (Same(fields_[slots_[s]].first, name))
                return slots_[s];
        return Empty;
    }
    // From the length and three characters: cheap, and enough to tell a message's names apart
    // (a collision only costs a probe).
    static size_t Slot(std::string_view name) {
        if (name.empty())
            return 0;
        const auto c = [&name](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(name[i])); };
        const uint64_t key = name.size() | c(0) << 8 | c(name.size() / 2) << 16 | c(name.size() - 1) << 24;
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 57);
    }
    // Names are mostly 4 to 16 characters: two overlapping word loads compare them without a
    // library call, never reading outside either name.
    static bool Same(std::string_view a, std::string_view b) {
        const size_t n = a.size();
        if (n != b.size())
            return false;
        const char* x = a.data();
        const char* y = b.data();
        if (n >= 8 && n <= 16)
            return Load<uint64_t>(x) == Load<uint64_t>(y) && Load<uint64_t>(x + n - 8) == Load<uint64_t>(y + n - 8);
        if (n >= 4 && n < 8)
            return Load<uint32_t>(x) == Load<uint32_t>(y) && Load<uint32_t>(x + n - 4) == Load<uint32_t>(y + n - 4);
        if (n < 4) {
            for (size_t i = 0; i < n; ++i)
                if (x[i] != y[i])
                    return false;
            return true;
        }
        return std::memcmp(x, y, n) == 0;
    }
    template <class W> static W Load(const char* p) {
        W word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    const Field (&fields_)[N];
    std::array<TWords, N> words_{};
    std::array<uint8_t, Slots> slots_;
    // Only a guess, checked on use: any thread may read or overwrite it.
    mutable std::array<std::atomic<uint8_t>, Hints> hints_;
};

} // namespace korvane
