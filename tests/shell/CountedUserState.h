#pragma once
// A user state that counts its loads and saves, and raises `failure` when one is set.
#include "shell/UserState.h"

#include <stdexcept>
#include <string>

namespace korvane::test {

struct CountedUserState final : IUserState {
    int loads = 0;
    int saves = 0;
    std::string failure;

    void Load() override {
        ++loads;
        RaiseFailure();
    }
    void Save() override {
        ++saves;
        RaiseFailure();
    }

private:
    void RaiseFailure() const {
        if (!failure.empty())
            throw std::runtime_error(failure);
    }
};

} // namespace korvane::test
