// The trade-line, price-alert and tool-alert passes of a price pane over a group of objects.
#include "chartwin/TradeObjectSync.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/FibonachiTools.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/PositionLines.h"
#include "chart/VGridDescr.h"
#include "market/OrderListContainer.h"
#include "market/OrderListModel.h"
#include "settings/DrawingGlobals.h"
#include "core/ReleaseInSlices.h"
#include "core/Seam.h"
#include "support/FreedOverTurns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

using namespace korvane;

namespace {

// A fixed price alert that reports a given id and price, with 4 decimals.
class TAlertCopy : public IPriceAlertModel {
public:
    TAlertCopy(std::string id, double price) : id_(std::move(id)), price_(price) {}
    std::string Id() const override { return id_; }
    double Price() const override { return price_; }
    int Decimals() const override { return 4; }

private:
    std::string id_;
    double price_;
};

// A price-alert source that can be switched between having a list and having none. Copies come out
// in the map's key order, and the int32_t argument is ignored.
class TAlerts : public IPriceAlertSource {
public:
    // std::nullopt stands for "no list". The passes are expected to keep their lines when they get
    // it.
    std::optional<std::vector<std::unique_ptr<IPriceAlertModel>>> CopiesOf(int32_t) override {
        if (!listed)
            return std::nullopt;
        std::vector<std::unique_ptr<IPriceAlertModel>> copies;
        for (const auto& [id, price] : prices)
            copies.push_back(std::make_unique<TAlertCopy>(id, price));
        return copies;
    }
    bool listed = true;
    std::map<std::string, double> prices;
};

// A tool alert list that only records ids. Add appends the alert's id, Remove erases every equal
// id, and Ids reports std::nullopt while listed is false. It is used for both the drawing-tool
// list and the Fibonacci list.
template <class List = IDrawToolAlertList> class TToolIds : public List {
public:
    void Add(const TToolAlert& a, bool) override { ids.push_back(a.Id); }
    void Update(const TToolAlert&) override {}
    void Remove(const std::string& id) override { std::erase(ids, id); }
    std::optional<std::vector<std::string>> Ids() const override {
        return listed ? std::optional(ids) : std::nullopt;
    }
    bool listed = true;
    std::vector<std::string> ids;
};

class TradeObjectSync : public ::testing::Test {
protected:
    // The drawing globals are set up for a 1024 by 768 screen at 96, and the price axis is given a
    // length of 200.
    TradeObjectSync() {
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetLength(200);
    }
    // The group is cleared before the seams are unbound, so that armed tools can still unregister
    // from the lists while those lists are bound.
    ~TradeObjectSync() override {
        objects.Clear(true);
        BindSeam<IPriceAlertSource>(nullptr);
        BindSeam<IDrawToolAlertList>(nullptr);
        BindSeam<IFibAlertList>(nullptr);
    }
    // A trade with only its id and open rate set, which is all that the trade-line pass reads in
    // these tests.
    static TOpenPositionPtr Trade(const std::string& id, double rate) {
        auto trade = std::make_shared<TOpenPositionModel>();
        trade->TradeId = id;
        trade->OpenRateValue = rate;
        return trade;
    }
    // tradeId hangs a stop or limit on a trade, and ifExecuted hangs it on another order. An id
    // that names nothing leaves the order with nothing to hang on.
    static IOrderListModelPtr Order(const std::string& id, const std::string& type, double rate,
                                    const std::string& tradeId = "", const std::string& ifExecuted = "") {
        auto order = std::make_shared<TOrderListModel>();
        order->SetOrderId(id);
        order->SetCondType(type);
        order->SetRate(rate);
        order->SetTradeId(tradeId);
        order->SetIfExecutedOrderId(ifExecuted);
        return order;
    }
    // Every line that the pass hands to the unselect callback is recorded in the order of the
    // calls.
    void Sync() {
        SyncTradeLines(objects, context, models, [this](TBg* line) { unselected.push_back(line); });
    }
    // Matches on the exact type through typeid, so a line of a derived class counts only under its
    // own type and not under its base.
    template <class T> std::vector<T*> Lines() const {
        std::vector<T*> lines;
        for (TBg* m : objects.Members())
            if (auto* line = dynamic_cast<T*>(m); line && typeid(*line) == typeid(T))
                lines.push_back(line);
        return lines;
    }
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    // New lines start in the Default layer; the pass moves them into the layers named by their
    // kind.
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("Default"), &layers};
    Tgroup objects{context};
    TTradeLineModels models;
    std::vector<TBg*> unselected;
};

} // namespace

