#include "orders/NewPositionOrder.h"

#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/RateFormat.h"
#include "orders/AccountAmounts.h"
#include "platform/TextCase.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace korvane {

namespace {

std::string Text(const char* term, const char* def) {
    return Dictionary().GetText(term, def);
}

// The first "%Hedge%", in any case, leaves the template.
std::string WithoutHedgeVariable(std::string templ) {
    static const std::string variable = "%hedge%";
    for (size_t i = 0; i + variable.size() <= templ.size(); ++i)
        if (SameText(std::string_view(templ).substr(i, variable.size()), variable)) {
            templ.erase(i, variable.size());
            break;
        }
    return templ;
}

std::string Fixed(double value, int digits) {
    return FormatFixed(value, 15, digits);
}

} // namespace

TProposalValidation ValidateProposal(const TProposalInput& input) {
    TProposalValidation result;
    auto fail = [&](const char* term, const char* def) { result.Messages.push_back(Text(term, def)); };

    double rate = -1;
    try {
        rate = StrToFloatAnySep(input.RateText);
    } catch (const std::invalid_argument&) {
        // not a number: refused below like a negative rate
    }
    if (!(rate >= 0)) {
        fail("Proposal_Win.invalidRate", "You must enter number in rate field!");
        result.Stop = result.Refused = true;
        return result;
    }
    result.OrderRate = rate;
    result.RateRead = true;
    if (!(input.TotalAmount > 0)) {
        fail("Proposal_Win.invalidVolume", "You must enter number in Volume field!");
        result.Stop = result.Refused = true;
        return result;
    }
    if (!TryParseInt(input.RangeText, result.TraderRange)) {
        fail("Proposal_Win.invalidTraderRange", "You must enter number in \"Trader Rate\" field!");
        result.Refused = true;
    }
    if (input.CheckedCount < 1) {
        fail("Proposal_Win.invalidAccountCount", "You must select one or more accounts!");
        result.Stop = result.Refused = true;
        return result;
    }
    if (input.MaxCheckedAmount >= kMaxLotsPerRequest) {
        TVarParser parser;
        parser.AddVar("maxlotcount", FloatToStr(kMaxLotsPerRequest));
        result.Messages.push_back(parser.Substitute(
            Text("TProposal_WinMaxLotCountMsg", "Any trades placed for %maxlotcount% lots or more must be "
                                                "executed via telephone through the dealing desk.")));
        result.Refused = true;
    }
    return result;
}

std::string PAMMinimumLotMessage(const std::vector<TAccountAmountHolder*>& checked) {
    std::string lines;
    for (const auto* holder : checked) {
        if (!holder->account)
            continue;
        const double minimum = std::pow(10.0, -AccountMinLotSize(*holder->account));
        if (holder->amount < minimum)
            lines += "Minimum allowed amount for account \"" + holder->account->acct_n + "\" is " +
                     FormatFloat("0.0####", minimum) +
                     ", requested = " + FormatFloat("0.0####", holder->amount) + "\r\n";
    }
    if (lines.empty())
        return {};
    return "Operation aborted! Not all orders meet the minimum lot size requirement.\r\n\r\n" + lines +
           "\r\nPlease try again.";
}

bool PAMTotalDiffers(double allocated, double entered) {
    // Shares are cut to 5 decimals, so anything below that is summation noise.
    return std::fabs(allocated - entered) > 1e-9;
}

std::string PAMMismatchQuestion(double allocated, double entered) {
    char text[400];
    std::snprintf(
        text, sizeof text,
        "PAM calculated total amount for selected accounts (%.5f lots) does not match amount entered "
        "(%.1f).\r\nWhould you like to place these orders anyway?",
        allocated, entered);
    return text;
}

std::string BuildConfirmationText(const TConfirmationInput& input) {
    std::string accounts;
    for (const auto& number : input.AccountNumbers)
        accounts += (accounts.empty() ? "" : ", ") + number;
    const double units = input.LotSize * input.WeightedAmount;
    TVarParser parser;
    parser.AddVar("acctlist", accounts);
    parser.AddVar("BS1", input.Sell ? input.BS1Sell : input.BS1Buy);
    parser.AddVar("Amount1", input.AmountsShown ? Fixed(units, 0) : "");
    parser.AddVar("cur1", input.Cur1);
    parser.AddVar("BS2", input.Sell ? "buy " : "sell ");
    parser.AddVar("Amount2", input.AmountsShown ? Fixed(input.OrderRate * units, 2) : "");
    parser.AddVar("cur2", input.Cur2);
    parser.AddVar("rate", input.RateText);
    parser.AddVar("Duration", input.Duration);
    parser.AddVar("OrderType", input.OrderType);
    const std::string templ =
        input.Sell ? Text("OrdersRequestmsgConfirmMsgSell",
                          "On account %acctlist% are placing %Duration% %OrderType% order to sell "
                          "%Amount1%%cur1%(buy %Amount2% %cur2%) at %rate%")
                   : Text("OrdersRequestmsgConfirmMsgBuy",
                          "On account %acctlist% are placing %Duration% %OrderType% order to buy "
                          "%Amount1%%cur1%(sell %Amount2% %cur2%) at %rate%");
    return parser.Substitute(WithoutHedgeVariable(templ));
}

std::string TotalsLineText(double totalAmount, double weightedAmount,
                           const TCurrencyReferenceRatesModel* record, const char* separator) {
    if (!record)
        return {};
    return FormatAmountText(totalAmount) + separator +
           FormatCurrencyAmount(record->ContractCurrency, record->LotSize * weightedAmount) + " " +
           record->ContractCurrency;
}

std::string TopLineText(bool sell, const std::string& cur1, const std::string& cur2) {
    TVarParser parser;
    parser.AddVar("account", "");
    parser.AddVar("cur1", cur1);
    parser.AddVar("cur2", cur2);
    return parser.Substitute(
        sell ? Text("Proposal_Win.MessageSell", "You will be Selling %cur1% /Buying %cur2%")
             : Text("Proposal_Win.MessageBuy", "You will be Buying %cur1% / Selling %cur2%"));
}

} // namespace korvane
