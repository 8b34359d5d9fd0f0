#pragma once
#include "chart/LogicalLayers.h"
#include "chartwin/ChartWindowList.h"
#include "core/ui/StatusLine.h"
#include "market/QuoteSide.h"
#include "shell/BaseWindow.h"
#include "shell/ChartActionState.h"
#include "shell/ChartCommands.h"
#include "shell/ChartIndicatorBroadcasts.h"
#include "shell/ChartMenuLines.h"
#include "shell/ChartOptionsReload.h"
#include "shell/ChartTradingSystemBroadcasts.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QStackedLayout;
class QTabWidget;

namespace korvane {

class TChartGridTabs;
class TChartStatusPanels;
class TGrFrameSet;
class TGraphicsScreen;
class TVarParser;

// A chart window: one instrument at one interval, one side ("B" ask, "S" bid) and one chart
// type. Owns its chart model and its body (panes over a shared time axis); shows a loading label
// until the first bars arrive. Listed with the chart update thread from construction to
// destruction; its mailbox (KOInternalMessageHolder, target = this window, id 0) is bound to its
// instrument and interval by InitChart, and the update bits arrive as WMChartUpdate. Main
// thread only.
class TGraphBase_Window : public TBase_Window,
                          public IChartStateTarget,
                          public IChartWindowState,
                          public IChartCommands,
                          public IChartMenuLines,
                          public IChartOptionsReload,
                          public IChartIndicatorBroadcasts,
                          public IChartTradingSystemBroadcasts {
    Q_OBJECT
public:
    explicit TGraphBase_Window(QWidget* parent = nullptr);
    ~TGraphBase_Window() override;

    // Binds and builds the window for that chart; once per window, before anything else.
    void InitChart(int32_t instrumentId, int32_t intervalCode, TQuoteSide side, int chartType);
    // The window caption from the instrument's name and the interval (after loading).
    void SetListCaption();

    int32_t InstrumentId() const override { return instrumentId_; }
    int32_t Interval() const { return interval_; }
    TQuoteSide Side() const { return side_; }
    int ChartType() const { return chartType_; }
    const std::string& Currency1() const { return cur1_; }
    const std::string& Currency2() const { return cur2_; }
    double PricePaneUniqueID() const { return pricePaneId_; }
    TGrFrameSet* Body() const { return body_; }
    TGraphicsScreen* ChartModel() const { return model_.get(); }
    TLayerContainer& LayerContainer() { return layers_; }
    bool Loading() const { return loading_; }

    // The loading label's text and whether the chart (rather than the label) shows.
    std::string LoadingText() const;
    bool ChartShown() const;
    bool LoadingErrorStyle() const { return errorStyle_; }
    // The chart's status line: the pointer's time and price left, the hovered bar's values
    // right, shown while the body's setting "statusLineVisible" is on.
    TStatusLine& StatusLine() { return statusLine_; }
    void ApplyStatusLineSetting();
    std::string TabCaption() const { return tabCaption_; }

    // IChartStateTarget: status text, trading-system panes, captions, then the body's refresh.
    void WMChartUpdate(uint64_t flags) override;
    void UpdateCaptionAndBoard(uint64_t flags);
    // The price panes' rate boxes take the instrument's name and live rates.
    void FillRateBoxes();

    // Another interval, side or instrument: a new window built from this one's desktop element,
    // patched, takes its place (this one closes). Between ordinary chart types the window
    // changes in place; to or from point & figure, Renko or Kagi a fresh chart of that type
    // takes its place. Each answers the window that shows the chart now (null when the new
    // window could not be made; this one then stays).
    TGraphBase_Window* ChangeTimeInterval(int32_t interval);
    TGraphBase_Window* ChangeSide(TQuoteSide side);
    TGraphBase_Window* ChangeInstrument(int32_t instrumentId);
    // A change to or from a special type asks the body whether the chart may change (a trading
    // system that trades, indicator orders), unless the caller just did.
    enum class TChangeCheck { Ask, AlreadyAsked };
    TGraphBase_Window* SetGraphType(int type, TChangeCheck check = TChangeCheck::Ask);
    // The name of the first trading system on the chart that trades; empty when none does.
    std::string RunningTradingSystem() const;
    // A second window of the same chart with its own pane ids, a caption lower and to the right.
    TGraphBase_Window* CloneChart();
    // The desktop element of the chart that a change to or from point & figure, Renko or Kagi
    // replaced by this window; empty in any other window. Changing the type again rebuilds the
    // chart from it, so an ordinary chart comes back with its panes, indicators and drawings.
    pugi::xml_node ChartWindowSnapshot() const { return snapshot_; }

    // IManagedWindow
    // The navigator lists the chart's layers while the window is active; its toolbar menus are
    // brought up to date as it becomes active.
    void ActivateManaged() override;
    void DeactivateManaged() override;
    // The body's objects of that class take the new class defaults.
    void ApplyClassDefaults(const std::string& className, const std::string& data) override;
    pugi::xml_node SavePlacementToXML(pugi::xml_node parent) override;
    void LoadPlacementFromXML(const pugi::xml_node& node) override;

    // Raises bits on every chart window of this instrument (they repaint on their next message).
    void PostToInstrumentWindows(uint64_t flags) const;
    // The body's own vertical lines take the times the model's data now gives them.
    void RemapVertLines(TGraphicsScreen& model);
    // The target of the window's mailbox (KOInternalMessageHolder, id 0).
    const void* MailboxTarget() const { return this; }

    // Grid tabs beside the chart (by tab name, Offered() in TChartGridTabs): each at most once;
    // the first turns the tabs on, the last gone turns them off with the chart page shown.
    void AddAddonFrame(const std::string& name);
    void RemoveAddonFrame(const std::string& name);
    // The tabs whose "VisibleFrames" option is on (a chart the window manager opens).
    void ShowDefaultAddonFrames();
    // "Select frames": the pane menu's "Show Supplemental Tabs".
    void SelectAddonFrames();
    bool IsAddonTabActive() const;
    TChartGridTabs& GridTabs() { return *gridTabs_; }
    QTabWidget* PageControl() const { return pageControl_; }
    TChartStatusPanels& StatusPanels() { return *statusPanels_; }

    // Between the work area beside the navigator and the bounds the window had before.
    void ToggleMaximized();
    bool Maximized() const { return maximized_; }
    // The trading systems on the chart that trade (Auto-Trade Mode), in attach order, and the
    // chart's name for each: the caption up to its first "BID", then up to its first "ASK".
    struct TAutoTradingSystems {
        std::vector<std::string> Names, ChartNames;
    };
    TAutoTradingSystems ListAutoTradingSystems() const;
    // What closing the chart asks, naming the systems that would stop.
    std::string CloseQuestion() const;

    // IManagedWindow: defaults of the body ("TGrFrameSet") or of a grid tab's frames.
    void ApplyOptions(int setAsDefault, const std::string& className) override;
    // Asks first, unless every window closes or the chart is being rebuilt; a chart that closes
    // stops its trading systems.
    bool CanCloseWindow() override;
    void RefreshWindow() override;

    // IChartWindowState: what the navigator, the wheel hook and the application tick read and set.
    bool ChartPageActive() const override { return !IsAddonTabActive(); }
    int IntervalCode() const override { return interval_; }
    std::string MouseToolName() const override;
    int PricePanePosition() const override;
    int PaneCount() const override;
    bool PricePaneDeletable() const override;
    bool PricePaneAutoSize() const override;
    bool PricePaneGrid() const override;
    int PricePaneChartType() const override { return chartType_; }
    bool CrossHairOn() const override;
    bool AutoScrollOn() const override;
    bool Scale11Active() const override;
    QWidget* ChartBody() const override;
    void ShowServerTime(const std::string& text) override;
    std::string ServerTimeText() const;
    void SetIndicatorEventsFlag(int value) override;
    void RebuildIndicatorInstances(const TSignal& definition) override;
    void RemoveIndicatorInstances(const TSignal& definition) override;
    bool HasIndicatorInstances(const TSignal& definition) const override;
    void ApplyTradingSystemChange(bool byDefinition, const std::string& definitionId,
                                  const std::string& instanceId, TTradingSystemChange change) override;
    void UpdateTradingSystemInfo(const std::string& instanceId) override;
    bool TradingSystemRunning() const override;
    // IChartCommands: the navigator's chart buttons, each the chart toolbar's own item, the tool
    // selector's own tool, or the window's interval or chart-type change.
    void RunChartCommand(TChartToolbarCommand command) override;
    void StartMouseTool(const std::string& name) override;
    void SwitchInterval(int32_t code) override { ChangeTimeInterval(code); }
    void SwitchChartType(int type) override { SetGraphType(type); }
    // A popup closed: no pane keeps the line that marked its menu's row.
    void StopMenuLine() override;
    // Imported program options: the body takes them when it follows the defaults.
    void ReloadChartOptions() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Numeric-pad plus and minus zoom the chart (Alt: the prices, Ctrl or no key: the time), or
    // the shown grid.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillCaptionVars(TVarParser& vars) const;
    void SetLoadingStyle(bool error);
    void BuildStatusBar();
    void BindActions();
    // The bar hides with the status line and comes back at its former height.
    void StatusBarResize();
    // The chart a rebuild is for: side, interval and instrument.
    struct TRebuildTarget {
        TQuoteSide Side = TQuoteSide::Bid;
        int32_t Interval = 0;
        int32_t InstrumentId = 0;
    };
    TRebuildTarget CurrentTarget() const;
    TGraphBase_Window* RebuildThroughCopy(const TRebuildTarget& target,
                                          const std::function<void(pugi::xml_node)>& patch);
    TGraphBase_Window* RebuildForType(int type);

    int32_t instrumentId_ = 0;
    int32_t interval_ = 0;
    TQuoteSide side_ = TQuoteSide::Bid;
    int chartType_ = 0;
    std::string cur1_, cur2_;
    double pricePaneId_ = 0;
    bool loading_ = false;
    bool errorStyle_ = false;
    std::string tabCaption_;
    TLayerContainer layers_;
    std::unique_ptr<TGraphicsScreen> model_;
    TGrFrameSet* body_ = nullptr;
    QWidget* mainTabSheet_;
    QStackedLayout* stack_;
    QLabel* loadingLabel_;
    QWidget* framePanel_;
    QTabWidget* pageControl_;
    std::unique_ptr<TChartGridTabs> gridTabs_;
    TChartStatusPanels* statusPanels_ = nullptr;
    int statusBarHeight_ = 0;
    bool maximized_ = false;
    TStatusLine statusLine_;
    pugi::xml_document cloneDocument_; // root "CloneNode"; holds the snapshot
    pugi::xml_node snapshot_;
};

// What numeric-pad plus or minus does on the chart page with those keys and buttons held.
// In the order of the zoom actions the keys run.
enum class TChartKeyZoom { None, InTime, OutTime, InPrice, OutPrice };
TChartKeyZoom ChartKeyZoom(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The installed family of a font name the settings give (through the language's substitutions).
QString LoadingFontFamily(const std::string& name);

// Opens a chart window for the instrument, interval, side and type: created, initialised and
// its history requested, with the grid tabs the options name (what the window manager's
// CreateChartWindow calls).
TGraphBase_Window* NewChartWindow(int32_t instrumentId, int32_t intervalCode, TQuoteSide side, int chartType);
// Calls `action` with the body of every open chart window, in the window manager's order.
void ForEachChartBody(const std::function<void(TGrFrameSet&)>& action);
// A chart window read from a desktop "Window" node (the window manager's factory for the type).
TGraphBase_Window* ChartWindowFromNode(const pugi::xml_node& node);

} // namespace korvane
