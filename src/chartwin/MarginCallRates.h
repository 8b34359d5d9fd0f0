#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// The margin-call rates of the chart toolbar: one row per account whose trades the chart shows
// (every account, or the marked ones), each the account's number and the rate at which its
// position in the instrument would run out of usable margin ("N/A" without a position).
struct TMarginCallRates {
    // The toolbar item's caption: the one rate that matters when exactly one account shows or
    // exactly one holds the instrument, else "MCRates".
    std::string Caption;
    std::vector<std::pair<std::string, std::string>> Rows;
};

// Reads the global accounts, positions and quotes: main thread only.
TMarginCallRates MarginCallRatesOf(bool allAccounts, int32_t instrumentId);

} // namespace korvane
