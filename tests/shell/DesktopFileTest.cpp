/*
 * Checks the desktop file and the window manager that writes and reads it. A desktop document's
 * root must carry the marker and the exact program build. Each window node's placement is read
 * either from WindowLeft-style attributes or from wp_ attributes, with a navigator offset applied.
 * Saving and loading go through the shared WindowManager(). Windows register, are written in order
 * to XML and to the registry, and are placed again on load. On load the navigator's node comes
 * first, and bad nodes or files are contained. The last tests cover registration listeners, hidden
 * windows, the all-closed callback and which window is active.
 */
#include "shell/DesktopFile.h"
#include "core/MessageBox.h"
#include "core/XMLUtils.h"
#include "platform/Registry.h"
#include "shell/TestWindows.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace korvane {
namespace {

using test::ProcessPosted;
using test::TListWindow;

// Keeps the attributes in document order, so comparing to a list checks their order as well as
// their names.
std::vector<std::string> AttributeNames(const pugi::xml_node& node) {
    std::vector<std::string> names;
    for (auto a : node.attributes())
        names.push_back(a.name());
    return names;
}

TEST(DesktopFile, RootCarriesTheMarkerAndBuildThatLoadingRequires) {
    pugi::xml_document doc;
    pugi::xml_node root = InitDesktopDocument(doc);
    EXPECT_STREQ(root.name(), "PandrixDoc");
    EXPECT_EQ(std::string(root.attribute("MagicCode").value()).size(), 17u);
    EXPECT_EQ(root.attribute("ProgramBuild").as_int(), 20020814);
    EXPECT_TRUE(IsValidDesktopDocument(doc));
    // A build of any other value, even one more, fails validation.
    root.attribute("ProgramBuild") = 20020815;
    EXPECT_FALSE(IsValidDesktopDocument(doc));
}

TEST(DesktopFile, OlderNodesAndMinimizedNodesArePlacedAsStored) {
    pugi::xml_document doc;
    doc.load_string(R"(<r>
      <Window WindowLeft="10" WindowTop="20" WindowWidth="300" WindowHeight="200" WindowState="2"/>
      <Window WindowLeft="10" WindowTop="20" WindowWidth="300" WindowHeight="200" WindowState="7"/>
      <Window wp_length="44" wp_flags="0" wp_showCmd="2" wp_ptMinPositionX="-1" wp_ptMinPositionY="-1"
              wp_ptMaxPositionX="-1" wp_ptMaxPositionY="5" wp_rcNormalPositionLeft="1"
              wp_rcNormalPositionTop="2" wp_rcNormalPositionRight="101" wp_rcNormalPositionBottom="52"/>
      <Window wp_length="44" wp_showCmd="1"/>
    </r>)");
    auto nodes = doc.child("r").children("Window").begin();
    // 230 is the horizontal offset. WindowState 2 becomes showCmd 3, maximized at x 230, and the
    // normal right edge is left plus width: 10 + 300 = 310.
    const TNodePlacement older = ReadNodePlacement(*nodes++, 230, 0);
    EXPECT_EQ(older.Placement.showCmd, 3);
    EXPECT_EQ(older.Placement.ptMaxPositionX, 230) << "maximized beside the navigator";
    EXPECT_EQ(older.Placement.rcNormalPositionRight, 310);
    EXPECT_EQ(ReadNodePlacement(*nodes++, 230, 0).Placement.showCmd, 0) << "unknown state: hidden";
    const TNodePlacement minimized = ReadNodePlacement(*nodes++, 230, 0);
    EXPECT_EQ(minimized.Placement.ptMaxPositionX, 100);
    EXPECT_EQ(minimized.Placement.ptMaxPositionY, 5);
    EXPECT_EQ(minimized.Placement.flags, 1);
    EXPECT_EQ(minimized.Placement.rcNormalPositionRight, 4);
    EXPECT_TRUE(minimized.RestoreNormalRect);
    // The minimized node keeps its normal rectangle as left, top, width and height: 101 − 1 = 100
    // and 52 − 2 = 50.
    EXPECT_EQ(minimized.NormalRect, (TWinRect{1, 2, 100, 50}));
    // The fourth node has only wp_length and wp_showCmd, so reading it raises EXMLError.
    EXPECT_THROW(ReadNodePlacement(*nodes, 230, 0), EXMLError) << "a missing wp_ value raises";
}

class DesktopWindows : public ::testing::Test {
protected:
    // Each test gets its own desktop file inside a new temporary directory.
    std::string file_ = test::MakeTempDir() + "desk.dsk";
};

TEST_F(DesktopWindows, SavedWindowNodesKeepTheirOrderAndComeBackWhereTheyWere) {
    std::string fileText;
    {
        // These windows live only in this block; the load below works on new windows of the same
        // types.
        TListWindow orders("TOrderListWindow");
        TListWindow accounts("TAccountInformationWindow");
        orders.SetWindowCaption("Orders");
        orders.SetBounds({300, 120, 400, 260});
        accounts.SetBounds({380, 140, 400, 300});
        orders.show();
        accounts.show();
        WindowManager().RegisterWindow(&orders);
        WindowManager().RegisterWindow(&accounts);
        accounts.close(); // hidden list window: saved with Visible="NO"
        ASSERT_TRUE(WindowManager().SaveDesktop(file_));
        fileText = test::ReadFile(file_);
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(fileText.c_str()));
    const pugi::xml_node list = doc.child("PandrixDoc").child("WindowsList");
    const pugi::xml_node first = list.first_child();
    // Placement is written in this order: caption and type, the older bounds and state, the wp_
    // fields, then Visible.
    const std::vector<std::string> expected{"WindowCaption",
                                            "WindowType",
                                            "WindowTop",
                                            "WindowLeft",
                                            "WindowHeight",
                                            "WindowWidth",
                                            "WindowState",
                                            "wp_length",
                                            "wp_flags",
                                            "wp_showCmd",
                                            "wp_ptMinPositionX",
                                            "wp_ptMinPositionY",
                                            "wp_ptMaxPositionX",
                                            "wp_ptMaxPositionY",
                                            "wp_rcNormalPositionLeft",
                                            "wp_rcNormalPositionTop",
                                            "wp_rcNormalPositionRight",
                                            "wp_rcNormalPositionBottom",
                                            "Visible"};
    EXPECT_EQ(AttributeNames(first), expected);
    EXPECT_STREQ(first.attribute("WindowType").value(), "TOrderListWindow");
    EXPECT_STREQ(first.attribute("WindowCaption").value(), "Orders");
    EXPECT_STREQ(first.attribute("Visible").value(), "YES");
    // The second node is the hidden accounts window, so nodes follow the order of registering.
    EXPECT_STREQ(first.next_sibling().attribute("Visible").value(), "NO");

    TListWindow orders("TOrderListWindow");
    TListWindow accounts("TAccountInformationWindow");
    // The windows exist before the load, and their nodes are applied to them. ProcessPosted then
    // runs posted events so the placement takes effect before the checks.
    WindowManager().LoadDesktop(file_);
    ProcessPosted();
    EXPECT_TRUE(orders.isVisible());
    EXPECT_EQ(orders.Bounds(), (TWinRect{300, 120, 400, 260}));
    EXPECT_TRUE(WindowManager().IsRegistered(&orders));
    // A Visible="NO" node places the window but neither shows nor registers it.
    EXPECT_FALSE(accounts.isVisible());
    EXPECT_FALSE(WindowManager().IsRegistered(&accounts));
    EXPECT_EQ(accounts.Bounds(), (TWinRect{380, 140, 400, 300})) << "placement applied while hidden";
    EXPECT_TRUE(orders.PlacedFromDesktop());
}

TEST_F(DesktopWindows, BoundsOfTheDesktopReachTheRegistryInTheirOrder) {
    TListWindow orders("TOrderListWindow");
    orders.SetBounds({310, 130, 410, 270});
    orders.show();
    WindowManager().RegisterWindow(&orders);
    ASSERT_TRUE(WindowManager().SaveDesktop(file_));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Morvex\\Korvane\\WindowsSettings\\TOrderListWindow"));
    // Only the window's bounds reach the registry, under a key named after its type, in this value
    // order.
    EXPECT_EQ(registry.GetValueNames(), (std::vector<std::string>{"Width", "Height", "Top", "Left"}));
    EXPECT_EQ(registry.ReadInteger("Left"), 310);

    TListWindow again("TOrderListWindow2");
    again.SetBounds({0, 0, 100, 100});
    TRegistry writer;
    // Only Left is written under the second window's key; the other bounds must keep their values.
    writer.OpenKey("\\Software\\Morvex\\Korvane\\WindowsSettings\\TOrderListWindow2", true);
    writer.WriteInteger("Left", 77);
    again.LoadBoundsFromRegistry(registry);
    EXPECT_EQ(again.Bounds(), (TWinRect{77, 0, 100, 100})) << "only the values present are applied";
}

TEST_F(DesktopWindows, NavigatorNodeLoadsFirstAndBadNodesOrFilesAreContained) {
    // Records when the navigator's node is loaded, into the same list as the order window's spy.
    struct Navigator : INavigatorPlacement {
        std::vector<std::string>* order;
        void SaveNavigatorPlacement(pugi::xml_node) override {}
        void LoadNavigatorPlacement(const pugi::xml_node&) override { order->push_back("navigator"); }
        void UpdateActions() override {}
    };
    std::vector<std::string> order;
    Navigator navigator;
    navigator.order = &order;
    WindowManager().SetNavigator(&navigator);
    struct Spy : TListWindow {
        std::vector<std::string>* order;
        Spy(std::vector<std::string>* o) : TListWindow("TOrderListWindow"), order(o) {}
        void LoadPlacementFromXML(const pugi::xml_node& node) override {
            order->push_back("orders");
            TListWindow::LoadPlacementFromXML(node);
        }
    } orders(&order);
    TListWindow accounts("TAccountInformationWindow");
    std::ostringstream text;
    // The file starts with a node whose WindowLeft is not a number and ends with the navigator's
    // node.
    text << R"(<?xml version="1.0"?><PandrixDoc MagicCode=")" << DesktopMagicCode
         << R"(" ProgramBuild="20020814"><WindowsList>
         <Window WindowType="TAccountInformationWindow" WindowLeft="x"/>
         <Window WindowType="TOrderListWindow" WindowLeft="5" WindowTop="6" WindowWidth="300" WindowHeight="200"/>
         <Window WindowType="TLeftToolWindow"/></WindowsList></PandrixDoc>)";
    test::WriteFile(file_, text.str());
    WindowManager().LoadDesktop(file_);
    ProcessPosted();
    // The navigator node is loaded first even though it comes last in the file, and the bad node
    // is passed over.
    EXPECT_EQ(order, (std::vector<std::string>{"navigator", "orders"}));
    EXPECT_TRUE(orders.isVisible()) << "a bad node before it does not stop the others";

    std::vector<std::string> boxes;
    // Message boxes are collected instead of shown, so the load failure can be checked.
    SetMessageBoxHandler([&](const std::string& t, const std::string& caption, TMsgDlgType) {
        boxes.push_back(caption + ": " + t);
    });
    // With broken XML, the load reports one critical error and renames the file with an
    // .unreadable suffix.
    test::WriteFile(file_, "<PandrixDoc><broken");
    WindowManager().LoadDesktop(file_);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error: Critical error in Load " + file_);
    EXPECT_FALSE(std::filesystem::exists(file_)) << "moved aside, so that no later save overwrites it";
    EXPECT_TRUE(std::filesystem::exists(file_ + ".unreadable"));
}

