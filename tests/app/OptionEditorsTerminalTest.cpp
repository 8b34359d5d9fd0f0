// The options tree's server, spreadsheet and grid-defaults nodes in the composed terminal: each
// opens its editor, and what OK keeps reaches "Servers.ini", the options and the open grids.
#include "ChartDialogTerminal.h"
#include "ProgramOptionEditors.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "core/GlobalVar.h"
#include "core/ui/BrowserTreeView.h"
#include "gridbase/TableProperties.h"
#include "grids/ui/OpenPositionsFrame.h"
#include "grids/ui/OpenPositionsWindow.h"
#include "platform/IniFile.h"
#include "server/ServerList.h"
#include "server/ui/ServerEditor.h"
#include "settings/DrawingGlobals.h"
#include "shell/NavigatorTree.h"
#include "shell/WindowManager.h"
#include "support/TestHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Returns the captions of the dialog's PageControl tabs, or an empty list when it has none,
// because the loop tests the pointer first.
QStringList Tabs(const QDialog* d) {
    QStringList tabs;
    const auto* pages = d->findChild<QTabWidget*>("PageControl");
    for (int i = 0; pages && i < pages->count(); ++i)
        tabs << pages->tabText(i);
    return tabs;
}

TEST(OptionEditorsTerminal, AServerNodeOpensTheServerEditorAndOkWritesServersIni) {
    TDialogTerminal terminal;
    // One server section, so the tree gets exactly one server under its first root node.
    WriteFile(ServersFile(), "[SRV1]\nAlias=Demo\nAddress=127.0.0.1\nPort=18080\n");
    // Clearing first leaves no server from earlier tests in the list.
    ServerList().Clear();
    ServerList().LoadFromIni(ServersFile());
    TBrowserTreeView tree;
    BuildOptionsTree(tree, &ServerList(), &terminal.Options.OptionTree());
    auto* model = static_cast<QStandardItemModel*>(tree.model());
    ASSERT_EQ(model->item(0)->rowCount(), 1);
    tree.resize(300, 600);
    // Expanding and showing the tree gives the server child a real rectangle to click.
    tree.expandAll();
    tree.show();
    const QPoint at = tree.visualRect(model->item(0)->child(0)->index()).center();
    RunModal(
        [&] {
            // Press with the left button held, then release with none held, both sent to the
            // viewport at the child's centre.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
                QApplication::sendEvent(tree.viewport(), &e);
            }
            return 0;
        },
        [](QDialog* d) {
            auto* editor = qobject_cast<TserverEditor*>(d);
            ASSERT_NE(editor, nullptr);
            // The test expects this edit to reach the section's Port key once OK is clicked.
            editor->InfoHttpPortEdit()->setText("18443");
            Click(d, "OKButton");
        });
    TIniFile ini(ServersFile());
    EXPECT_EQ(ini.ReadString("SRV1", "Port", ""), "18443");
    // Keys the editor did not change are written back as they were.
    EXPECT_EQ(ini.ReadString("SRV1", "Alias", ""), "Demo");

    // What is no server opens nothing.
    TProgramOptionEditors editors;
    // A node that is no server, and a null node, both return 0 without a modal, since no RunModal
    // wraps these calls.
    EXPECT_EQ(editors.ShowServerEditor(terminal.Options.OptionTree().FindByName("OpenPositionW")), 0);
    EXPECT_EQ(editors.ShowServerEditor(nullptr), 0);
    // Clears the list so later tests start without this server.
    ServerList().Clear();
}

