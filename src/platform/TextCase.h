#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// Case-insensitive comparison of UTF-8 names, the way the original platform compared INI keys,
// registry keys and file names. ASCII takes a fast path; other UTF-8 text is case-folded by Qt;
// a text that is not valid UTF-8 has only its ASCII letters folded, its other bytes compare
// exactly. Pure functions, any thread.

// The case-folded form of a name: equal for names that compare equal.
std::string FoldCase(std::string_view text);

bool SameText(std::string_view a, std::string_view b);

// <0, 0, >0 like strcmp, on the case-folded forms.
int CompareText(std::string_view a, std::string_view b);

// Upper case of a UTF-8 text (locale-independent).
std::string UpperCase(std::string_view text);

// Hash and equality of names as SameText compares them, for hash maps keyed by names that ignore
// case. Transparent: a lookup by an ASCII string_view folds nothing into a copy.
struct TextCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
};
struct TextCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};

} // namespace korvane
