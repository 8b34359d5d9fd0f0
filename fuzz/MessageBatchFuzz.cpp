// A message poll's reply as the batch dispatch applies it, over a small loaded market (two pairs,
// an account, a trade and its stop). Any element may be rejected; none may crash.
#include "fuzz/FuzzSupport.h"
#include "fuzz/MarketFuzzSupport.h"
#include "trading/ServerMsgContainer.h"

#include <pugixml.hpp>

#include <memory>

namespace {

const char* const Market =
    "<all><pairs>"
    "<pair instrument_id='1' sort_order='1' ccy1='EUR' ccy2='USD' point_size='0.0001' buy_rate='1.2002' "
    "sell_rate='1.2000' datetime='1772618400250' last_buy_rate='1.2002' last_sell_rate='1.2000' "
    "lot_size='100000' "
    "ccy_contract='EUR' left_intr='1' right_intr='1' high_buy_rate='1.21' high_sell_rate='1.21' "
    "low_buy_rate='1.19' "
    "low_sell_rate='1.19'/>"
    "<pair instrument_id='2' sort_order='2' ccy1='USD' ccy2='JPY' point_size='0.01' buy_rate='110.27' "
    "sell_rate='110.25' datetime='1772618400250' last_buy_rate='110.27' last_sell_rate='110.25' "
    "lot_size='100000' "
    "ccy_contract='USD' left_intr='1' right_intr='1' high_buy_rate='111' high_sell_rate='111' "
    "low_buy_rate='109' "
    "low_sell_rate='109'/></pairs>"
    "<accounts><account acct_id='1' acct_n='A1' balance='10000' owner_name='o' used_mrgn='0' "
    "base_currency='USD' "
    "trader_name='t'/></accounts>"
    "<trades><trade trade_id='7' trade_n='7' acct_id='1' ccy1='EUR' ccy2='USD' amount='100000' sb='B' "
    "open_rate='1.2' open_time='1772618400250' comm='5' interest='0'/></trades>"
    "<orders><order order_id='8' order_n='8' acct_id='1' ccy1='EUR' ccy2='USD' sb='S' rate='1.19' "
    "time='1772618400250' amount='100000' cond_type='S' trade_id='7'/></orders></all>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    static const bool created = [] {
        CreateOpenPositionContainers();
        CreateOrderListContainers();
        return true;
    }();
    (void)created;
    pugi::xml_document market;
    market.load_string(Market);
    const pugi::xml_node all = market.document_element();
    InstrumentContainer().OpenFromXML(all.child("pairs"));
    DealingRatesContainer().OpenFromPairXML(all.child("pairs"));
    CurrencyReferenceRatesContainer().OpenFromXML(all.child("pairs"));
    AccountContainer().OpenFromXML(all.child("accounts"));
    OpenPositionContainer().OpenFromXML(all.child("trades"));
    OrderListContainer().OpenFromXML(all.child("orders"));

    auto result = std::make_shared<TKOCommandResult>();
    result->XmlParsed = static_cast<bool>(result->Document.load_buffer(data, size));
    ServerMsgContainer().ProcessCommandResult(result);

    fuzz::EmptyMarketContainers();
    return 0;
}
