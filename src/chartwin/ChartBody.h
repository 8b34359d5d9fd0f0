#pragma once
#include "chart/FrameBases.h"
#include "chart/GrScrollBar.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chartwin/PaneHost.h"
#include "chartwin/PaneObjectLayer.h"
#include "chartwin/TimeScroll.h"
#include "chartwin/TradeLineSettings.h"
#include "settings/ChartsPropertyHolder.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QPainter;
class QRect;
class QToolBar;
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class TGrFrame;
class TGraphicsScreen;
class TBg;
class TOrtLine;
class Tgroup;
struct TPaintContext;
class TLogicalLayerSet;
class TTimeRule;
class TGraphBase_Window;
class TCanvas;
class TtoolsContainer_TTB;
class TTBGridItemEh;
class TSignal;
class TSignalHolder;
class TData;
struct TPaneToolMode;
enum class TChartGraphType;
enum class TAutoSizeStage;
enum class TTradingSystemChange;

// The time rule under a body's panes as the body drives it (TTimeRule): its grid made again after
// the time axis moved, its repaint, and its ticks along a pane's bottom edge. The chart window
// makes it and hands it to the body, which lays it out above the scroll panel.
class IBodyTimeRule {
public:
    virtual ~IBodyTimeRule() = default;
    virtual TTimeRule& Rule() = 0;
    virtual QWidget& Widget() = 0;
    virtual void BuildTimeGrid() = 0;
    virtual void Repaint() = 0;
    // The rule as printed: its own grid across the whole width, in the print colours.
    virtual void PaintForPrint(TCanvas& canvas, int width, int height) = 0;
    virtual void DrawTimeTicks(TCanvas& canvas, TGrFrame& pane, int width, int height) = 0;
};

// The kind of a chart body, fixed at creation: 1 point & figure, 2 Renko, 3 Kagi, 0 the others.
int ChartBodyKind(TChartGraphType chartType);
// The price pane's kind and signal value type for a chart type.
struct TPriceKind {
    uint32_t Kind = 0;
    int16_t ValueType = 0;
};
TPriceKind PricePaneKind(TChartGraphType chartType);

// The child of a "Frames" element whose "grRrame" carries exactly that "UniqueID"; an empty
// node when none does. Children without it, or whose id does not read, are skipped.
pugi::xml_node FindFrameNodeByUniqueId(const pugi::xml_node& frames, double uniqueId);

// The account submenu's caption: whose trades ("All Accounts" or "Selected Accounts") and how
// ("Position", "Summary", "Consolidated"); empty for an unknown display mode.
std::string AccountDisplayCaption(const TTradeLineSettings& settings);
// The account selector's picture in "ScrollPanel_26_13_ImageList"; -1 for an unknown mode.
int AccountDisplayImageIndex(const TTradeLineSettings& settings);
// Flips the account's mark; false, and nothing changes, when it is the last marked account.
class TAccountModel;
bool FlipAccountMark(TAccountModel& account);

// The pane's selection without indicator lines (they go with their instance, never alone).
void RemoveIndicatorLinesFromSelection(TGrFrame& pane);
// The distinct indicator instances behind the pane's views.
std::vector<TSignalHolder*> PaneInstances(const TGrFrame& pane);
// The instance or one of its descendants has indicator orders (none while no order list is bound).
bool InstanceHasOrders(const TSignalHolder& instance);

// The chart toolbar's preset and default item lists ("-" a separator).
const std::vector<std::string>& ChartToolbarPresetItems();
const std::vector<std::string>& ChartToolbarDefaultItems();

// Set while a chart window rebuilds itself from XML: added panes keep their saved heights.
extern bool ChartWindowRebuilding;

// The body of a chart window: panes stacked over one shared time axis, with the time rule and
// the scroll panel (time scroll bar, chart toolbar) below. Owns its panes, splitters, time axis,
// layer set and chart property holder; the chart model is the window's. Turns the window's
// update bits into pane refreshes; hosts its panes. Main thread only.
class TGrFrameSet : public QWidget, public TGrFrameSetParent, public IPaneHost {
    Q_OBJECT
public:
    TGrFrameSet(QWidget* parent, int kind);
    ~TGrFrameSet() override;

