// Drawing on a chart of the running terminal with the mouse: a trader picks each tool in the
// chart's selector and drags it out over the bars the simulated server sent.
#include "TerminalFixture.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/PlainText.h"
#include "chart/RateBox.h"
#include "chart/RegrLine.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/RecordingObjectDialogs.h"
#include "chartwin/ToolSelector.h"
#include "core/Seam.h"
#include "core/XMLUtils.h"
#include "script/DataContainers.h"
#include "settings/ProgramOptions.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"

#include <QMouseEvent>

#include <cstdlib>

using namespace korvane;
using namespace korvane::test;

namespace {

// The price pane of a chart window and the mouse on its chart area.
struct TChartMouse {
    // The struct holds references to the window and its price pane and owns neither.
    TGraphBase_Window& window;
    TGrFrame& pane;

    // Selects a tool the way a click on its selector item does. FindTool's result is used
    // unchecked, so the name must exist in the container.
    void Pick(const char* tool) {
        TtoolsContainer_TTB& tools = window.Body()->ToolsContainer();
        tools.ItemClick(tools.FindTool(tool)->Item);
    }
    void Send(QEvent::Type type, TPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        // The local position is in the chart area's own coordinates, and the global one is mapped
        // from it, so the two agree.
        QMouseEvent event(type, QPointF(p.x, p.y), pane.ChartArea()->mapToGlobal(QPointF(p.x, p.y)), button, held,
                          Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the tool has handled it by the time Send
        // returns.
        QApplication::sendEvent(pane.ChartArea(), &event);
    }
    void Drag(TPoint from, TPoint to) {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Four moves with the left button held. Integer division puts them at quarter steps: from
        // x=100 to x=200 gives 125, 150, 175, 200, so the last move ends on `to`.
        for (int step = 1; step <= 4; ++step)
            Send(QEvent::MouseMove, {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4},
                 Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // A click is a drag of zero length: a press, four moves at the same point, then a release.
    void Click(TPoint p) { Drag(p, p); }
    // The user objects of the first graphics set. Its count grows by one for each finished tool.
    Tgroup& Objects() { return pane.FirstGraphicsSet()->UserObjects(); }
};

} // namespace

TEST_F(Terminal, ATraderDrawsEveryKindOfToolOnAChartWithTheMouse) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));

    pugi::xml_document doc;
    // Builds a one-window desktop node by hand and lets the window manager create the chart from
    // it, as loading a desktop would.
    pugi::xml_node node =
        AppendWindowNode(doc.append_child("WindowsList"), {"EUR/USD", ChartWindowType, {40, 30, 1000, 660}});
    WriteIntAttr(node, "CurrentInstrument", 1);
    // The node sets instrument 1, interval 60, the sell side "S" and graph type 0.
    WriteIntAttr(node, "CurrentTimeInterval", 60);
    WriteAttr(node, "ChartBuySell", "S");
    WriteIntAttr(node, "CurrentGraphType", 0);
    WriteAttr(node, "CandleFrameUniqueID", "46000.7");
    WritePlacementTail(node, {}, true);
    auto* window = dynamic_cast<TGraphBase_Window*>(WindowManager().CreateWindowFromNode(node));
    ASSERT_NE(window, nullptr);
    // PumpUntil is given 20000 to wait for the server's history. The loading text is printed if
    // the wait fails.
    ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
    window->resize(1000, 640);
    QApplication::processEvents();
    // Refreshed after the resize and event processing, before any pixel position is read from the
    // axes below.
    window->Body()->RefreshDefault();
    TGrFrame& pane = *window->Body()->GetPricePane();
    ASSERT_GT(pane.ChartArea()->width(), 600);
    TChartMouse mouse{*window, pane};
    // The comment editor types its text; the composition's dialogs come back at the end.
    IObjectPropertiesDialogs* boundDialogs = Seam<IObjectPropertiesDialogs>();
    TRecordingDialogs typed;
    typed.text = "pull-back ends here";
    BindSeam<IObjectPropertiesDialogs>(&typed);

