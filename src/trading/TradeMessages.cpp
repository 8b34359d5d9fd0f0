// "trade" and "order" messages.
#include "trading/ServerMessages.h"

#include "core/ActivityLogSink.h"
#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/KOInternalMessageHolder.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/TextUtils.h"
#include "core/WavPlayer.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/ClosedPositionContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/RateFormat.h"
#include "server/InformationNotices.h"
#include "trading/AttributeTable.h"
#include "trading/RequotedOrders.h"
#include "trading/TradingServices.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace korvane {

namespace {

// The two message kinds the notices here use; each `OrderNotice` picks one of them.
constexpr MessageKind KindConfirm = 7;
constexpr MessageKind KindUpdate = 8;

// Parses with the rate parser. The exception leaves `Apply` midway: fields already set on an
// existing trade stay set.
double NumberOf(const std::string& text) {
    double value = 0;
    if (!TryRateTextToFloat(text, value))
        throw std::invalid_argument("'" + text + "' is not a valid floating point value");
    return value;
}

// A server time stamp (milliseconds since 1970) as a date-time; throws for another text.
TDateTime ServerTime(const std::string& text) {
    // A time stamp that is not an integer throws before anything is stored from it.
    int64_t ms = 0;
    if (!TryParseInt(std::string_view(text), ms))
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return ServerTimeToDateTime(ms);
}

// Points at the list of the innermost `TEventSoundGathering` alive; while set, sounds are queued
// there instead of played.
std::vector<std::string>* gatheredSounds = nullptr; // the gathering under way, if any

// While a gathering is under way a name is queued once. For example, three new positions in one
// batch queue "positioncreated" a single time, and it plays later through `PlayEventSounds`.
void PlayEventSound(const std::string& name) {
    if (name.empty())
        return;
    if (gatheredSounds) {
        if (std::find(gatheredSounds->begin(), gatheredSounds->end(), name) == gatheredSounds->end())
            gatheredSounds->push_back(name);
        return;
    }
    WavPlayer().PlaySound(name); // never throws; a sound that cannot play is skipped
}

// A notice for the Activity Log and, when `fileTerm` is set, the activity log file.
void Notify(MessageKind kind, const std::string& term, const std::string& fileTerm, const std::string& def,
            const TVarParser& vars) {
    // The Activity Log always gets the notice; the file gets its own term's text only when one is
    // named.
    AddActivityLogLine(kind, NoticeText(term, def, vars));
    if (!fileTerm.empty())
        AddReceivedActivityLine(NoticeText(fileTerm, def, vars));
}

// The defaults give "no notice"; a notice with a term but an empty `FileTerm` reaches only the
// Activity Log.
struct OrderNotice {
    const char* Term = nullptr; // none: no notice
    const char* FileTerm = "";
    const char* Default = "";
    MessageKind Kind = KindConfirm;
};

// The kinds that get no notice when created or removed (they still get one when updated).
bool IsPlainKind(const std::string& condType) {
    return condType == "I" || condType == "C" || condType == "M";
}

// Stops and limits go to the Activity Log only. Every kind that is neither "S", "L" nor plain,
// such as "ES", "EL" or "R", also goes to the file, with the update kind.
OrderNotice NewOrderNotice(const std::string& condType) {
    if (condType == "S")
        return {"MessagesWindowCreatedStop", "", "Create stop %cur1%/%cur2% %BS% id: %ordern% Value: %rate%",
                KindConfirm};
    if (condType == "L")
        return {"MessagesWindowCreatedLimit", "",
                "Create limit %cur1%/%cur2% %BS% id: %ordern% Value: %rate%", KindConfirm};
    if (IsPlainKind(condType))
        return {};
    return {"MessagesWindowCreatedCondOrder", "ActivityLogCreatedCondOrder",
            "Create order %cur1%/%cur2% %BS% id: %ordern% Value: %rate%", KindUpdate};
}

// Every kind gets an update notice, plain ones included; only "C" leaves the old rate out.
OrderNotice UpdatedOrderNotice(const std::string& condType) {
    if (condType == "S")
        return {"MessagesWindowUpdatedStop", "",
                "Update stop %cur1%/%cur2% %BS% id: %ordern% Old value:%oldrate% Value: %rate%", KindUpdate};
    if (condType == "L")
        return {"MessagesWindowUpdatedLimit", "",
                "Update limit %cur1%/%cur2% %BS% id: %ordern% Old value:%oldrate% Value: %rate%", KindUpdate};
    if (condType == "C")
        return {
            "MessagesWindowUpdatedOrderC", "ActivityLogUpdatedOrderC",
            "%condtype% order received: %cur1%/%cur2% %BS%, Order ID: %ordern%, Rate: %rate%, Lot: %amount%",
            KindUpdate};
    return {"MessagesWindowUpdatedOrder", "ActivityLogUpdatedOrder",
            "%condtype% order received: %cur1%/%cur2% %BS%, Order ID: %ordern%, Previous Rate: %oldrate%, "
            "New Rate: %rate%, Lot: %amount%",
            KindUpdate};
}

OrderNotice RemovedOrderNotice(const std::string& condType) {
    if (condType == "S")
        return {"MessagesWindowRemovedStop", "", "Remove stop %cur1%/%cur2% %BS% id: %ordern% rate: %rate%",
                KindConfirm};
    if (condType == "L")
        return {"MessagesWindowRemovedLimit", "", "Remove limit %cur1%/%cur2% %BS% id: %ordern% rate: %rate%",
                KindConfirm};
    if (IsPlainKind(condType))
        return {};
    return {"MessagesWindowRemovedCondOrder", "ActivityLogRemovedCondOrder",
            "Remove order %cur1%/%cur2% %BS% id: %ordern% rate: %rate% Lot:%amount%", KindConfirm};
}

// "I" and "C" have no removal sound: the empty name makes `PlayEventSound` return. Other unlisted
// kinds, "M" included, use the generic pair.
std::string OrderSound(const std::string& condType, bool created) {
    if (condType == "S")
        return created ? "stopcreated" : "stopremoved";
    if (condType == "L")
        return created ? "limitcreated" : "limitremoved";
    if (condType == "ES")
        return created ? "orderEScreated" : "orderESremoved";
    if (condType == "EL")
        return created ? "orderELcreated" : "orderELremoved";
    if (condType == "I" || condType == "C")
        return created ? "ordercreated" : "";
    return created ? "ordercreated" : "orderremoved";
}

// The caller chooses both rates, since a removal may show the message's rate rather than the
// order's. Every variable is set even when the chosen text uses fewer.
void SendOrderNotice(const OrderNotice& notice, const IOrderListModel& order, const std::string& rate,
                     const std::string& oldRate) {
    if (!notice.Term)
        return;
    TVarParser vars;
    vars.AddVar("cur1", order.Ccy1());
    vars.AddVar("cur2", order.Ccy2());
    vars.AddVar("BS", BuySellText(TradeSideText(order.Side())));
    vars.AddVar("ordern", order.OrderNumber());
    vars.AddVar("rate", rate);
    vars.AddVar("oldrate", oldRate);
    vars.AddVar("amount", order.LotText());
    vars.AddVar("condtype", order.CondType());
    Notify(notice.Kind, notice.Term, notice.FileTerm, notice.Default, vars);
}

// Without a registered re-quote queue the order is not queued at all.
void EnqueueRequote(const IOrderListModelPtr& order) {
    if (IRequotedOrders* requotes = Seam<IRequotedOrders>())
        requotes->EnqueueRequote(order);
}

} // namespace

