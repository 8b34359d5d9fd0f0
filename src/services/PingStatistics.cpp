/*
 * Counts the replies of a ping run and turns each into a log line, flagged red when it is not an
 * echo; Apply updates the running figures that the panel methods read.
 */
#include "services/PingStatistics.h"

#include "core/FloatText.h"
#include "services/NetworkProbes.h"

#include <algorithm>

namespace korvane {

TPingStatistics::TLine TPingStatistics::Apply(const TEchoReply& reply) {
    lastSequence_ = reply.Sequence;
    switch (reply.Status) {
    case EchoStatus::Echo: {
        ++received_;
        sum_ += reply.TimeMs;
        // shortest_ starts at -1 to mean no reply yet, so the first echo sets it directly.
        shortest_ = shortest_ < 0 ? reply.TimeMs : std::min<int64_t>(shortest_, reply.TimeMs);
        longest_ = std::max<int64_t>(longest_, reply.TimeMs);
        // A zero time prints as "time<1 ms", any other as "time=12 ms".
        const std::string time = reply.TimeMs == 0 ? "<1" : "=" + std::to_string(reply.TimeMs);
        return {std::to_string(reply.Bytes) + " bytes from " + reply.Source + ": icmp_seq=" +
                    std::to_string(reply.Sequence) + " ttl=" + std::to_string(reply.Ttl) + " time" + time + " ms",
                false};
    }
    // Unavailable counts as neither received nor lost.
    case EchoStatus::Unavailable:
        return {EchoNotPermittedText, true};
    case EchoStatus::Error:
        ++lost_;
        return {"An error has occurred", true};
    case EchoStatus::Timeout:
        ++lost_;
        return {"Timeout occurred before a response was received.", true};
    case EchoStatus::Unreachable:
        ++lost_;
        return {"The address for the ICMP message is not available.", true};
    case EchoStatus::TtlExpired:
        ++lost_;
        return {"Time-To-Live exceeded for an ICMP response.", true};
    }
    return {};
}

std::string TPingStatistics::TimesPanel() const {
    if (received_ == 0)
        return "";
    // Times 10, 20 and 31 give shortest 10, longest 31 and an average of 61 / 3, passed to
    // FormatFloat with "0.0".
    return std::to_string(shortest_) + "/" + FormatFloat("0.0", double(sum_) / double(received_)) + "/" +
           std::to_string(longest_) + " ms";
}

} // namespace korvane