// The trade gets a line in OpenPositions. Entry stop O1 goes to PendingOrders. O2, a stop on T1,
// goes to the conditional layer with LinkKind 1 and is linked to the position line. O3, executed
// if O1 is, has LinkKind 0 and is linked to O1's line. O4 names a trade that does not exist and is
// dropped. The orders are stacked at 20, 30 and 40.
TEST_F(TradeObjectSync, TradesAndOrdersGetLinesThatSurviveLaterPasses) {
    TOpenPositionPtr trade = Trade("T1", 1.2);
    models.Positions = {trade};
    models.Orders = {Order("O1", "ES", 1.1), Order("O2", "S", 1.15, "T1"), Order("O3", "L", 1.3, "", "O1"),
                     Order("O4", "S", 1.0, "gone")};
    Sync();
    ASSERT_EQ(Lines<TPosition>().size(), 1u);
    TPosition* position = Lines<TPosition>()[0];
    EXPECT_EQ(position->Price, 1.2);
    EXPECT_EQ(position->Layer()->Name(), "OpenPositions");
    EXPECT_TRUE(position->PassMark);
    const std::vector<Torder*> orders = Lines<Torder>();
    ASSERT_EQ(orders.size(), 3u) << "a stop with nothing to hang on is dropped";
    EXPECT_EQ(orders[0]->Layer()->Name(), "PendingOrders");
    EXPECT_EQ(orders[1]->Layer()->Name(), "ConditionalStoplossOrLimitOrders");
    EXPECT_EQ(orders[1]->LinkKind, 1);
    EXPECT_EQ(orders[1]->LinkedLine, position);
    EXPECT_EQ(orders[2]->LinkKind, 0);
    EXPECT_EQ(orders[2]->LinkedLine, orders[0]);
    EXPECT_EQ(orders[0]->StackNumber, 20);
    EXPECT_EQ(orders[1]->StackNumber, 30);
    EXPECT_EQ(orders[2]->StackNumber, 40);

    // Removing O4 and O2 keeps the same line objects for T1, O1 and O3. The callback is then
    // called for O2's line, after the call made in the first pass.
    models.Orders.pop_back();
    models.Orders.erase(models.Orders.begin() + 1); // the stop on the trade is gone
    Sync();
    EXPECT_EQ(Lines<TPosition>(), std::vector<TPosition*>{position}) << "the same line stays";
    EXPECT_EQ(Lines<Torder>(), (std::vector<Torder*>{orders[0], orders[2]}));
    ASSERT_EQ(unselected.size(), 2u) << "the stop without a line, then the stop that went";
    EXPECT_EQ(unselected[1], orders[1]);

    models.Positions.clear();
    models.Orders.clear();
    // This line was never marked by a pass, so an empty model set leaves it in place.
    auto foreign = NewChartObject<TPosition>(context, 0.0, 1.0);
    foreign->SetModel(Trade("X", 1.0));
    TPosition* kept = foreign.get();
    objects.Add(foreign.release());
    Sync();
    EXPECT_EQ(Lines<TPosition>(), std::vector<TPosition*>{kept}) << "a line without the pass mark stays";
    EXPECT_TRUE(Lines<Torder>().empty());
}

