#pragma once
#include "chart/ChartObject.h"
#include "chart/LabeledLines.h"
#include "chart/OrderLines.h"
#include "chartwin/TradeLineSettings.h"
#include "market/OpenPositionModel.h"
#include "market/OrderListModel.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/SummaryOpenPositionContainer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class Tgroup;
class TGraphicsScreen;

// The models a pass shows, kept between passes (the summary models are renewed in place).
struct TTradeLineModels {
    std::vector<TOpenPositionPtr> Positions;
    TChartModelList Summaries;
    std::vector<TPAMOpenPositionPtr> PAMPositions;
    std::vector<TPAMOrderListPtr> PAMOrders;
    std::vector<IOrderListModelPtr> Orders;

    // Refilled from the program's trade containers for that instrument.
    void Fill(int32_t instrumentId, const TTradeLineSettings& settings);
};

// What a trade-line pass leaves for the next one and for its pane. A pass that ran out of room
// notes where it stopped; the next pass over the same trades and orders (no summaries or
// consolidated lines), with the group as that pass left it, goes on from there without looking
// at the lines already made, so that each turn of thousands of new trades costs the lines it makes.
struct TTradeLinePass {
    bool Resumed = false;        // the last pass went on from where the one before stopped
    std::vector<Torder*> Made;   // the lines the last pass made
    bool Stopped = false;        // the last pass left models without a line
    uint64_t Revision = 0;       // the group as it left it
    std::vector<const void*> Listed;          // the trades, then the orders, it was given
    size_t Trades = 0;                        // how many of those are trades
    std::vector<bool> TradeShown, OrderShown; // which already had a line
    size_t NextTrade = 0, NextOrder = 0;      // where it stopped making lines
};

// Keeps a pane's trade lines in step with the models: lines whose model is still listed stay
// (so a selected or styled line survives), the others are taken out of the selection and freed,
// new models get lines, and stop and limit lines are attached to their order or trade line and
// numbered 20, 30, ... (plain orders first). Individual trade lines the pass did not make are
// left alone. Main thread.
// unselect: called for a line before it is freed, so that the pane's selection drops it.
// looks: the chart model whose remembered looks new lines take (none: the class looks).
// maxNewLines: at most that many lines are made; answers false when models were left without a
// line, for a later pass to go on (in the order a single pass would have made them). Until the
// pass that makes the last line, a stop or limit line that finds nothing to hang on is kept.
// pass: carried from pass to pass (see TTradeLinePass); none makes every pass a whole one.
bool SyncTradeLines(Tgroup& objects, const TChartObjectContext& context, const TTradeLineModels& models,
                    const std::function<void(TBg*)>& unselect, TGraphicsScreen* looks = nullptr,
                    size_t maxNewLines = SIZE_MAX, TTradeLinePass* pass = nullptr);

// The price alerts of an instrument as copies (the alerts subsystem implements it, and the
// composition step binds it, read through Seam<IPriceAlertSource>()); nullopt while the list
// cannot tell, so that a pane keeps its alert lines. Unbound, a pane keeps them too.
class IPriceAlertSource {
public:
    virtual ~IPriceAlertSource() = default;
    virtual std::optional<std::vector<std::unique_ptr<IPriceAlertModel>>> CopiesOf(int32_t instrumentId) = 0;
};

// An alert line whose copy is listed takes the copy and its price (the line, and so its
// selection, stays); the other alert lines go; each remaining copy gets a new line.
void SyncPriceAlertLines(Tgroup& objects, const TChartObjectContext& context, int32_t instrumentId,
                         const std::function<void(TBg*)>& unselect);

// The same for the indicator orders a pane shows (its unique id): with every account those of
// the pane and the instrument, otherwise those of the pane on a selected account.
void SyncIndicatorOrderLines(Tgroup& objects, const TChartObjectContext& context, int32_t instrumentId,
                             double paneId, bool allAccounts, const std::function<void(TBg*)>& unselect);

// Tools whose alert is no longer registered go back to mode 0: the horizontal Fibonacci tools
// checked against the Fibonacci level alerts (fibonacciTools), the others against the tools'
// alerts; nothing while the program has that list.
void SyncToolAlerts(Tgroup& objects, bool fibonacciTools);

} // namespace korvane
