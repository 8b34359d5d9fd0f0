#include "server/InformationNotices.h"

#include <atomic>

namespace korvane {

namespace {
std::atomic<IInformationNotices*> BoundNotices{nullptr};
}

void SetInformationNotices(IInformationNotices* notices) {
    BoundNotices = notices;
}

IInformationNotices* InformationNotices() {
    return BoundNotices;
}

void AddInformationNotice(const std::string& text) {
    if (IInformationNotices* notices = BoundNotices.load())
        notices->AddNotice(text);
}

} // namespace korvane