// A pass that may make only a few lines leaves the rest to the next; passes repeated until one
// completes end where a single pass ends: the same lines in the same order, numbered and linked
// alike, and the stop with nothing to hang on dropped only then.
TEST_F(TradeObjectSync, LinesMadeOverSeveralPassesEqualThoseOfOne) {
    // 11 trades and 5 orders give 16 models. O3 hangs on a trade that does not exist, so a
    // complete pass keeps 15 lines.
    std::vector<TOpenPositionPtr> trades;
    for (int i = 0; i < 11; ++i)
        trades.push_back(Trade("T" + std::to_string(i), 1.1 + i * 0.001));
    const std::vector<IOrderListModelPtr> orders = {
        Order("O1", "S", 1.0, "T10"), Order("O2", "L", 1.3, "", "O4"), Order("O3", "S", 1.0, "gone"),
        Order("O4", "ES", 1.2), Order("O5", "L", 1.4, "T0")};
    // Each line is reduced to its model, stack number, link kind and linked model, so the results
    // of different runs compare without depending on line addresses. A position counts as stack 0
    // and link -1.
    const auto shown = [this] {
        std::vector<std::tuple<const void*, int32_t, int, const void*>> lines;
        for (TBg* m : objects.Members()) {
            auto* line = static_cast<Torder*>(m);
            const auto* position = dynamic_cast<TPosition*>(m);
            const auto model = [](const Torder* l) -> const void* {
                if (const auto* p = dynamic_cast<const TPosition*>(l))
                    return p->GetPositionModel().get();
                return l ? l->GetModel().get() : nullptr;
            };
            lines.emplace_back(model(line), position ? 0 : line->StackNumber, position ? -1 : line->LinkKind,
                               position ? nullptr : model(line->LinkedLine));
        }
        return lines;
    };
    models.Positions = trades;
    models.Orders = orders;
    Sync();
    const auto single = shown();
    ASSERT_EQ(single.size(), 15u);
    objects.Clear(true);

    // Each pass whole, or each going on where the one before stopped.
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "carried" : "whole");
        objects.Clear(true);
        TTradeLinePass pass;
        int passes = 0;
        // With a budget of 4 lines, three passes stop at 4, 8 and 12 lines and the fourth
        // completes. A whole pass starts over each time but keeps the lines already made. A
        // carried pass records the 4 lines it made and sets Resumed.
        while (!SyncTradeLines(objects, context, models, nullptr, nullptr, 4, carried ? &pass : nullptr)) {
            ++passes;
            ASSERT_EQ(objects.Count(), 4 * passes) << "the stop on no trade is kept until the last pass";
            EXPECT_EQ(pass.Made.size(), carried ? 4u : 0u);
        }
        EXPECT_EQ(passes, 3);
        EXPECT_EQ(pass.Resumed, carried);
        EXPECT_EQ(shown(), single);
    }
}