// ---- trade ----

TTraidSrvmsg::TTraidSrvmsg(const pugi::xml_node& node) : TServerMsg(node) {
    using M = TTraidSrvmsg;
    // Built once for all messages; the constructor only copies attributes into these string
    // members. `Apply` treats an empty member as an attribute that was absent.
    static const std::pair<std::string_view, std::string M::*> fields[] = {
        {"act", &M::Act},
        {"trade_id", &M::TradeId},
        {"trade_n", &M::TradeN},
        {"acct_id", &M::AcctId},
        {"ccy1", &M::Ccy1},
        {"ccy2", &M::Ccy2},
        {"amount", &M::Amount},
        {"sb", &M::Sb},
        {"open_rate", &M::OpenRate},
        {"open_time", &M::OpenTime},
        {"comm", &M::Comm},
        {"interest", &M::Interest},
        {"owner", &M::Owner},
        {"close_rate", &M::CloseRate},
        {"close_time", &M::CloseTime},
    };
    static const TAttributeTable table(fields);
    table.Read(node, *this);
}

// The price shown is this message's close rate, not anything stored on the trade.
void TTraidSrvmsg::NotifyClose(const TOpenPositionModel& trade, double lots) const {
    TVarParser vars;
    vars.AddVar("cur1", trade.Ccy1);
    vars.AddVar("cur2", trade.Ccy2);
    vars.AddVar("rate", CloseRate);
    vars.AddVar("traden", trade.TradeNumber);
    vars.AddVar("amount", FormatAmountText(lots));
    Notify(KindConfirm, "MessagesWindowCloseTradeNotification", "ActivityLogCloseTradeNotification",
           "Close position %cur1%/%cur2% Price: %rate% id: %traden% Lot: %amount%", vars);
}

