#pragma once
#include <string>

namespace korvane {

// A place in a script as an editor shows it: 0-based line, and column counted in characters
// (not bytes) from the line's start.
struct TScriptLineColumn {
    int Line = 0;
    int Column = 0;
};

// The place of a byte offset into script text whose lines end in CR LF (each line break counts
// two). An offset past the end gives the end; a negative one the start.
TScriptLineColumn ScriptOffsetToLineColumn(const std::string& text, int offset);

// Bytes of blank (space, tab, CR, LF) before the script's first other character: the checker
// counts its error position from there.
int LeadingBlankCount(const std::string& text);

} // namespace korvane
