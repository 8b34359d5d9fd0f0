#pragma once
#include "core/DateTime.h"
#include "core/VarParser.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TOpenPositionModel;

// One child element of a message batch, read by its constructor and applied to the market
// containers by Apply. Made, applied and freed one at a time, in document order, on the main
// thread by the batch dispatch (TServerMsgContainer). A failure of the constructor or of Apply
// ends this message only. Attributes are kept as the element's texts; an absent attribute reads
// as empty, and "present" below means non-empty.
class TServerMsg {
public:
    explicit TServerMsg(const pugi::xml_node& node);
    virtual ~TServerMsg() = default;
    virtual void Apply() = 0;

    int32_t MessageId = 100; // "id"; 100 when absent

protected:
    TServerMsg() = default; // a message that reads no "id"
};

// "offer": read and checked, applies nothing. A rate or "time" (yyyymmddhhnnss) that does not
// convert makes the constructor throw.
class TOfferSrvmsg : public TServerMsg {
public:
    explicit TOfferSrvmsg(const pugi::xml_node& node);
    void Apply() override {}

    int32_t OfferId = 0;
    std::string Act, RateText, TimeText;
    double Rate = 0;
    TDateTime Time = 0;
};

// "pair": a quote, interests, highs and lows for the dealing rates, the reference record, the
// charts, the trading systems, the tick and candle storage and the highs and lows. The texts are
// the zero-ended texts of the batch document, which outlives the message, measured only where
// they are used ("" when absent).
class TPairSrvmsg : public TServerMsg {
public:
    TPairSrvmsg(const pugi::xml_node& node, TDateTime receiveTime);
    void Apply() override;

    const char *Act = "", *InstrumentId = "", *Time = "", *SortOrder = "", *ExtBuyRate = "",
               *ExtSellRate = "";
    const char *LastBuyRate = "", *LastSellRate = "", *DateTime = "", *BuyRate = "", *SellRate = "";
    const char *LeftInterest = "", *RightInterest = "", *LowRate = "", *HighRate = "";
    const char *HighBuyRate = "", *HighSellRate = "", *LowBuyRate = "", *LowSellRate = "";
    TDateTime ReceiveTime;
};

// "trade": an open trade added, updated or closed.
class TTraidSrvmsg : public TServerMsg {
public:
    explicit TTraidSrvmsg(const pugi::xml_node& node);
    void Apply() override;

    std::string Act, TradeId, TradeN, AcctId, Ccy1, Ccy2, Amount, Sb, OpenRate, OpenTime, Comm, Interest;
    std::string Owner, CloseRate, CloseTime;

private:
    // The close notice for `lots` of the trade, at the message's close rate.
    void NotifyClose(const TOpenPositionModel& trade, double lots) const;
};

// "order": a pending order added, updated or removed; re-quotes go to the re-quote dialog.
class TOrderSrvmsg : public TServerMsg {
public:
    explicit TOrderSrvmsg(const pugi::xml_node& node);
    void Apply() override;

    std::string Act, OrderId, OrderN, AcctId, Ccy1, Ccy2, Amount, Sb, Rate, Time, Neg, CondType, TradeId;
    std::string CondMeetFlg, Owner, Duration, IfExecutedOrderId, OcoOrderId, Status, Execution;

private:
    // False when the order's pair is unknown: the order is dropped and no window is flagged.
    bool ApplyUpdate();
    void ApplyDelete();
};

// "account": an account added or updated, with a notice when its margin state changes.
class TAccountSrvmsg : public TServerMsg {
public:
    explicit TAccountSrvmsg(const pugi::xml_node& node);
    void Apply() override;

    std::string Act, AcctId, Balance, Owner, TraderName, UsedMrgn, SumFine, MrgncallFlg, Tr, Group, AcctN;
    std::string Status;
    pugi::xml_node Element;
    TVarParser Vars; // "acct_n"
};

// While one lives, the event sounds of the messages applied are gathered into `names` instead of
// played, each name once, in the order first asked for; the batch plays them once its messages
// are applied (PlayEventSounds), so that a batch of thousands of new trades sounds once, not
// once a trade. Main thread; gatherings nest, the innermost gathers.
class TEventSoundGathering {
public:
    explicit TEventSoundGathering(std::vector<std::string>& names);
    ~TEventSoundGathering();
    TEventSoundGathering(const TEventSoundGathering&) = delete;
    TEventSoundGathering& operator=(const TEventSoundGathering&) = delete;

private:
    std::vector<std::string>* previous_;
};

void PlayEventSounds(const std::vector<std::string>& names);

} // namespace korvane