// A pass goes on where the last one stopped only while the trades, the orders and the group are
// as it left them; otherwise it is a whole pass, and the passes still end as one pass would.
TEST_F(TradeObjectSync, ACarriedPassGoesOnOnlyWhileTradesAndGroupHold) {
    // 10 trades with a budget of 4 leave the first pass incomplete at 4 lines. Each change must
    // make the next pass start whole. The passes after that resume, and the final lines must match
    // the listed trades exactly.
    for (int i = 0; i < 10; ++i)
        models.Positions.push_back(Trade(std::to_string(700000 + i), 1.1 + i * 0.001));
    const auto trades = [this] {
        std::vector<const TOpenPositionModel*> shown;
        for (TPosition* line : Lines<TPosition>())
            shown.push_back(line->GetPositionModel().get());
        return shown;
    };
    const std::function<void()> changes[] = {
        [this] { // a trade not yet shown closes, a new one comes
            // Index 6 lies beyond the first 4 trades and the new trade comes after all of them, so
            // neither has a line yet.
            models.Positions.erase(models.Positions.begin() + 6);
            models.Positions.push_back(Trade("700010", 1.2));
        },
        [this] { // a trade already shown closes
            models.Positions.erase(models.Positions.begin() + 1);
        },
        [this] { // another line joins the group
            auto other = NewChartObject<TPosition>(context, 0.0, 1.0);
            other->SetModel(Trade("X", 1.0));
            objects.Add(other.release());
        },
    };
    const std::vector<TOpenPositionPtr> start = models.Positions;
    for (const auto& change : changes) {
        objects.Clear(true);
        models.Positions = start;
        TTradeLinePass pass;
        ASSERT_FALSE(SyncTradeLines(objects, context, models, nullptr, nullptr, 4, &pass));
        change();
        SyncTradeLines(objects, context, models, nullptr, nullptr, 4, &pass);
        EXPECT_FALSE(pass.Resumed);
        while (!SyncTradeLines(objects, context, models, nullptr, nullptr, 4, &pass))
            EXPECT_TRUE(pass.Resumed);
        std::vector<const TOpenPositionModel*> listed;
        for (const TOpenPositionPtr& trade : models.Positions)
            listed.push_back(trade.get());
        std::vector<const TOpenPositionModel*> shown = trades();
        // Trade X belongs to the line added by hand, which is never removed by a pass, so it is
        // left out before comparing.
        std::erase_if(shown, [](const TOpenPositionModel* m) { return m->TradeId == "X"; });
        std::sort(shown.begin(), shown.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(shown, listed) << "every listed trade has one line, no other";
    }
}

// Half of a thousand trades closed at once: their lines go, in one pass, the others stay in order.
TEST_F(TradeObjectSync, ClosedTradesLinesGoAtOnce) {
    // The rates step by 1e-5, so all 1000 lines stay apart within the pane's price range.
    for (int i = 0; i < 1000; ++i)
        models.Positions.push_back(Trade(std::to_string(700000 + i), 1.1 + i * 1e-5));
    Sync();
    const std::vector<TPosition*> before = Lines<TPosition>();
    ASSERT_EQ(before.size(), 1000u);
    // Trades with an odd id are removed, so that every other line goes and the survivors keep
    // their relative order.
    std::erase_if(models.Positions, [](const TOpenPositionPtr& t) { return std::stoi(t->TradeId) % 2 == 1; });
    Sync();
    std::vector<TPosition*> kept;
    for (size_t i = 0; i < before.size(); i += 2)
        kept.push_back(before[i]);
    EXPECT_EQ(Lines<TPosition>(), kept);
    EXPECT_EQ(unselected.size(), 500u);
}

// Thousands of lines leave the pane in the pass and are freed (with the trades they alone hold)
// a bounded number a turn, all of them in the end.
TEST_F(TradeObjectSync, ManyClosedTradesLinesAreFreedOverSeveralTurns) {
    // The count is two full turns' worth of lines plus 5, so freeing them cannot finish in a
    // single turn.
    const size_t count = 2 * ReleasedPerTurn + 5;
    for (size_t i = 0; i < count; ++i)
        models.Positions.push_back(Trade(std::to_string(700000 + i), 1.1 + i * 1e-6));
    Sync();
    ASSERT_EQ(Lines<TPosition>().size(), count);
    // Weak pointers watch the trades. Once the models are cleared, the lines are left as the only
    // holders of these trades.
    const std::vector<std::weak_ptr<TOpenPositionModel>> held(models.Positions.begin(), models.Positions.end());
    models.Positions.clear();
    Sync();
    EXPECT_TRUE(Lines<TPosition>().empty());
    EXPECT_EQ(unselected.size(), count);
    // The helper checks that each turn frees no more than ReleasedPerTurn; its result is expected
    // to be at least 2.
    EXPECT_GE(test::ExpectFreedOverTurns(held, ReleasedPerTurn), 2);
}

TEST_F(TradeObjectSync, SummaryLinesLeaveTradeStopsWithoutALine) {
    // Only a summary position is listed, and it takes a summary line. O1 hangs on T1, which is not
    // among the positions, so it is dropped. O2 still stacks at 30, because the dropped O1 kept
    // its number 20.
    auto summary = std::make_shared<TSummaryOpenPositionModel>();
    summary->OpenRateValue = 1.25;
    models.Summaries = {summary};
    models.Orders = {Order("O1", "S", 1.1, "T1"), Order("O2", "ES", 1.3)};
    Sync();
    ASSERT_EQ(Lines<TsummaryPosition>().size(), 1u);
    EXPECT_EQ(Lines<TsummaryPosition>()[0]->GetSummaryModel(), summary.get());
    ASSERT_EQ(Lines<Torder>().size(), 1u);
    EXPECT_EQ(Lines<Torder>()[0]->GetModel()->OrderId(), "O2");
    EXPECT_EQ(Lines<Torder>()[0]->StackNumber, 30) << "numbers count the dropped stop too";
}

TEST_F(TradeObjectSync, ConsolidatedOrdersFollowPlainOrdersAndHangOnTheirPosition) {
    // Members are added while they are in the order list, and are then taken out of it so the
    // shared container is left as it was.
    auto pam = std::make_shared<TPAMOpenPositionModel>(Trade("T1", 1.2));
    // Consolidated orders keep only members the order list holds.
    const IOrderListModelPtr p1 = Order("P1", "S", 1.1, "T1"), p2 = Order("P2", "X", 1.4);
    p1->SetRateText("k1");
    p2->SetRateText("k2");
    OrderListContainer().Add(p1);
    OrderListContainer().Add(p2);
    auto pamStop = std::make_shared<TPAMOrderListModel>("k1");
    pamStop->Add(p1);
    pamStop->SetParent(pam);
    auto pamEntry = std::make_shared<TPAMOrderListModel>("k2");
    pamEntry->Add(p2);
    OrderListContainer().Remove(p1);
    OrderListContainer().Remove(p2);
    models.PAMPositions = {pam};
    models.PAMOrders = {pamStop, pamEntry};
    models.Orders = {Order("O1", "EL", 1.3)};
    Sync();
    ASSERT_EQ(Lines<TPAMPosition>().size(), 1u);
    const std::vector<TPAMOrder*> pamLines = Lines<TPAMOrder>();
    ASSERT_EQ(pamLines.size(), 2u);
    // The plain order stacks first at 20 and the consolidated orders follow at 30 and 40.
    // pamStop's parent makes it hang on the consolidated position line with LinkKind 2.
    EXPECT_EQ(Lines<Torder>()[0]->StackNumber, 20);
    EXPECT_EQ(pamLines[0]->StackNumber, 30);
    EXPECT_EQ(pamLines[1]->StackNumber, 40);
    EXPECT_EQ(pamLines[0]->LinkKind, 2);
    EXPECT_EQ(pamLines[0]->LinkedLine, Lines<TPAMPosition>()[0]);
    EXPECT_EQ(pamLines[1]->Layer()->Name(), "PendingOrders") << "an unknown type goes to the pending orders";
}

// Price alert lines are matched to alerts by id. A moved alert keeps its line at the new price, an
// alert that drops out of the list loses its line, and a source with no list leaves every line in
// place.
TEST_F(TradeObjectSync, AMovedPriceAlertKeepsItsLine) {
    TAlerts alerts;
    BindSeam<IPriceAlertSource>(&alerts);
    alerts.prices = {{"A1", 1.1}, {"A2", 1.2}};
    SyncPriceAlertLines(objects, context, 7, nullptr);
    ASSERT_EQ(Lines<TGrAlert>().size(), 2u);
    TGrAlert* first = Lines<TGrAlert>()[0];
    EXPECT_EQ(first->Layer()->Name(), "PriceAlerts");
    alerts.prices = {{"A1", 1.15}};
    SyncPriceAlertLines(objects, context, 7, nullptr);
    EXPECT_EQ(Lines<TGrAlert>(), std::vector<TGrAlert*>{first});
    EXPECT_EQ(first->Price, 1.15);
    alerts.listed = false;
    SyncPriceAlertLines(objects, context, 7, nullptr);
    EXPECT_EQ(Lines<TGrAlert>().size(), 1u) << "no list: the lines stay";
}

TEST_F(TradeObjectSync, ToolsWhoseCopyHasGoneLoseTheirMode) {
    // The tool's alert mode survives a pass with no list, and one in which its alert id is still
    // listed. Only a listed set that lacks its id resets the mode to 0.
    TToolIds<> list;
    BindSeam<IDrawToolAlertList>(&list);
    auto line = NewChartObject<TOrtLine>(context, 0.0, 1.2);
    line->CreateAlert(7, TQuoteSide::Ask, 1);
    line->SetAlertMode(1);
    TOrtLine* tool = line.get();
    objects.Add(line.release());
    list.listed = false;
    SyncToolAlerts(objects, false);
    EXPECT_EQ(tool->AlertMode, 1) << "no list clears nothing";
    list.listed = true;
    SyncToolAlerts(objects, false);
    EXPECT_EQ(tool->AlertMode, 1);
    list.ids.clear(); // fired and its window closed
    SyncToolAlerts(objects, false);
    EXPECT_EQ(tool->AlertMode, 0);
}

// Each tool is checked against its own list: a Fibonacci tool is not in the tools' list, a line
// not in the Fibonacci list, and neither loses its alert in the other list's pass.
TEST_F(TradeObjectSync, EachToolIsCheckedAgainstItsOwnList) {
    // The false argument runs the pass over the tools' list and true runs it over the Fibonacci
    // list. Clearing the Fibonacci ids therefore resets only the Fibonacci tool, and only in the
    // true pass.
    TToolIds<> tools;
    TToolIds<IFibAlertList> levels;
    BindSeam<IDrawToolAlertList>(&tools);
    BindSeam<IFibAlertList>(&levels);
    auto fibonacci = THorizontalFibonachi::CreateWithAlert(context, 7, 60, TQuoteSide::Ask, 0.0, 1.2);
    fibonacci->SetAlertMode(1);
    auto line = NewChartObject<TOrtLine>(context, 0.0, 1.2);
    line->CreateAlert(7, TQuoteSide::Ask, 60);
    line->SetAlertMode(2);
    THorizontalFibonachi* fibonacciTool = fibonacci.get();
    TOrtLine* lineTool = line.get();
    objects.Add(fibonacci.release());
    objects.Add(line.release());
    ASSERT_EQ(levels.ids.size(), 1u);
    ASSERT_EQ(tools.ids.size(), 1u);

    SyncToolAlerts(objects, false);
    SyncToolAlerts(objects, true);
    EXPECT_EQ(fibonacciTool->AlertMode, 1);
    EXPECT_EQ(lineTool->AlertMode, 2);

    levels.ids.clear();
    SyncToolAlerts(objects, false);
    EXPECT_EQ(fibonacciTool->AlertMode, 1) << "the tools' pass leaves the Fibonacci tool alone";
    SyncToolAlerts(objects, true);
    EXPECT_EQ(fibonacciTool->AlertMode, 0);
    EXPECT_EQ(lineTool->AlertMode, 2);
    objects.Clear(true); // the armed line unregisters from its list while the list lives
}

// Cases for the consolidated view. With all accounts and mode 0 or 1, the order on instrument 77
// is listed. Mode 2 lists none, whether or not all accounts are chosen.
TEST_F(TradeObjectSync, AllAccountsInTheConsolidatedViewShowNoPlainOrders) {
    const IOrderListModelPtr order = Order("O1", "ES", 1.1);
    order->SetInstrumentId(77);
    OrderListContainer().Add(order);
    struct Case {
        bool all;
        int32_t mode;
        size_t orders;
    };
    // No account is selected here, so "sel" lists no order.
    for (const Case& c : {Case{true, 0, 1}, Case{true, 1, 1}, Case{true, 2, 0}, Case{false, 2, 0}}) {
        models.Fill(77, {c.all, c.mode});
        EXPECT_EQ(models.Orders.size(), c.orders) << c.all << " " << c.mode;
    }
    // The order is taken out of the shared container, so that later tests do not see it.
    OrderListContainer().Remove(order);
}