    // The bars on screen: tools are placed over them by fractions of the shown range.
    const TGraphicsView& view = *pane.GetGraphicsView();
    const TGridDescriptor& time = window->Body()->TimeAxis();
    TVGridDescr& price = pane.FirstGraphicsSet()->PriceAxis();
    std::vector<const Tcandle*> shown;
    // Keeps only the candles whose time maps inside the chart area's width, so the shares below
    // index bars that are actually on screen.
    for (int i = 0; i < view.CandleCount(); ++i)
        if (const auto* bar = dynamic_cast<const Tcandle*>(view.GetCandle(i));
            bar && time.ValueToPixel(bar->AxisTime) >= 0 && time.ValueToPixel(bar->AxisTime) < pane.ChartArea()->width())
            shown.push_back(bar);
    ASSERT_GT(shown.size(), 40u);
    // Maps a share from 0 to 1 onto the shown bars by truncation. With 41 bars, 0.3 gives index 12
    // and 0.02 gives index 0.
    const auto bar = [&](double share) { return shown[size_t(share * double(shown.size() - 1))]; };
    // Presses on the Sell/Buy box trade instead: points under it move below it.
    const TchartWND* box = pane.RateBox();
    const auto clear = [&](TPoint p) {
        // A point on the box moves straight down to 12 pixels below its bottom edge; x stays the
        // same.
        return box && box->HitTest(p.x, p.y) ? TPoint{p.x, box->Outer.Bottom + 12} : p;
    };
    const auto low = [&](double share) {
        return clear({time.ValueToPixel(bar(share)->AxisTime), price.ValueToPixel(bar(share)->Low) + 6});
    };
    const auto high = [&](double share) {
        return clear({time.ValueToPixel(bar(share)->AxisTime), price.ValueToPixel(bar(share)->High) - 6});
    };
    // Counting starts from the objects already present, so any earlier objects on the chart do not
    // affect the totals.
    const int before = mouse.Objects().Count();
    mouse.Pick("Trandline");
    mouse.Drag(low(0.02), low(0.3));
    mouse.Pick("EquidistantChannel");
    mouse.Drag(high(0.05), high(0.3));
    mouse.Pick("StdDevChannels");
    mouse.Drag(low(0.35), low(0.6));
    mouse.Pick("FibHorizontal");
    mouse.Drag(low(0.62), high(0.8));
    mouse.Pick("AndrewsPitchFork");
    mouse.Drag(high(0.66), low(0.78));
    mouse.Pick("Comments");
    // The comment is placed 30 pixels below the point `low(0.85)` gives.
    mouse.Click({low(0.85).x, low(0.85).y + 30});
    // Queues the answer choosing 'J' for the next modal dialog. The returned `picking` is kept
    // alive while the Symbol tool's click runs.
    auto picking = AnswerModalsInTurn({ChooseSymbol('J')});
    mouse.Pick("Symbol");
    mouse.Click(high(0.9));
    mouse.Pick("RegrLine");
    mouse.Drag(high(0.82), high(0.98));
    mouse.Pick("GannFan");
    mouse.Click(low(0.15));
    // Nine tools, one object each: Trandline, EquidistantChannel, StdDevChannels, FibHorizontal,
    // AndrewsPitchFork, Comments, Symbol, RegrLine and GannFan.
    ASSERT_EQ(mouse.Objects().Count(), before + 9);
    EXPECT_EQ(window->Body()->ToolsContainer().Current(), "Selection");
    // before + 2 is the third new object, the StdDevChannels drag, which must be a TRegrLine.
    auto* channel = dynamic_cast<TRegrLine*>(mouse.Objects().Items(before + 2));
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->Valid()) << "fitted to the dragged bars";

    // "setAutoPick" off: the trend-line tool stays for the next line.
    TProgramOptions& options = *ProgramOptions();
    // AutoPick is saved first and restored once the two kept-tool drags are done.
    const bool autoPick = options.AutoPick;
    options.AutoPick = false;
    mouse.Pick("Trandline");
    mouse.Drag(high(0.4), high(0.5));
    EXPECT_EQ(window->Body()->ToolsContainer().Current(), "Trandline");
    mouse.Drag(low(0.4), low(0.5));
    // The two drags made with the kept tool add two objects, giving nine plus two.
    EXPECT_EQ(mouse.Objects().Count(), before + 11);
    mouse.Pick("Selection");
    options.AutoPick = autoPick;

    window->Body()->RefreshDefault();
    QApplication::processEvents();
    // A picture of the window is saved only when that environment variable names a path.
    if (const char* path = std::getenv("KORVANE_MOUSE_DRAWING_SHOT"))
        window->grab().save(path);
    BindSeam<IObjectPropertiesDialogs>(boundDialogs);
    EXPECT_EQ(terminal.Shutdown(), 0);
}