    int Kind() const { return kind_; }
    TGraphBase_Window* OwnerWindow() const override { return window_; }
    int32_t WindowInstrumentId() const override;
    int32_t WindowInterval() const override;
    TStatusLine* WindowStatusLine() const override;
    void ApplyStatusLineSetting() override;
    void SelectAddonFrames() override;
    // The chart's instrument, which the instrument submenu checks; set when the window is set up
    // and, before a rebuild, to the instrument it is rebuilt for.
    int32_t InstrumentId() const { return instrumentId_; }
    void SetInstrument(int32_t instrumentId);
    void SetOwnerWindow(TGraphBase_Window* window) { window_ = window; }
    // What gives each new pane its roles (mouse, cross-hair, menus, input router): the chart
    // window hands it over before the first pane; panes made without one have none.
    void SetPaneRoles(std::function<void(TGrFrame&)> install) { installRoles_ = std::move(install); }
    TGraphicsScreen* ChartModel() const override { return model_; }
    TGridDescriptor& TimeAxis() { return timeAxis_; }
    TGrScrollBar& TimeScrollBar() { return timeScrollBar_; }
    TLayerSet& Layers() { return layers_; }
    // The navigator's "Layers" node lists the chart's layers but "Default" while its window is
    // active (the navigator's tree shown), and none after.
    void LayersToNavigator();
    void ClearNavigatorLayers();
    // A click on a layer's node: the clarity dialog; after OK the indicator or trading-system
    // panes follow the "Indicators" or "TradingSystems" layer's visibility.
    void LayerClarityClick(Tlayer& layer);
    TChartsPropertyHolder& Properties() override { return properties_; }
    // Whose trades and orders the price pane shows, and how.
    TTradeLineSettings TradeLineSettings;
    const TChartsPropertyHolder& Properties() const { return properties_; }

    // Panes.
    int GetPaneCount() const override { return static_cast<int>(Panes().size()); }
    TGrFrame* GetPane(int index) const;
    TGrFrame* GetPricePane() const override;
    TGrFrame* GetLastPane() const;
    TGrFrame* ActivePane() const { return active_; }
    TGrFrame* AddPane(uint32_t kind, int16_t valueType, std::unique_ptr<TLogicalLayerSet> contents,
                      double uniqueId);
    TGrFrame* AddPaneWithNewId(uint32_t kind, int16_t valueType, std::unique_ptr<TLogicalLayerSet> contents);
    // A pane with a new pane model of the chart model (trading-system panes); null without a price pane.
    TGrFrame* AddPaneForNewModel(uint32_t kind, int16_t valueType, double uniqueId);
    // -1: not a pane, the only pane or the price pane (kind 0 or 1); else 0. The pane's
    // indicator instances leave the chart with it.
    int RemovePane(TGrFrame* pane);
    int IndexOfPaneById(double uniqueId) const;
    bool HasTradingSystemPane() const;
    void RemoveTradingSystemPane();
    void ArrangePanes() override;
    // A splitter dragged by `delta` pixels (y at press − y at release; above 0 upwards): the pane
    // that shrinks is resized first, within its minimum, and the other grows by exactly what it
    // gave; then the panes are arranged. Nothing moves unless both panes are known.
    void ApplySplitMove(TGrSplit& split, int delta);
    void ArrangeTradingSystemPanes();
    // The trading-system output panes follow the systems attached to the price pane: an output
    // pane whose system or frame id went is removed, one whose outputs changed is made again, the
    // price pane's mirrored lines follow their outputs of frame "0", and a pane is added for every
    // new frame id.
    void SyncTradingSystemPanes();
    // A trading system's change broadcast to the chart: Remove detaches from the price pane the
    // attached instances of the definition id (by definition) or the instance, Reload takes their
    // symbols off the bars, and ResetMirroredViews makes the instance's lines on every pane again.
    void ApplyTradingSystemChange(bool byDefinition, const std::string& definitionId,
                                  const std::string& instanceId, TTradingSystemChange change);
    // Every pane's lines of the instance take its current label, caption, parameters and output
    // looks; the panes are repainted.
    void UpdateTradingSystemInfo(const std::string& instanceId);
    // An output pane (kind 23) showing the instance's outputs of that frame id; null without a
    // price pane.
    TGrFrame* AddTradingSystemOutputPane(const std::string& instanceId, const std::string& frameId);
    // The trend pane (kind 0xFFFE), sized by the systems that show trends.
    TGrFrame* AddTrendPane();
    // After a detach, once the caller has returned: the trend pane goes when no attached system
    // shows trends, the trading-system panes are arranged, and the output panes are synchronised.
    void PostTradingSystemPaneChecks();
    void CheckTradingSystemPane();
    void SetActivePane(TGrFrame* pane);
    void UpdatePaneBorders();
    void SetPriceScaleWidth(int width);
    // The set width, widened to what the panes' labels asked for (FitPriceScaleTo).
    int PriceScaleWidth() const override { return std::max(priceScaleWidth_, labelScaleWidth_); }
    // A pane's labels need that width: the scale widens to it and never narrows again, so that
    // the chart area keeps its width while the prices move.
    void FitPriceScaleTo(int width) override;
    void SetTimeRuleHeight(int height);
    void SetScrollPanelVisible(bool visible);
    void ResizePanePanel();
    // Each pane's share of the pane panel's height (unknown while the panel has no height);
    // once the chart keeps proportions, a resize gives every pane but the first its share
    // back, at least its minimum height.
    void StorePaneHeightRatios();
    void RestorePaneHeightRatios();
    bool KeepProportions = false;
    void GrPanelResize();
    // The chart area's left and right edges in body coordinates (time rule and panes share them).
    int ChartLeft() const { return chartLeft_; }
    int ChartRight() const { return chartRight_; }
    int ClientToChartScr(int x) const { return x - chartLeft_; }
    int ChartScrToClient(int x) const { return x + chartLeft_; }

