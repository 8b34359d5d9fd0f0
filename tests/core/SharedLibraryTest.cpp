#include "core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace korvane;

namespace {

std::string ErrorOf(auto&& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// A library or function opened at first use that is not there says which one is missing.
TEST(SharedLibrary, MissingLibraryOrFunctionIsNamed) {
    EXPECT_EQ(ErrorOf([] {
                  OpenSharedLibrary("libkorvane-absent.so.7");
              }).rfind("Cannot load libkorvane-absent.so.7: ", 0),
              0u);
    void* libc = OpenSharedLibrary("libc.so.6");
    EXPECT_EQ(ErrorOf([libc] { SharedLibrarySymbol(libc, "libc.so.6", "korvane_absent_function"); }),
              "libc.so.6 lacks korvane_absent_function");
    void (*exitFunction)(int) = nullptr;
    ResolveSharedLibraryFunction(libc, "libc.so.6", "exit", exitFunction);
    EXPECT_NE(exitFunction, nullptr);
}
