#pragma once
#include "platform/IcmpEcho.h"

#include <cstdint>
#include <string>

namespace korvane {

// The running figures of a ping run and the texts of its log and status panels. Main thread.
class TPingStatistics {
public:
    struct TLine {
        std::string Text;
        bool Red = false;
    };

    void Reset() { *this = TPingStatistics(); }
    // Counts one reply and gives its log line.
    TLine Apply(const TEchoReply& reply);

    // "Sent = <sequence of the last reply>", "Lost = <n>", "<shortest>/<average>/<longest> ms"
    // (empty before the first reply received).
    std::string SentPanel() const { return "Sent = " + std::to_string(lastSequence_); }
    std::string LostPanel() const { return "Lost = " + std::to_string(lost_); }
    std::string TimesPanel() const;

    int64_t Received() const { return received_; }
    int64_t Lost() const { return lost_; }

private:
    int64_t received_ = 0;
    int64_t lost_ = 0;
    int64_t sum_ = 0;
    int64_t shortest_ = -1;
    int64_t longest_ = -1;
    int lastSequence_ = 0;
};

} // namespace korvane
