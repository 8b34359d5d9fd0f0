#pragma once
#include <functional>
#include <string>

namespace korvane {

// Runs the compile: empty when it succeeded, else the parser's message (a script error's template
// filled with its values; any other failure gives the template of code 21).
std::string CompileMessage(const std::function<void()>& compile);
// What the trader is told of a failed compile: "Error in studies compilation with message "<message>"".
std::string StudiesCompilationErrorText(const std::string& message);

} // namespace korvane
