/*
 * Builds a Scenario from a built-in XML text and then lays an optional scenario file over it.
 * Default parses the built-in text and copies its snapshot and closed_trades roots into fresh
 * shared documents. Load starts from Default, parses the file, checks that its root is "scenario"
 * and hands that root to Apply. Apply overwrites only the fields whose elements or attributes the
 * file contains, so Default must run first: Apply writes into the Snapshot document it created.
 */
#include "Scenario.h"

#include <set>
#include <stdexcept>

namespace korvane::demo {

namespace {

// The built-in scenario; Default reads only its snapshot and closed_trades elements, so login and
// password come from the struct's own initial values.
const char* DefaultScenarioText = R"(<scenario>
  <user login="demo" password="demo"/>
  <snapshot>
    <exch name="Demo exchange"/>
    <users>
      <user login="demo" user_id="1001" market_maker_id="1" phone_password="0000"/>
    </users>
    <settings>
      <setting name="TRADING_DAY_STATUS" type="0" system_id="" value="0"/>
      <setting name="MARKET_STATUS" type="0" system_id="" value="0"/>
      <setting name="DEFAULT_CURRENCY" type="0" system_id="" value="USD"/>
      <setting name="TIMESHIFT" type="0" system_id="" value="0"/>
      <setting name="STOP_RATE_FROM_MARKET" type="0" system_id="" value="5"/>
      <setting name="LIMIT_RATE_FROM_MARKET" type="0" system_id="" value="3"/>
    </settings>
    <pairs>
      <pair instrument_id="1" sort_order="1" ccy1="EUR" ccy2="USD" point_size="0.0001" buy_rate="1.3712" sell_rate="1.3709" lot_size="100000" ccy_contract="EUR" left_intr="0.5" right_intr="-1.2"/>
      <pair instrument_id="2" sort_order="2" ccy1="USD" ccy2="JPY" point_size="0.01" buy_rate="116.45" sell_rate="116.41" lot_size="100000" ccy_contract="USD" left_intr="-0.8" right_intr="0.3"/>
      <pair instrument_id="3" sort_order="3" ccy1="GBP" ccy2="USD" point_size="0.0001" buy_rate="2.0215" sell_rate="2.0211" lot_size="100000" ccy_contract="GBP" left_intr="0.7" right_intr="-1.1"/>
      <pair instrument_id="4" sort_order="4" ccy1="USD" ccy2="CHF" point_size="0.0001" buy_rate="1.1802" sell_rate="1.1798" lot_size="100000" ccy_contract="USD" left_intr="-0.4" right_intr="0.2"/>
    </pairs>
    <accounts>
      <account acct_id="5001" acct_n="D5001" balance="100000" owner_name="Demo Trader" owner_id="1001" trader_name="demo" used_mrgn="2000" base_currency="USD" status="0" type="0"/>
      <account acct_id="5002" acct_n="D5002" balance="50000" owner_name="Demo Trader" owner_id="1001" trader_name="demo" used_mrgn="1000" base_currency="USD" status="0" type="0"/>
    </accounts>
    <trades>
      <trade trade_id="7001" trade_n="7001" acct_id="5001" ccy1="EUR" ccy2="USD" amount="100000" sb="B" open_rate="1.3650" open_time="1765785600000" comm="5" interest="0"/>
      <trade trade_id="7002" trade_n="7002" acct_id="5002" ccy1="EUR" ccy2="USD" amount="100000" sb="B" open_rate="1.3650" open_time="1765785600000" comm="5" interest="0"/>
      <trade trade_id="7003" trade_n="7003" acct_id="5001" ccy1="USD" ccy2="JPY" amount="200000" sb="S" open_rate="116.80" open_time="1765789200000" comm="10" interest="-1.5"/>
    </trades>
    <orders>
      <order order_id="8001" order_n="8001" acct_id="5001" ccy1="EUR" ccy2="USD" sb="S" rate="1.3550" time="1765785600000" amount="100000" cond_type="S" trade_id="7001" duration="0" if_executed_order_id="0" oco_order_id="0"/>
      <order order_id="8002" order_n="8002" acct_id="5002" ccy1="EUR" ccy2="USD" sb="S" rate="1.3550" time="1765785600000" amount="100000" cond_type="S" trade_id="7002" duration="0" if_executed_order_id="0" oco_order_id="0"/>
      <order order_id="8003" order_n="8003" acct_id="5001" ccy1="GBP" ccy2="USD" sb="B" rate="2.0300" time="1765792800000" amount="150000" cond_type="ES" trade_id="0" duration="0" if_executed_order_id="0" oco_order_id="8004"/>
      <order order_id="8004" order_n="8004" acct_id="5001" ccy1="GBP" ccy2="USD" sb="S" rate="2.0100" time="1765792800000" amount="150000" cond_type="S" trade_id="0" duration="0" if_executed_order_id="8003" oco_order_id="0"/>
    </orders>
  </snapshot>
  <closed_trades>
    <trade trade_id="6001" trade_n="6001" account_id="5001" instrument_id="1" amount="100000" sb="B" open_rate="1.3600" open_time="1765357200000" close_rate="1.3640" close_time="1765447200000" comm="5" intersst="0" grosspl="400" netpl="395"/>
    <trade trade_id="6002" trade_n="6002" account_id="5002" instrument_id="3" amount="-50000" sb="S" open_rate="2.0250" open_time="1765443600000" close_rate="2.0270" close_time="1765530000000" comm="2.5" intersst="-0.5" grosspl="-100" netpl="-103"/>
  </closed_trades>
</scenario>)";

// Most attributes fall back to the field's current value, so an attribute the file leaves out
// keeps the default; s.Snapshot must already hold a document with a root.
void Apply(Scenario& s, const pugi::xml_node& root) {
    if (auto user = root.child("user")) {
        s.Login = user.attribute("login").as_string(s.Login.c_str());
        s.Password = user.attribute("password").as_string(s.Password.c_str());
    }
    if (auto options = root.child("options")) {
        s.ServeInterface = options.attribute("interface").as_bool(s.ServeInterface);
        s.ServeVersion = options.attribute("version").as_bool(s.ServeVersion);
        // Not a fallback: any value but "descriptor", or no attribute at all, sets false whenever
        // an options element is present.
        s.ZipDescriptor = std::string(options.attribute("zip-form").as_string("header")) == "descriptor";
        s.AcknowledgeMode = options.attribute("acknowledge-mode").as_string(s.AcknowledgeMode.c_str());
        s.MailboxCookie = options.attribute("mailbox-cookie").as_string(s.MailboxCookie.c_str());
        s.Seed = options.attribute("seed").as_uint(s.Seed);
    }
    if (auto version = root.child("trader-version")) {
        s.MinVersion = version.attribute("min").as_string(s.MinVersion.c_str());
        s.CurrentVersion = version.attribute("current").as_string(s.CurrentVersion.c_str());
        // Unlike min and current, a trader-version element without setup-path clears the path, so
        // no "setup-path" is served; leaving out the whole element keeps the default.
        s.SetupPath = version.attribute("setup-path").as_string("");
    }
    if (auto snapshot = root.child("snapshot")) {
        // Each part the file gives replaces the default part of that name.
        // (several "trades" or "orders" parts may follow each other).
        auto target = s.Snapshot->document_element();
        // Names of parts already cleared, so only the first part of a name removes the defaults.
        // For two "trades" parts, the first removes the default trades and both are then appended.
        std::set<std::string> replaced;
        for (auto part : snapshot.children()) {
            // Comments, text and other non-element nodes between parts are skipped.
            if (part.type() != pugi::node_element)
                continue;
            const std::string name = part.name();
            if (replaced.insert(name).second)
                while (auto old = target.child(name.c_str()))
                    target.remove_child(old);
            target.append_copy(part);
        }
    }
    if (auto closed = root.child("closed_trades")) {
        // Replaces the default closed trades wholesale rather than merging them.
        s.ClosedTrades = std::make_shared<pugi::xml_document>();
        s.ClosedTrades->append_copy(closed);
    }
    for (auto batch : root.children("batch")) {
        auto doc = std::make_shared<pugi::xml_document>();
        doc->append_copy(batch);
        // A batch without poll goes to poll 1; of two batches with the same poll number, the later
        // one wins.
        s.Batches[batch.attribute("poll").as_int(1)] = doc;
    }
    // Without a quotes element, child returns pugixml's empty node, whose attribute yields the
    // false default.
    s.QuotesStill = root.child("quotes").attribute("still").as_bool(false);
    if (auto requote = root.child("requote")) {
        // A requote element without times re-quotes exactly one market order.
        s.Requotes = requote.attribute("times").as_int(1);
        s.RequotePoints = requote.attribute("points").as_int(s.RequotePoints);
    }
    if (auto files = root.child("files")) {
        // value() gives an empty text for a missing attribute, so a files element without folder
        // serves no files.
        s.FilesFolder = files.attribute("folder").value();
        s.FilesLength = files.attribute("length").as_bool(true);
    }
    // Faults accumulate in file order; Seen stays at 0 and Times defaults to -1, firing every
    // time.
    for (auto f : root.children("fault")) {
        Fault fault;
        fault.EndPoint = f.attribute("endpoint").value();
        fault.Kind = f.attribute("kind").value();
        fault.Status = f.attribute("status").as_int(500);
        fault.Body = f.attribute("body").value();
        fault.Seconds = f.attribute("seconds").as_double(0);
        fault.Code = f.attribute("code").as_int(0);
        fault.Message = f.attribute("message").value();
        fault.Location = f.attribute("location").value();
        fault.Skip = f.attribute("skip").as_int(0);
        fault.Times = f.attribute("times").as_int(-1);
        s.Faults.push_back(fault);
    }
}

} // namespace

// The returned Scenario owns new documents; copies of it share them through the shared pointers.
Scenario Scenario::Default() {
    Scenario s;
    pugi::xml_document doc;
    // The parsed text lives only in this local doc; append_copy copies the nodes, so s keeps them
    // after doc is destroyed.
    doc.load_string(DefaultScenarioText);
    const auto root = doc.document_element();
    s.Snapshot = std::make_shared<pugi::xml_document>();
    s.Snapshot->append_copy(root.child("snapshot"));
    s.ClosedTrades = std::make_shared<pugi::xml_document>();
    s.ClosedTrades->append_copy(root.child("closed_trades"));
    return s;
}

Scenario Scenario::Load(const std::string& path) {
    Scenario s = Default();
    pugi::xml_document doc;
    const auto parsed = doc.load_file(path.c_str());
    // A parse failure and a root other than "scenario" both end in a runtime_error naming the
    // path.
    if (!parsed || std::string(doc.document_element().name()) != "scenario")
        throw std::runtime_error("Cannot read scenario " + path + ": " + parsed.description());
    // Apply lays the file over the defaults, so every part the file omits keeps its default value.
    Apply(s, doc.document_element());
    return s;
}

} // namespace korvane::demo
