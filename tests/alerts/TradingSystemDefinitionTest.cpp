/*
 * Writes a user trading-system package into the trading-system folder, loads it through a signal
 * list, and checks that the trading actions of its outputs survive loading, copying and saving.
 * The definitions object is installed through a scoped seam for the test's lifetime, so the
 * library load and CreateDefinition both go through it. The saved package is read back, and its
 * OUTpointList is compared as raw printed text with the list that was written.
 */
#include "alerts/TradingSystem.h"
#include "core/GlobalVar.h"
#include "platform/ProgramHome.h"
#include "script/BuiltinCatalogue.h"
#include "script/DefinitionPackage.h"
#include "script/SignalList.h"
#include "support/ScopedSeam.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace korvane;

namespace {

// The same text serves as the KOTradingSystem ID and the Indicator ID in the package.
const std::string SystemId = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000007}";

// One output, Entry, whose trading action sells 0.3 with trader range 2 after 3 events, on account
// 1001234. The save must reproduce this element exactly.
const std::string SystemOutputs =
    R"(<OUTpointList><OUTpoint VarName="Entry" Description="Go long" Graphic="Arrow" Size="2" Color="32768" LabelName="E")"
    R"( SymbolPosition="1" LabelPosition="0" GraphicEnabled="1" paintBarEnabled="0" alertEnabled="1" tradingEnabled="1")"
    R"( trendEnabled="0" IndicatorEnabled="0" IndicatorFrameID="" paintBarColor="16711680" AlertMessage="Long!")"
    R"( AlertStandardSoundFlag="True" AlertSoundFile="alert.wav" TrendShowVerLines="0" TrendBackgroundColor="255")"
    R"( TrendPattern="4" TrendLabel="" TrendLabelColor="255" PointColors="255" PointStyle="0" PointWidth="2")"
    R"( EventSequenceCount="0"><TradingAction amount="0.3" traderRange="2" hedge="0" BS="S" eventCount="3"><aList>)"
    R"(<aItem acctID="1001234" enabled="1" amount="0.3"/></aList></TradingAction><Name><TXT>Entry</TXT></Name></OUTpoint>)"
    R"(</OUTpointList>)";

// Prints the OUTpointList child with no indentation or line breaks, so two trees can be compared
// as plain strings.
std::string OutputsText(const pugi::xml_node& definition) {
    std::ostringstream out;
    definition.child("OUTpointList").print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

TEST(TradingSystemDefinition, UserDefinitionKeepsItsOutputsActionsThroughLoadAndSave) {
    // Built-in functions are registered before any package is loaded.
    RegisterBuiltinFunctions();
    TTradingSystemDefinitions definitions;
    test::ScopedSeam<ITradingSystemDefinitions> seam(&definitions);
    const std::string folder = TradingSystemFolder();
    std::filesystem::create_directories(folder);
    test::WriteFile(
        folder + "Swing.radid",
        "<?xml version=\"1.0\"?><KOTradingSystem ID=\"" + SystemId +
            "\" SaveVersion=\"20030206\"><Indicator ID=\"" + SystemId +
            "\" ShortName=\"Swing\" TickCompatible=\"True\" SignalValueType=\"254\" Standard=\"0\">"
            "<SigName><TXT>Swing</TXT></SigName><ScriptText><TXT>Entry := C;</TXT></ScriptText>" +
            SystemOutputs + "</Indicator></KOTradingSystem>");
    TSignalList library(2);
    library.LoadFolder(folder, 1);
    // The folder holds only the one package written above, so the library lists exactly one item.
    ASSERT_EQ(library.Count(), 1);
    // The loaded item has to be a trading system and not a plain signal; otherwise it would have
    // no trading outputs to check.
    auto* system = dynamic_cast<TtradingSystem*>(&library.GetItem(0));
    ASSERT_NE(system, nullptr);
    // The folders reported by the system match the program-home helpers for user and standard
    // trading systems.
    EXPECT_EQ(system->GetUserFolder(), TradingSystemFolder());
    EXPECT_EQ(system->GetStandardFolder(), StdTradingSystemFolder());
    const TTradingSystemPointDescriptor& entry = system->TradingOutputs().Output(0);
    EXPECT_TRUE(entry.tradingEnabled);
    EXPECT_EQ(entry.AlertMessage, "Long!");
    EXPECT_EQ(entry.Action.BS, "S");
    EXPECT_EQ(entry.Action.amount, 0.3);
    EXPECT_EQ(entry.Action.eventCount, 3);
    ASSERT_EQ(entry.Action.AccountCount(), 1);

    // A copy is a trading system through and through.
    std::unique_ptr<TSignal> copy = definitions.CreateDefinition();
    // The copy made by CreateDefinition takes over the system's outputs, down to the action's
    // trader range of 2.
    copy->AssignFrom(*system);
    EXPECT_EQ(static_cast<TtradingSystem&>(*copy).TradingOutputs().Output(0).Action.traderRange, 2);

    // The package is saved under the system's FileName with the .radid extension, which is the
    // path read back below.
    library.SaveSignal(*system);
    pugi::xml_document saved;
    ReadPackage(test::ReadFile(folder + system->FileName + ".radid"), saved);
    pugi::xml_document original;
    // The reference wraps the same OUTpointList in an Indicator element, so both sides go through
    // OutputsText the same way.
    ASSERT_TRUE(original.load_string(("<Indicator>" + SystemOutputs + "</Indicator>").c_str()));
    EXPECT_EQ(OutputsText(saved.document_element().child("Indicator")),
              OutputsText(original.child("Indicator")));
}
