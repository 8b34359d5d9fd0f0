/*
 * Turns a quote-server error code into its message by table lookup.
 */
#include "services/DdeErrors.h"

#include <array>

namespace korvane {

std::string DdeErrorText(uint32_t code) {
    static constexpr std::array<const char*, 18> Texts = {
        "Timeout on sync advise request",
        "Server is busy",
        "Timeout on sync data request",
        "DDEML not initialised",
        "Invalid request",
        "Timeout on sync exec request",
        "Invalid parameter in request",
        "Server ran out of buffer memory",
        "Memory allocation error",
        "Request not processed by server",
        "No conversation established",
        "Timeout on sync poke request",
        "PostMessage failed",
        "Sync request already in progress",
        "Server died",
        "DDEML Internal error",
        "Timeout on unadvise request",
        "Invalid transaction ID",
    };
    // The code indexes the table from 0x4000, so 0x4001 gives "Server is busy", while 0x4012 or
    // any code below 0x4000 gives "".
    if (code < 0x4000 || code >= 0x4000 + Texts.size())
        return "";
    return Texts[code - 0x4000];
}

} // namespace korvane