TEST(WindowManagerRegistry, ANodeOfAWindowTheServerDoesNotOfferIsSkipped) {
    bool allowed = false;
    test::TListWindow closed("TClosedPositionsWindow");
    // The predicate decides whether the server offers this window; while it returns false, a node
    // of that type is skipped.
    WindowManager().RegisterSingleInstance("TClosedPositionsWindow", &closed, [&] { return allowed; });
    pugi::xml_document doc;
    doc.load_string(R"(<Window WindowType="TClosedPositionsWindow" WindowLeft="5" WindowTop="6"
                               WindowWidth="300" WindowHeight="200"/>)");
    EXPECT_EQ(WindowManager().CreateWindowFromNode(doc.first_child()), nullptr);
    EXPECT_FALSE(closed.PlacedFromDesktop());
    allowed = true;
    // Once allowed, the node yields the single registered instance, which is restored and made
    // active.
    EXPECT_EQ(WindowManager().CreateWindowFromNode(doc.first_child()), &closed);
    EXPECT_TRUE(closed.RestoredFromDesktop());
    EXPECT_EQ(WindowManager().ActiveWindow(), &closed);
}

TEST(WindowManagerRegistry, ListenersAllClosedAndActiveWindow) {
    int listChanges = 0, allClosed = 0;
    TListWindow a("TOrderListWindow"), b("TSpreadsheetWindow");
    WindowManager().AddWindowListListener([&](TWindowManager&) { ++listChanges; });
    WindowManager().SetAllClosedCallback([&] { ++allClosed; });
    WindowManager().RegisterWindow(&a);
    WindowManager().RegisterWindow(&b);
    // Each new registration notifies the listeners once: registering a and b gives 2.
    EXPECT_EQ(listChanges, 2);
    WindowManager().RegisterWindow(&a);
    EXPECT_EQ(listChanges, 2) << "registering an open window again fires nothing";
    // false leaves b hidden rather than closed, and a becomes active; the listeners hear it,
    // making 3.
    WindowManager().UnregisterWindow(&b, false);
    EXPECT_EQ(WindowManager().ActiveWindow(), &a);
    EXPECT_TRUE(WindowManager().IsHidden(&b));
    // With b only hidden, closing a fires the all-closed callback once and makes 4. Registering b
    // again makes 5 and clears its hidden mark, and the caption change makes 6.
    WindowManager().UnregisterWindow(&a, true);
    EXPECT_EQ(allClosed, 1);
    EXPECT_EQ(WindowManager().ActiveWindow(), nullptr);
    EXPECT_FALSE(WindowManager().IsHidden(&a));
    WindowManager().RegisterWindow(&b);
    EXPECT_FALSE(WindowManager().IsHidden(&b));
    b.SetWindowCaption("Quotes");
    EXPECT_EQ(listChanges, 6) << "a caption change of a registered window is told";
    a.SetWindowCaption("Orders");
    EXPECT_EQ(listChanges, 6) << "an unregistered window's is not";
}

TEST(WindowManagerRegistry, ADestroyedActiveWindowIsForgottenEvenWhenNotListed) {
    TListWindow listed("TOrderListWindow");
    WindowManager().RegisterWindow(&listed);
    {
        // This window is activated without being registered. Its destruction at the end of the
        // block must clear it as active, so the listed window takes over.
        TBase_Window passing("TGraphBase_Window");
        WindowManager().ActivateManagedWindow(&passing);
    }
    EXPECT_EQ(WindowManager().ActiveWindow(), &listed);
    // Leaves the shared manager with no active or registered window for later tests.
    WindowManager().ActivateManagedWindow(nullptr);
    WindowManager().UnregisterWindow(&listed, true);
}

} // namespace
} // namespace korvane
