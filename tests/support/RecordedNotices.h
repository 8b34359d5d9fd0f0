#pragma once
// Records the information notices in a list while it lives; any thread may add one.
#include "core/Seam.h"
#include "server/InformationNotices.h"

#include <mutex>
#include <string>
#include <vector>

namespace korvane::test {

class RecordedNotices final : public IInformationNotices {
public:
    explicit RecordedNotices(std::vector<std::string>& into) : into_(into) { BindSeam<IInformationNotices>(this); }
    ~RecordedNotices() { BindSeam<IInformationNotices>(nullptr); }
    RecordedNotices(const RecordedNotices&) = delete;
    RecordedNotices& operator=(const RecordedNotices&) = delete;

    void AddNotice(const std::string& text) override {
        std::lock_guard g(lock_);
        into_.push_back(text);
    }

private:
    std::mutex lock_;
    std::vector<std::string>& into_;
};

} // namespace korvane::test
