#pragma once
#include <string>

namespace korvane {

// The information window, as the server connection, the market data, the message handling and the
// indicators use it: each adds a notice for the trader. The composition step binds it; unbound,
// a notice is not shown. Called where the notice arises (server errors on the thread that read
// the reply, everything else on the main thread); the window queues it for the main thread.
class IInformationNotices {
public:
    virtual void AddNotice(const std::string& text) = 0;

protected:
    ~IInformationNotices() = default;
};

// Adds the notice when a window is bound (Seam<IInformationNotices>).
void AddInformationNotice(const std::string& text);

} // namespace korvane
