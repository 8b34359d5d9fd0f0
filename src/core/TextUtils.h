#pragma once
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// Small text helpers shared by every subsystem. Pure functions, any thread.

// 'B' gives 'S'; any other side gives 'B'.
char OppositeSide(char side);

// "BUY" for "B", "SELL" for "S" (either case), empty for anything else.
std::string BuySellText(const std::string& side);

// Backslash + "n" becomes CR LF; every other character is copied unchanged.
std::string UnescapeNewlines(const std::string& text);

// All CR and LF removed.
std::string RemoveLineBreaks(const std::string& text);
// Without leading and trailing blanks, tabs and line breaks.
std::string TrimWhiteSpace(const std::string& text);
// Without the leading and trailing blanks (' ' only).
std::string TrimBlanks(const std::string& text);
// Without the leading and trailing blanks and control characters (bytes up to ' ').
std::string TrimBlanksAndControls(const std::string& text);
// All blanks removed.
std::string RemoveSpaces(const std::string& text);
std::string CopyText(const std::string& text);
// "(" + text + ")".
std::string Parenthesize(const std::string& text);
// True when the text begins with "PK" (a ZIP archive read as text).
bool IsZipText(const std::string& text);

// The built-in English texts 1..21 ("Candle", "Bar", … "Error"); empty outside that range.
std::string DefaultText(int number);

// 1-based position of the first occurrence of part at or after the 1-based start; 0 when none.
size_t PosFrom(const std::string& part, const std::string& text, size_t start);

// The name itself when the taken names (compared case-insensitively) do not hold it; else the
// name without a trailing "(digits)" part, followed by "(2)", "(3)", … until it is free.
std::string MakeUniqueName(const std::string& name, const std::vector<std::string>& taken);

// A payload holding one text, for list items.
struct TStringObject {
    TStringObject() = default;
    explicit TStringObject(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

// The shared exchange sort: for each i and each later j, items i and j are swapped when
// compare(item i, item j) > 0. Not stable.
template <class T, class Compare> void SortList(std::vector<T>& list, Compare compare) {
    for (size_t i = 0; i + 1 < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (compare(list[i], list[j]) > 0)
                std::swap(list[i], list[j]);
}

} // namespace korvane
