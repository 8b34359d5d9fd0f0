#pragma once
#include "server/InformationNotices.h"

namespace korvane {

// Implementations of seams whose serving subsystem cannot see the interface (it sits in a library
// the server does not link, or below it): each forwards to that subsystem. The composition step
// owns them. Main thread unless a seam says otherwise.

// The information window shows the notices.
class TInformationWindowNotices final : public IInformationNotices {
public:
    void AddNotice(const std::string& text) override;
};

} // namespace korvane
