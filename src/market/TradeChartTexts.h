#pragma once
#include "core/Dictionary.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "market/RateFormat.h"
#include "market/TradeSide.h"

#include <string>

namespace korvane {

// The label and hint a chart shows beside a trade, open or closed: "MO," + id + "," + lots +
// side + "," + open rate + ",P/L" + pips + ",AC." + account number, and the dictionary's hint
// template `term` filled with the same values. Main thread.
template <class Trade> void SetTradeChartTexts(Trade& trade, const std::string& term) {
    const std::string lots = FormatAmountText(trade.Lots);
    trade.ChartLabel = "MO," + trade.TradeId + "," + lots + TradeSideText(trade.Side) + "," + trade.OpenRate +
                       ",P/L" + trade.PipPLText + ",AC." + trade.AccountNumber;
    TVarParser vars;
    vars.AddVar("tradeid", trade.TradeId);
    vars.AddVar("lot", lots);
    vars.AddVar("sb", TradeSideText(trade.Side));
    vars.AddVar("pl", trade.PipPLText);
    vars.AddVar("acctn", trade.AccountNumber);
    const std::string hint =
        Dictionary().GetText(term, "Account %acctn% \\n %tradeid% %lot% %sb% \\n PL %pl%");
    trade.ChartHint = UnescapeNewlines(vars.Substitute(hint));
}

} // namespace korvane