    // Broadcasts to every pane, in order.
    void RefreshPanes(uint8_t flags);
    // KeepIfValid after a rate whose refresh changed no object (the panes' objects' pictures hold).
    void RepaintPanes(TPaneObjectLayer::TUse objects = TPaneObjectLayer::TUse::Rebuild);
    void FitPriceAxes();
    // Every pane's objects-being-dragged flag: their painting draws the selection apart and the
    // hovered bar's values and the label hints keep still.
    void SetPanesDragging(bool dragging);

    // Refresh (update bits of the window, default flags) and zoom.
    void SetChartModel(TGraphicsScreen* model);
    void ApplyUpdateFlags(uint64_t windowFlags);
    void Refresh(uint8_t paneFlags);
    void RefreshDefault();
    void Relayout() override { RefreshDefault(); }
    void RelayoutWith(uint64_t windowFlags) override { ApplyUpdateFlags(windowFlags); }
    void TimeScrollBarChange();
    void FitTimeAxis();
    void SetTimeScale(int zoomCounter, double unitsPerPixel);
    void ZoomInTime();
    void ZoomOutTime();
    void ZoomInPrice();
    void ZoomOutPrice();
    void SetAutoScroll(bool on);
    // The chart's own auto-scroll setting ("Autoscroll"), which a loaded chart starts with.
    bool GetAutoScrollSetting() const;
    void SetAutoScrollSetting(bool on);
    // Every pane shows the grid, or none does, opposite to the price pane now.
    void ToggleGrid() {
        ShowGrid = !ShowGrid;
        RepaintPanes();
    }
    bool IsZoomToolIdle() const;
    // Zoom undo across the panes: a time zoom pushes a marked state on every pane; undoing it
    // on one drops it on the others. Undo of the body works on the price pane.
    void PushZoomStates();
    void DropLastZoomStateOthers(const TGrFrame* pane);
    void ClearZoomStates();
    void UndoZoom();
    // IPaneHost
    TGrFrameSet* HostBody() override { return this; }
    void PaneScrolledTime() override;
    void PaneZoomUndone(TGrFrame& pane, bool timeZoom) override;
    // The fixed 1:1 scale: one price step as tall as one bar is wide, while the chart's setting
    // is on and the price pane keeps a scale of its own.
    bool IsScale11Active() const;
    void PriseFromTime();
    void TimeFromPrice(TGrFrame& pane);
    // Applies a change of the setting.
    void Scale11Trigger();
    // A pane's autosize switch at that stage.
    void Scale11AutoSizeHook(TGrFrame& pane, TAutoSizeStage stage) override;
    // The toolbar beside the time scroll bar with the zoom, scale, grid and auto items.
    void BuildChartToolbar();
    void BuildChartSubmenus(QToolBar& bar);
    void BuildAccountMenu(QToolBar& bar);
    void BuildRatesItem(QToolBar& bar);
    // The rates item's caption and table follow the accounts, their trades and the quotes.
    void UpdateAccountsRatesItem();
    // The toolbar shows the items of the chart toolbars' layout, the default one at first; its
    // popup's "Customize..." edits that layout for every chart.
    void ApplyChartToolbarLayout();
    void CustomizeToolbar();
    QToolBar* Toolbar() const { return toolbar_; }
    // Before the chart is rebuilt for another instrument, interval, side or type: refused, with a
    // warning, while a trading system on it trades or (unless skipped) its panes have active
    // indicator orders.
    bool CanChangeChart(bool skipIndicatorOrders);
    // The instrument, interval, side, chart-type and account submenus show the chart's own.
    void RebuildToolbarMenus();
    // The zoom tool is disabled while the 1:1 scale holds.
    void RefreshToolsState();
    // The time scale the time-rule drag arrived at, and the interval's default scale.
    void ZoomTimeTo(double unitsPerPixel);
    void DefaultHorizontalScale();
    // After a change of the time scale: panes rebuilt, prices refitted, rule and panes repainted.
    void Rescale();
    // A wheel turn over the chart: the time scroll bar pages back (positive) or forth.
    void WheelScroll(int delta);
    // Each pane shows its vertical scroll bar when it keeps its own price scale while another does not fit.
    void HandleVSBvisible() override;
    // The higher interval whose high and low the price pane shows (-1 none): the chart model's,
    // 24 without one. Setting it keeps a code ranked above the window's interval, else takes the
    // interval's default higher one, and the intervals list remembers the result for the window's
    // interval; nothing without a chart model.
    int GetHighestTimeInterval() const;
    void SetHighestTimeInterval(int code);
    // The highest interval remembered for the window's interval (its default when unknown),
    // normalised; after the window was initialised or loaded.
    void ApplyWindowInterval(int windowInterval);
    // Integer setting: the scroll panel shows.
    static constexpr int ScrollPanelVisible = 59;
    // Written as the highest interval into a rebuilt window's copy: the new window keeps its own.
    static constexpr int NotSetHighestInterval = -2;
    // The last value set on the indicator orders' events of the panes.
    int IndicatorEventsFlag = 0;
    // Extra empty bars right of the newest one that the user scrolled past ("LocalcndlZazor").
    int LocalcndlZazor = 0;
    // The user holds the time scroll bar: no auto-scroll meanwhile.
    bool UserScrolling = false;

