#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct TAccountAmountHolder;
class TCurrencyReferenceRatesModel;

// The checks, texts and totals of the new-position dialog, free of widgets so that they are
// tested without a screen. Texts come from the global dictionary: main thread only.

// Orders of this many lots or more for one account go through the dealing desk.
inline constexpr double kMaxLotsPerRequest = 200;

// What OK reads from the dialog and its amount grid.
struct TProposalInput {
    std::string RateText;
    std::string RangeText;
    double TotalAmount = 0;
    int CheckedCount = 0;
    double MaxCheckedAmount = 0;
};

// The outcome of the checks that need no answer from the trader. Every message goes into its
// own error box, in order. Stop: the later checks did not run; Refused: the order must not go,
// though the later checks ran and may add their messages.
struct TProposalValidation {
    bool Stop = false;
    bool Refused = false;
    bool RateRead = false; // OrderRate holds the rate field's value
    std::vector<std::string> Messages;
    double OrderRate = 0;
    int32_t TraderRange = 0;
};

TProposalValidation ValidateProposal(const TProposalInput& input);

// The refusal for checked accounts whose percent share is below their minimum lot; empty when
// every share is allowed.
std::string PAMMinimumLotMessage(const std::vector<TAccountAmountHolder*>& checked);
// Whether the allocated total differs from the typed amount, and the question that then asks
// whether to place anyway.
bool PAMTotalDiffers(double allocated, double entered);
std::string PAMMismatchQuestion(double allocated, double entered);

struct TConfirmationInput {
    std::vector<std::string> AccountNumbers; // "acct_n" of the checked rows in row order
    bool Sell = false;
    double LotSize = 0;
    double WeightedAmount = 0;
    std::string Cur1, Cur2;
    double OrderRate = 0;
    std::string RateText; // as the rate field shows it
    // What differs between market and entry orders.
    std::string OrderType = "Market";
    std::string Duration;
    std::string BS1Buy = "buy ", BS1Sell = "sell";
    bool AmountsShown = true;
};

// The filled buy or sell confirmation template of a market or entry order.
std::string BuildConfirmationText(const TConfirmationInput& input);

// "lots/amount contract-currency" under the grid (`separator` between lots and amount); empty
// without a reference record.
std::string TotalsLineText(double totalAmount, double weightedAmount,
                           const TCurrencyReferenceRatesModel* record, const char* separator = "/");

// "You will be Buying EUR / Selling USD" and its selling form.
std::string TopLineText(bool sell, const std::string& cur1, const std::string& cur2);

} // namespace korvane
