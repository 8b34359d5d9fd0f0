#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace korvane::test {

// The message of the E that f throws, or "no error" when it throws nothing.
template <class E = std::exception> std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "no error";
}

} // namespace korvane::test