TEST(OptionEditorsTerminal, GridDefaultsOpenOverAScratchFrameAndOkReachesTheOpenGrids) {
    TDialogTerminal terminal;
    // The open positions window must exist so there is an open grid to follow the new defaults.
    terminal.Composition.ListWindows().CreateListWindows();
    ASSERT_NE(WindowManager().OpenWindow("TOpenPositionsWindow"), nullptr);
    TOpenPositionsFrame* open = terminal.Composition.ListWindows().OpenPositions()->Frame();
    const TFontDesc saved = terminal.Options.GetFont("OpenPosition_Font");
    // The check below needs a size other than 12, or the change could not be told from no change.
    ASSERT_NE(saved.Size, 12);

    OpenOptionsNode(terminal.Options, "OpenPositionW", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Table properties");
        EXPECT_EQ(Tabs(d).size(), 3) << "drawing cells, row colours and columns";
        // In defaults mode the dialog hides the Default button and shows three tabs.
        EXPECT_FALSE(d->findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible()) << "defaults mode";
        auto* sizes = d->findChild<QComboBox*>("FsComboBox");
        // The entry is chosen by its text, so the combo's order does not matter.
        sizes->setCurrentIndex(sizes->findText("12"));
        Click(d, "OKButton");
    });
    EXPECT_EQ(terminal.Options.GetFont("OpenPosition_Font").Size, 12);
    EXPECT_EQ(open->CellFont().Size, 12) << "the open grid follows its defaults";

    // Cancel keeps the defaults.
    OpenOptionsNode(terminal.Options, "OpenPositionW", [](QDialog* d) {
        auto* sizes = d->findChild<QComboBox*>("FsComboBox");
        sizes->setCurrentIndex(sizes->findText("16"));
        Click(d, "CancelButton");
    });
    // Cancel leaves the size at 12, the value kept by the OK above.
    EXPECT_EQ(terminal.Options.GetFont("OpenPosition_Font").Size, 12);
    // Restores the font and frees the list windows so later tests see the saved defaults.
    SetOptionFont(terminal.Options, "OpenPosition_Font", saved);
    terminal.Composition.ListWindows().FreeListWindows();
}

TEST(OptionEditorsTerminal, TheDealingRatesNodeOpensTheSpreadsheetsOwnTable) {
    TDialogTerminal terminal;
    terminal.Composition.ListWindows().CreateListWindows();
    OpenOptionsNode(terminal.Options, "SpreadSheet", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Table properties");
        EXPECT_EQ(Tabs(d).size(), 2) << "drawing cells and the row colours";
        // Over the grid's own frame the dialog shows the Default button and only two tabs.
        EXPECT_TRUE(d->findChild<QWidget*>("DefaultlayoutBitBtn")->isVisible()) << "frame mode";
        Click(d, "CancelButton");
    });
    terminal.Composition.ListWindows().FreeListWindows();
}

// Import Properties: every chart takes the imported candle colour; the import sets the defaults
// for the chart bodies, so a chart with settings of its own follows the defaults from then on.
TEST(OptionEditorsTerminal, ImportedPropertiesReachTheChartsThatFollowTheDefaults) {
    TDialogTerminal terminal;
    LoadPairs(StandardPairs());
    TProgramOptions& options = terminal.Options;
    options.SetWindows(&WindowManager());
    const TColor own = options.GetColor("CloseUp");
    // The imported colour always differs from the current one: 0x654321 when the current is
    // 0x123456, otherwise 0x123456.
    const TColor imported = own == 0x123456 ? 0x654321 : 0x123456;
    const std::string file = ProgramFolder() + "imported.xml";
    // Set, save, then set back, so the file holds the imported colour while the options still hold
    // their own.
    options.SetColor("CloseUp", imported);
    ASSERT_TRUE(options.SaveToFile(file));
    options.SetColor("CloseUp", own);

    TGraphBase_Window follows, ownSettings;
    follows.InitChart(1, 5, TQuoteSide::Bid, 0);
    ownSettings.InitChart(2, 5, TQuoteSide::Bid, 0);
    // This chart is given settings of its own before the import.
    ownSettings.Body()->DefaultSettings = false;
    // Both charts are registered so the import can reach them through the window manager.
    WindowManager().RegisterWindow(&follows);
    WindowManager().RegisterWindow(&ownSettings);
    ASSERT_EQ(follows.Body()->Properties().Colors[ChartColorSlot::CloseUp], own);

    // The test treats 0 from LoadFromFile as success.
    ASSERT_EQ(options.LoadFromFile(file, false), 0);
    EXPECT_EQ(follows.Body()->Properties().Colors[ChartColorSlot::CloseUp], imported);
    EXPECT_EQ(ownSettings.Body()->Properties().Colors[ChartColorSlot::CloseUp], imported);
    // The import puts the chart with its own settings back on the defaults.
    EXPECT_TRUE(ownSettings.Body()->DefaultSettings);

    // The charts are unregistered before the locals go out of scope, then the colour, the drawing
    // globals and the windows link are restored.
    WindowManager().UnregisterWindow(&follows, true);
    WindowManager().UnregisterWindow(&ownSettings, true);
    options.SetColor("CloseUp", own);
    options.ApplyToDrawingGlobals();
    options.SetWindows(nullptr);
}

} // namespace