    // The time rule under the panes (its grid and ticks); the slot's widget is replaceable.
    // The time rule, once the chart window has handed it over (null before).
    TTimeRule* TimeRule() const { return timeRule_ ? &timeRule_->Rule() : nullptr; }
    void SetTimeRule(IBodyTimeRule& rule);
    void BuildTimeGrid();
    void RepaintTimeRule();
    void DrawTimeTicks(TCanvas& canvas, TGrFrame& pane, int width, int height);
    // The panel under the time rule where the time scroll bar and the chart toolbar live.
    QWidget* ScrollPanel() const { return scrollPanel_; }
    QWidget* PanePanel() const { return grPanel_; }

    // Drawing tools: each puts every pane into the tool's mode and shows it in the selector.
    TtoolsContainer_TTB& ToolsContainer() const { return *tools_; }
    QWidget* ToolsButton() const { return toolsButton_; }
    void StartSelectionTool();
    void StartZoomTool();
    void StartExportTool();
    void StartLineTool(int code);
    void StartCommentTool();
    void StartSymbolTool();
    void StartFibonacciTool(int code);
    void StartFibArcTool();
    void StartFibFanTool();
    void StartHorizontalLineTool();
    void StartVerticalLineTool();
    void StartRegressionLineTool();
    void StartStdDevChannelTool();
    void StartStdErrChannelTool();
    void StartRaffChannelTool();
    void StartGannTool(int code);
    void StartChosenTool();
    std::string SymbolText;

