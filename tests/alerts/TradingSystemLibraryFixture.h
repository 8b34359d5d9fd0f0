/*
 * Sets up a fixture that writes three trading-system definition files into TradingSystemFolder(),
 * loads the signal libraries from them and opens two accounts from XML. TearDown frees the
 * libraries again. The files must exist before InitSignalLibraries runs, so SetUp writes them
 * first. A scoped seam points ITradingSystemDefinitions at the fixture's own definitions object
 * for each test. Tests that need an instrument, intervals or tick storage call the static
 * LoadMarket helpers themselves.
 */
#pragma once
// The trading-system library with "S1" (outputs "Buy" and "Sell"), "S2" (raises while it runs)
// and "S3" (does not compile), and the accounts 1001234 "D1234" and 1001235 "D1235".
#include "alerts/TradingSystem.h"
#include "core/GlobalVar.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "market/TicCandleStorage.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "support/ScopedSeam.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace korvane::test {

// The three ids share their first braced group and differ only in the second. WriteDefinition puts
// each one into both the KOTradingSystem ID and the Indicator ID of its file.
inline const std::string HolderSystemId = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000009}";
inline const std::string FailingSystemId = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000010}";
inline const std::string BrokenSystemId = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000011}";

class TradingSystemLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before any definition is loaded, so that names called in the scripts, such as error
        // in S2, are already registered.
        RegisterBuiltinFunctions();
        WriteDefinition(HolderSystemId, "S1", "Buy := C; Sell := O;");
        WriteDefinition(FailingSystemId, "S2", "Buy := error(C > 0, 'boom'); Sell := O;");
        WriteDefinition(BrokenSystemId, "S3", "Buy := (C + ; Sell := O;");
        // Runs only after all three files are on disk, so one load sees S1, S2 and S3 together.
        InitSignalLibraries();
        pugi::xml_document accounts;
        // ASSERT_TRUE in a void SetUp returns from SetUp when it fails, so accounts are opened
        // only from a document that parsed. The two accounts differ only in acct_id and acct_n.
        ASSERT_TRUE(accounts.load_string(
            R"(<accounts><account acct_id="1001234" acct_n="D1234" balance="1000" owner_name="O" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/>)"
            R"(<account acct_id="1001235" acct_n="D1235" balance="1000" owner_name="O" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/></accounts>)"));
        // Passes the accounts element itself rather than the document node.
        AccountContainer().OpenFromXML(accounts.first_child());
    }
    // Writes "<folder><name>.radid" with the id, short name, signal name and script text spliced
    // into the XML as they are. Two OUTpoint entries, Buy and Sell, each get the display name
    // "<var> line". Because nothing is escaped, a '<' or '&' in the script or name would break the
    // file.
    static void WriteDefinition(const std::string& id, const std::string& name, const std::string& script) {
        const std::string folder = TradingSystemFolder();
        // create_directories does nothing when the folder already exists, so every SetUp can call
        // it.
        std::filesystem::create_directories(folder);
        std::string outputs;
        // Builds the same two outputs for every definition, whatever the script assigns.
        for (const char* output : {"Buy", "Sell"})
            outputs +=
                std::string(R"(<OUTpoint VarName=")") + output +
                R"(" Description="" Graphic="" Size="0" Color="0" LabelName="" SymbolPosition="0" LabelPosition="0"><Name><TXT>)" +
                output + " line</TXT></Name></OUTpoint>";
        // The folder and the file name are joined without a separator, so TradingSystemFolder()
        // has to end with one.
        WriteFile(folder + name + ".radid",
                  "<?xml version=\"1.0\"?><KOTradingSystem ID=\"" + id +
                      "\" SaveVersion=\"20030206\"><Indicator ID=\"" + id + "\" ShortName=\"" + name +
                      "\" TickCompatible=\"True\" SignalValueType=\"254\" Standard=\"0\"><SigName><TXT>" +
                      name + "</TXT></SigName><ScriptText><TXT>" + script +
                      "</TXT></ScriptText><OUTpointList>" + outputs +
                      "</OUTpointList></Indicator></KOTradingSystem>");
    }
    // EUR/USD as instrument 5, and the intervals.
    static void LoadMarket() {
        pugi::xml_document pairs;
        ASSERT_TRUE(pairs.load_string(
            R"(<pairs><pair instrument_id="5" sort_order="1" ccy1="EUR" ccy2="USD" point_size="0.0001" buy_rate="1.2002" )"
            R"(sell_rate="1.2000" lot_size="100000" ccy_contract="EUR" left_intr="0" right_intr="0"/></pairs>)"));
        InstrumentContainer().OpenFromXML(pairs.first_child());
        // Run after the instrument is opened, as the last step of LoadMarket.
        CreateIntervalsList();
    }
    // The market for running instances: EUR/USD with the tick storage their views need, and every
    // account offering one lot to trading systems. FreeTicCandleStorage undoes the storage.
    static void LoadMarketForInstances() {
        LoadMarket();
        CreateTicCandleStorage();
        // TR is set as text on every account in the container, here both 1001234 and 1001235.
        for (int i = 0; i < AccountContainer().Count(); ++i)
            AccountContainer().Items(i).TR = "1";
    }
    // Freeing the libraries here lets the next test's SetUp load them again from freshly written
    // files.
    void TearDown() override { FreeSignalLibraries(); }

    TTradingSystemDefinitions definitions;
    // Declared after definitions, so it is built with a pointer to an already constructed object,
    // and its destructor runs while definitions still exists.
    ScopedSeam<ITradingSystemDefinitions> seam{&definitions};
};

} // namespace korvane::test
