#pragma once
#include <stdexcept>
#include <string>

namespace korvane {

// Failure of the options: a missing or mistyped option, a bad tree addition, an unreadable
// options file.
class EpropException : public std::runtime_error {
public:
    explicit EpropException(const std::string& message) : std::runtime_error(message) {}
};

// A strict options load refused the file's version.
class EpropVersionException : public EpropException {
public:
    explicit EpropVersionException(const std::string& message) : EpropException(message) {}
};

} // namespace korvane