// "U" inserts or updates an open position and "D" removes one. Any other act changes nothing but
// still posts the chart update.
void TTraidSrvmsg::Apply() {
    if (Act == "U") {
        TOpenPositionPtr trade = OpenPositionContainer().FindById(TradeId);
        const bool isNew = !trade;
        if (isNew)
            trade = std::make_shared<TOpenPositionModel>();
        else
            OpenPositionContainer().MarkChanged(trade); // valued again when the batch ends
        trade->Seen = true;
        trade->TradeId = TradeId;
        if (!TradeN.empty())
            trade->TradeNumber = TradeN;
        if (!AcctId.empty())
            trade->AccountId = AcctId;
        if (!Ccy1.empty())
            trade->Ccy1 = Ccy1;
        if (!Ccy2.empty())
            trade->Ccy2 = Ccy2;
        // By the time this returns, the ids and currencies above already sit on an existing trade,
        // and it is already marked changed. A new trade is never added.
        const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(Ccy1, Ccy2);
        if (!instrument)
            return; // a trade of an unknown pair is dropped, and nothing is flagged
        // Captured before the amount changes, to size a partial close. For example, 2 lots of
        // 20000 falling to 5000 closed 2 × 15000 / 20000 = 1.5 lots.
        const double amountBefore = trade->AmountValue, lotsBefore = trade->Lots;
        if (!Amount.empty())
            trade->Amount = Amount;
        // A side other than "B" or "S" is left out like an absent one.
        if (const auto side = TradeSideOfText(Sb))
            trade->Side = *side;
        if (!OpenRate.empty())
            trade->OpenRate = FormatRateText(OpenRate, *instrument);
        if (!OpenTime.empty()) {
            const TDateTime time = ServerTime(OpenTime);
            trade->OpenTime = FormatDateTime("yyyymmddhhnnsszzz", time);
            trade->OpenTimeValue = time;
        }
        if (!Comm.empty()) {
            trade->Comm = "-" + Comm;
            trade->CommValue = -NumberOf(Comm);
        }
        if (!Interest.empty()) {
            trade->Interest = Interest;
            trade->InterestValue = NumberOf(Interest);
        }
        if (!Owner.empty())
            trade->Owner = Owner;
        // Both values are parsed again from the stored text, so an update without these fields
        // re-checks the kept ones. `HasError` is only ever set here, never cleared.
        if (!TryRateTextToFloat(trade->OpenRate, trade->OpenRateValue))
            trade->HasError = true;
        // For example, 25000 gives `AmountK` 25.
        if (TryRateTextToFloat(trade->Amount, trade->AmountValue))
            trade->AmountK = trade->AmountValue / 1000;
        else
            trade->HasError = true;
        // A new trade is added only after every field is filled, then valued at once so the notice
        // can show its lots.
        if (isNew) {
            OpenPositionContainer().AddModel(trade);
            // Its lots for the notice; the batch values it again when it ends.
            OpenPositionContainer().ValueTrade(*trade);
            TVarParser vars;
            vars.AddVar("cur1", Ccy1);
            vars.AddVar("cur2", Ccy2);
            vars.AddVar("rate", trade->OpenRate);
            vars.AddVar("traden", trade->TradeNumber);
            vars.AddVar("amount", FormatAmountText(trade->Lots));
            Notify(KindConfirm, "MessagesWindowTradeCreateNotification", "ActivityLogTradeCreateNotification",
                   "New position %cur1%/%cur2% Price: %rate% id: %traden% Lot: %amount%", vars);
            PlayEventSound("positioncreated");
        } else if (!CloseRate.empty() && amountBefore > trade->AmountValue && amountBefore > 0) {
            // Part of the trade closed: the update carries the close rate and the amount left.
            NotifyClose(*trade, lotsBefore * (amountBefore - trade->AmountValue) / amountBefore);
        }
    } else if (Act == "D") {
        // The closing notice shows all of the trade's last valued lots.
        if (const TOpenPositionPtr trade = OpenPositionContainer().FindById(TradeId)) {
            NotifyClose(*trade, trade->Lots);
            try {
                ClosedPositionContainer().AddFromClosedTrade(*trade, CloseRate, CloseTime);
            } catch (const std::exception& e) {
                // The closed list is a convenience; the removal below must still happen.
                LogFailure("TTraidSrvmsg.Apply (closed position " + TradeId + ")", e);
            }
        }
        // Runs even when the trade was not found, and the removal sound plays either way.
        OpenPositionContainer().DeleteById(TradeId);
        PlayEventSound("positionremoved");
    }
    // Not reached when an update is dropped for an unknown pair or throws.
    KOInternalMessageHolder().PostToAll(AllChartUpdateFlags);
}