    // The chart follows the program-wide chart settings ("defaultSetings"); a chart whose own
    // settings were edited does not until it is set back to them.
    bool DefaultSettings = true;
    // Only while the chart follows them: the program-wide chart settings taken again, the
    // scroll panel and status line shown by the program options, rulers sized, panes repainted.
    void ApplyProgramOptions();
    // The price-scale width and time-rule height of the chart's settings.
    void ApplyRulerSizes();

    // The objects of that class (exact, case ignored) among the chart's vertical lines and on
    // every pane drop their own look and take the class defaults again; the panes repaint.
    // For "TGrSignal", `data` is the indicator definition's ID: its instances follow it again.
    void ApplyClassDefaults(const std::string& className, const std::string& data = "");

    // Every pane deletes its selected objects; indicator panes left without a shown view go.
    void DeleteSelectedObjects();
    // The instances and their descendants leave every pane (views and selected lines) and are
    // freed, with their indicator orders when asked; indicator panes left empty go once the
    // caller's handler has returned.
    void RemoveInstances(std::vector<TSignalHolder*> instances, bool deleteOrders);
    void RemoveEmptyIndicatorPanes();

    // The broadcasts of indicator definitions (from the window manager through the window).
    // The instances on the panes whose definition is D or whose script calls D, each once.
    std::vector<TSignalHolder*> CollectIndicatorInstances(const TSignal& definition) const;
    bool IndicatorHasOrders(const TSignal& definition) const;
    // D was deleted: those instances leave every pane with their indicator orders.
    void RemoveIndicatorInstances(const TSignal& definition);
    // D's script changed: each of those instances (not under another) stops and is made again
    // from its saved form, on its pane and under its parent; the old ones go, orders kept.
    void RebuildIndicatorInstances(const TSignal& definition);
    // The indicator orders of every pane's instances are suspended (1) or active (0).
    void SetIndicatorEventsFlag(int value);

    // The data window's items at chart-area column x: the price pane's bar there, then the
    // indicator rows of every pane; false without a price pane.
    bool CollectDataAt(int x, std::vector<const TData*>& items) const;
    // The "Inspect" item: hides a shown data window, else shows it with the last bar on screen.
    void ToggleDataWindow();

    // The "FrameList" element's content: the chart's own settings ("CrtProperties"), the
    // parameters (whose trades the price pane shows and how, the extra right margin) and one
    // "Frame<i>" per pane. Reading takes the settings and parameters; the window has each pane
    // read its element. EXMLError for a node without "params" or a broken settings element.
    void SaveToXML(pugi::xml_node node) const;
    void LoadFromXML(const pugi::xml_node& node);

    // Vertical lines belong to the chart, not to a pane: the body keeps them, shows them on every
    // pane and saves them with itself ("vertLines"). The panes' vertical-line tool hands its
    // mouse here; the line being placed shows on every pane until the left release adds it.
    Tgroup& VertLines() { return *vertLines_; }
    void VertLineMouseDown(int button, int x);
    void VertLineMouseMove(int x);
    void VertLineMouseUp(int button, int x);
    // The lines, the one being placed and the selection's handles, on a pane's chart area.
    void PaintVertLines(TCanvas& canvas, const TPaintContext& context, bool withSelection);
    // The selection mode of every pane asks here first: 1 a selected line was pressed (the pane
    // drags it), 2 the press is taken, 0 not the lines'. Ctrl adds to the selection. The right
    // button selects the lines there and opens the menu of a single one.
    int VertLinesMouseDown(TGrFrame& pane, int button, uint8_t keys, int x, int y);
    // The menu of one vertical line ("UserObjectMenu") at the pane's chart-area point; built
    // by VertLineMenu, opened modally.
    void ShowVertLineMenu(TGrFrame& pane, int x, TBg& line, int y);
    // A double click at the point on a selected vertical line opens its properties (after OK
    // its own look); false when no selected vertical line lies there.
    bool DblClickHandle(TGrFrame& pane, int x, int y);
    // A real rubber-band rectangle selects the lines inside it.
    void VertLinesSelectRect(const TRect& rect);
    void ClearVertLineSelection();
    const Tgroup& VertLineSelection() const { return *vertSelection_; }
    // The selected lines follow a pane's drag, by its pixel offsets.
    void DragVertLines(int x1, int y1, int x2, int y2);
    void EndDragVertLines();
    bool HasVertLineAt(int x, int y);
    void DeleteSelectedVertLines();

