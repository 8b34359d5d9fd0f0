#pragma once
#include <string>
#include <string_view>

namespace korvane {

// "%HH" escapes (upper-case hex) for texts that must stand where some bytes are not allowed
// (file names, key lines of the registry file): the caller says which bytes to escape, so two
// different texts stay different once escaped. Pure functions, any thread.

// The text with every byte for which mustEscape is true written as "%HH".
std::string PercentEscape(std::string_view text, bool (*mustEscape)(unsigned char c));

// Reads "%HH" back to its byte; a "%" not followed by two hex digits stays as it is.
std::string PercentUnescape(std::string_view text);

// The value of one hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);

} // namespace korvane