// ---- order ----

TOrderSrvmsg::TOrderSrvmsg(const pugi::xml_node& node) : TServerMsg(node) {
    using M = TOrderSrvmsg;
    // Same scheme as the trade message: attributes are copied into strings and applied in `Apply`.
    static const std::pair<std::string_view, std::string M::*> fields[] = {
        {"act", &M::Act},
        {"order_id", &M::OrderId},
        {"order_n", &M::OrderN},
        {"acct_id", &M::AcctId},
        {"ccy1", &M::Ccy1},
        {"ccy2", &M::Ccy2},
        {"amount", &M::Amount},
        {"sb", &M::Sb},
        {"rate", &M::Rate},
        {"time", &M::Time},
        {"neg", &M::Neg},
        {"cond_type", &M::CondType},
        {"trade_id", &M::TradeId},
        {"cond_meet_flg", &M::CondMeetFlg},
        {"owner", &M::Owner},
        {"duration", &M::Duration},
        {"if_executed_order_id", &M::IfExecutedOrderId},
        {"oco_order_id", &M::OcoOrderId},
        {"status", &M::Status},
        {"execution", &M::Execution},
    };
    static const TAttributeTable table(fields);
    table.Read(node, *this);
}

namespace {

using OrderTextSetter = void (IOrderListModel::*)(const std::string&);

// When a field lands on the order. The pair's fields go before the pair is looked up, so they land on
// an existing order even when its new pair is unknown and the rest of the message is dropped; the
// amount goes before the time, which may throw and leave the fields after it as they were.
enum class OrderStep { Pair, Amount, Conditions };

// A message field copied onto the order as it comes; an absent (empty) one keeps the order's value.
struct OrderTextField {
    std::string TOrderSrvmsg::*value;
    OrderTextSetter set;
    OrderStep step;
};

// Within a step, fields are set in table order.
constexpr OrderTextField OrderTextFields[] = {
    {&TOrderSrvmsg::OrderId, &IOrderListModel::SetOrderId, OrderStep::Pair},
    {&TOrderSrvmsg::OrderN, &IOrderListModel::SetOrderNumber, OrderStep::Pair},
    {&TOrderSrvmsg::AcctId, &IOrderListModel::SetAccountId, OrderStep::Pair},
    {&TOrderSrvmsg::Ccy1, &IOrderListModel::SetCcy1, OrderStep::Pair},
    {&TOrderSrvmsg::Ccy2, &IOrderListModel::SetCcy2, OrderStep::Pair},
    {&TOrderSrvmsg::Amount, &IOrderListModel::SetAmount, OrderStep::Amount},
    {&TOrderSrvmsg::Neg, &IOrderListModel::SetNeg, OrderStep::Conditions},
    {&TOrderSrvmsg::CondType, &IOrderListModel::SetCondType, OrderStep::Conditions},
    {&TOrderSrvmsg::TradeId, &IOrderListModel::SetTradeId, OrderStep::Conditions},
    {&TOrderSrvmsg::CondMeetFlg, &IOrderListModel::SetCondMeetFlag, OrderStep::Conditions},
    {&TOrderSrvmsg::Owner, &IOrderListModel::SetOwner, OrderStep::Conditions},
    {&TOrderSrvmsg::Duration, &IOrderListModel::SetDuration, OrderStep::Conditions},
    {&TOrderSrvmsg::IfExecutedOrderId, &IOrderListModel::SetIfExecutedOrderId, OrderStep::Conditions},
    {&TOrderSrvmsg::OcoOrderId, &IOrderListModel::SetOcoOrderId, OrderStep::Conditions},
    {&TOrderSrvmsg::Execution, &IOrderListModel::SetExecution, OrderStep::Conditions},
};

// Walks the whole table on each call and copies only the given step's non-empty fields;
// `ApplyUpdate` calls it once per step.
void CopyPresentFields(const TOrderSrvmsg& message, IOrderListModel& order, OrderStep step) {
    for (const OrderTextField& field : OrderTextFields) {
        const std::string& value = message.*field.value;
        if (field.step == step && !value.empty())
            (order.*field.set)(value);
    }
}

// The amount in lots of the order's account; cleared when the pair's record or the account is unknown,
// kept when the amount is not a number.
void RefreshLotText(IOrderListModel& order) {
    // For example, amount 10000 with lot size 1000 and ratio 1 shows 10. A zero lot size or ratio
    // leaves the old text as it was.
    const TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByCurrencies(order.Ccy1(), order.Ccy2());
    const TAccountModel* account = AccountContainer().FindAccountById(order.AccountId());
    double amount = 0;
    if (!record || !account)
        order.SetLotText("");
    else if (TryRateTextToFloat(order.Amount(), amount) && record->LotSize * account->Ratio != 0)
        order.SetLotText(FormatAmountText(amount / (record->LotSize * account->Ratio)));
}

// Sets the time and its sort key from a server time stamp; throws for another text.
void ApplyServerTime(IOrderListModel& order, const std::string& text) {
    // The parse comes first, so a bad time stamp sets neither the key nor the time.
    const TDateTime time = ServerTime(text);
    order.SetTimeKey(FormatDateTime("yyyymmddhhnnsszzz", time));
    order.SetTime(time);
}

// "yyyy.mm.dd hh:nn" cut from the sort key; a short key leaves its missing parts empty.
std::string DisplayTimeOf(const std::string& key) {
    // `substr` clips a short count, and a start past the end gives an empty part. For example, an
    // empty key gives ".. :".
    const auto part = [&key](size_t from, size_t count) {
        return from < key.size() ? key.substr(from, count) : std::string();
    };
    return part(0, 4) + "." + part(4, 2) + "." + part(6, 2) + " " + part(8, 2) + ":" + part(10, 2);
}

// The notice compares the rate before and after this update. A new order also plays its creation
// sound.
void AnnounceOrderUpdate(const IOrderListModelPtr& order, bool isNew, const std::string& oldRate,
                         const std::string& status) {
    const std::string condType = order->CondType();
    SendOrderNotice(isNew ? NewOrderNotice(condType) : UpdatedOrderNotice(condType), *order,
                    order->RateText(), oldRate);
    if (condType == "R")
        EnqueueRequote(order);
    if (isNew)
        PlayEventSound(OrderSound(condType, true));
    // Independent of the rule above: a re-quoted "R" order is queued twice.
    if (status == "2")
        EnqueueRequote(order);
}

// Uses the message's own fields, since the order may not be listed. An amount that does not parse
// shows as 0. The text goes to both the Activity Log and the information notices.
void AnnounceMarginCallClose(const TOrderSrvmsg& message) {
    TVarParser vars;
    vars.AddVar("ccy1", message.Ccy1);
    vars.AddVar("ccy2", message.Ccy2);
    double amount = 0;
    TryRateTextToFloat(message.Amount, amount);
    vars.AddVar("amount", FormatFloat("#.#####", amount));
    vars.AddVar("rate", message.Rate);
    const std::string text =
        NoticeText("MessagesWindowAccountStateTo0",
                   "Due to margin call your open  \"%ccy1%/%ccy2%\" position(s) in amount of \"%amount%\" "
                   "were closed at \"%rate%",
                   vars);
    AddActivityLogLine(KindConfirm, text);
    AddInformationNotice(text);
}

} // namespace