    // The cross-hair: the chart toolbar's item "ShowCrossHairTBItem" (saved as "ShowCross"), the
    // pane under the pointer, and the broadcasts to every pane's cross-hair, each doing nothing
    // while the pointer is off the panes.
    bool CrossHairOn() const { return crossHairOn_; }
    void SetCrossHairOn(bool on);
    void ToggleCrossHairItem() { SetCrossHairOn(!crossHairOn_); }
    bool MouseInChart = false;
    TGrFrame* HoveredPane() const;
    // The pointer entered the pane (or moved over it first).
    void SetHoveredPane(TGrFrame* pane);
    // The pointer left the hovered pane: every cross-hair goes.
    void PointerLeft();
    void MoveCrossHair(QPoint screen);
    void EraseCrossHairs();
    void DrawCrossHairs();
    bool AnyPaneInToolMode() const;
    // Where the pointer stands over the chart, for the status texts: the pane, the chart-area
    // point, the time axis' value and the pane's price there; none off the panes.
    struct TPointerPlace {
        TGrFrame* Pane = nullptr;
        int X = 0, Y = 0;
        double AxisTime = 0, Price = 0;
    };
    std::optional<TPointerPlace> PointerPlace() const;

    // Printing: the header (PrintHeader) framed on top, every pane stretched into its share of
    // the page's height with its price scale beside it, the time rule at the bottom, in the print
    // colours; the page rectangle's right and bottom are exclusive. The factors scale the room of
    // the time rule and the price scales. The axes are put back and the panes repaint afterwards.
    // Nothing without panes; 0.
    int PrintToCanvas(QPainter& canvas, const QRect& page, double timeRuleFactor, double priceScaleFactor);
    // Through the print preview form (IChartPrintForm): shown with this body, or printed.
    void ShowPrintPreview();
    void PrintChart();

    // Fired after every refresh with the body (the window forwards it).
    std::function<void(TGrFrameSet&)> OnChange;
    std::string PrintHeader;
    bool ShowGrid = true;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The application's wheel hook posts the turn to the body of a chart window it knows; the
    // body reads the wheel itself only in a window the hook does not serve.
    bool event(QEvent* event) override;
    bool WheelComesFromHook() const;

private:
    class TSplitterWidget;
    void SyncSplitterWidgets();
    void AfterPanesChanged();
    void ApplyChartAreaBounds();

    int kind_;
    int32_t instrumentId_ = 0;
    TGraphBase_Window* window_ = nullptr;
    TGraphicsScreen* model_ = nullptr;
    TGrFrame* active_ = nullptr;
    TChartsPropertyHolder properties_;
    TLayerSet layers_;
    TGridDescriptor timeAxis_;
    std::unique_ptr<Tgroup> vertLines_;
    std::unique_ptr<TOrtLine> placingLine_;
    std::unique_ptr<Tgroup> vertSelection_; // shares vertLines_' members
    TGrScrollBar timeScrollBar_;
    TTimeScroller timeScroller_{LocalcndlZazor, UserScrolling};
    std::vector<TSplitterWidget*> splitterWidgets_;
    QWidget* grPanelScroll_;
    QWidget* grPanel_;
    QWidget* horRulesPanel_;
    QWidget* scrollPanel_;
    IBodyTimeRule* timeRule_ = nullptr; // a child widget
    std::function<void(TGrFrame&)> installRoles_;
    int priceScaleWidth_ = 50;
    int labelScaleWidth_ = 0;
    int scrollPanelHeight_ = 21;
    int chartLeft_ = 0, chartRight_ = 0;
    bool arranging_ = false;
    bool crossHairOn_ = false;
    bool layersInNavigator_ = false;
    QPointer<QWidget> hovered_; // a TGrFrame
    void CreateToolSelector();
    void LoadHighestTimeInterval(const pugi::xml_node& params);

    void StartModeOnPanes(const TPaneToolMode& mode, const char* name);
    // The selector button shows the current tool's picture and hint.
    void ShowCurrentTool();
    std::unique_ptr<TtoolsContainer_TTB> tools_;
    QWidget* toolsButton_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QAction* ratesItem_ = nullptr;
    TTBGridItemEh* ratesGrid_ = nullptr;
};

} // namespace korvane