// An update dropped for an unknown pair posts no chart update.
void TOrderSrvmsg::Apply() {
    if (Act == "U") {
        if (!ApplyUpdate())
            return;
    } else if (Act == "D") {
        ApplyDelete();
    }
    KOInternalMessageHolder().PostToAll(AllChartUpdateFlags);
}

// Returns false when the pair is unknown; the fields copied before that stay on an existing order,
// and a new order is dropped. If the time throws, the condition fields and rate value are left as
// they were, and a new order is never added.
bool TOrderSrvmsg::ApplyUpdate() {
    IOrderListModelPtr order = OrderListContainer().FindById(OrderId);
    const bool isNew = !order;
    if (isNew)
        order = std::make_shared<TOrderListModel>();
    CopyPresentFields(*this, *order, OrderStep::Pair);
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(order->Ccy1(), order->Ccy2());
    if (!instrument)
        return false;
    CopyPresentFields(*this, *order, OrderStep::Amount);
    if (const auto side = TradeSideOfText(Sb))
        order->SetSide(*side);
    RefreshLotText(*order);
    // Taken before the new rate lands; for a new order it is whatever a fresh model holds.
    const std::string oldRate = order->RateText();
    if (!Rate.empty())
        order->SetRateText(FormatRateText(Rate, *instrument));
    if (!Time.empty())
        ApplyServerTime(*order, Time);
    order->SetDisplayTime(DisplayTimeOf(order->TimeKey()));
    CopyPresentFields(*this, *order, OrderStep::Conditions);
    double rate = 0;
    // The numeric rate follows the stored text, so a text that does not parse gives 0 rather than
    // the previous value.
    order->SetRate(TryRateTextToFloat(order->RateText(), rate) ? rate : 0);
    // The order is added only after every field is set, so the list never holds a half-filled
    // order.
    order->SetInstrumentId(instrument->InstrumentId());
    if (isNew)
        OrderListContainer().Add(order);
    AnnounceOrderUpdate(order, isNew, oldRate, Status);
    return true;
}

// A "C" deletion copies its rate onto the trade, even when the rate is empty. An "M" deletion
// announces the margin-call close whether or not the order is listed.
void TOrderSrvmsg::ApplyDelete() {
    if (CondType == "C" && !TradeId.empty())
        if (const TOpenPositionPtr trade = OpenPositionContainer().FindById(TradeId))
            trade->CloseOrderRate = Rate;
    if (CondType == "M")
        AnnounceMarginCallClose(*this);
    if (const IOrderListModelPtr order = OrderListContainer().FindById(OrderId)) {
        const std::string condType = order->CondType();
        // An empty rate in the message falls back to the rate stored on the order.
        SendOrderNotice(RemovedOrderNotice(condType), *order, Rate.empty() ? order->RateText() : Rate, "");
        PlayEventSound(OrderSound(condType, false));
        OrderListContainer().Remove(order);
    }
}

// Saves the gathering it replaces so that nested gatherings unwind in order; names queued
// meanwhile go only to the innermost list.
TEventSoundGathering::TEventSoundGathering(std::vector<std::string>& names) : previous_(gatheredSounds) {
    gatheredSounds = &names;
}

// Restores the outer gathering, or none, so later sounds play or queue as before this one.
TEventSoundGathering::~TEventSoundGathering() {
    gatheredSounds = previous_;
}

// Called while another gathering is alive, the names are queued into it rather than played.
void PlayEventSounds(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        PlayEventSound(name);
}

} // namespace korvane
