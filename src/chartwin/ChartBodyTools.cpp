/*
 * Builds the drawing-tool selector on the scroll panel and starts the chosen tool's mouse mode on
 * every pane. CreateToolSelector makes a split button with a menu, a checkable zoom action, and a
 * tools container filled from the drawing tool table. The container's current tool name is the
 * state everything shares. A button click or menu choice runs StartChosenTool, which maps that
 * name to a Start method. Each Start method sets the mode on every pane's mouse, selects its name
 * in the container and refreshes the button's icon, hint and text. Tool codes, cursors and state
 * numbers are packed into a TPaneToolMode by Tool.
 */
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/ToolSelector.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/Symbols.h"
#include "platform/TextCase.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace korvane {

namespace {

// The state number that most tools use.
constexpr int StateMostTools = 1;

TPaneToolMode Tool(int code, int cursor, int state) {
    TPaneToolMode mode;
    mode.DrawToolCode = code;
    mode.Cursor = cursor;
    mode.StateNumber = state;
    return mode;
}

} // namespace

// Must run before any Start method, since they dereference tools_ without a check.
void TGrFrameSet::CreateToolSelector() {
    auto* button = new QToolButton(scrollPanel_);
    button->setObjectName("ToolsSpeedButton");
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setAutoRaise(true);
    // Fixed at 34 pixels wide and the scroll panel's height.
    button->setFixedSize(34, scrollPanelHeight_);
    auto* menu = new QMenu(button);
    menu->setObjectName("tools_TBSubmenuItem");
    button->setMenu(menu);
    toolsButton_ = button;
    // The toolbar's zoom item: checked exactly while the zoom tool is current.
    auto* zoom = new QAction(this);
    zoom->setObjectName("Zoom_TTBItemEh");
    zoom->setCheckable(true);
    connect(zoom, &QAction::triggered, this, [this] { StartZoomTool(); });
    addAction(zoom);

    tools_ = std::make_unique<TtoolsContainer_TTB>(menu);
    for (const TToolEntry& entry : DrawingToolTable()) {
        // Only the HRtool entry is linked to the zoom action.
        QAction* linked = std::string_view(entry.Name) == "HRtool" ? zoom : nullptr;
        tools_->Add(std::make_unique<Ttools>(entry.Term, linked, tools_.get(), this, entry.Caption,
                                             entry.Name, ToolNameToType(entry.Name)));
    }
    tools_->RebuildMenu();
    connect(button, &QToolButton::clicked, this, [this] { StartChosenTool(); });
    // Selection is the tool shown at start.
    tools_->SelectTool("Selection");
    ShowCurrentTool();
    // A choice in the container starts the tool at once, then updates the button.
    tools_->OnToolChosen = [this](TtoolsContainer_TTB&) {
        StartChosenTool();
        ShowCurrentTool();
    };
    connect(menu, &QMenu::triggered, this, [this] { ShowCurrentTool(); });
}

void TGrFrameSet::ShowCurrentTool() {
    // Null until CreateToolSelector has stored the button.
    auto* button = static_cast<QToolButton*>(toolsButton_);
    if (!button)
        return;
    button->setIcon(tools_->Submenu()->icon());
    button->setToolTip(QString::fromStdString(tools_->Hint()));
    // Without an icon, the first three characters of the hint are shown: "Selection" would give
    // "Sel".
    button->setText(button->icon().isNull() ? QString::fromStdString(tools_->Hint()).left(3) : QString());
}

// Every pane gets the mode. With a null name, the selector keeps showing what it showed before.
void TGrFrameSet::StartModeOnPanes(const TPaneToolMode& mode, const char* name) {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->Mouse().StartToolMode(mode);
    if (name) {
        tools_->SelectTool(name);
        ShowCurrentTool();
    }
}

void TGrFrameSet::StartSelectionTool() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->Mouse().StartSelectionMode();
    tools_->SelectTool("Selection"); // also when a drawing ends by itself
    ShowCurrentTool();
    RepaintPanes(); // the cross-hairs may show again
}

void TGrFrameSet::StartZoomTool() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->Mouse().StartZoomRectTool();
    tools_->SelectTool("HRtool");
    ShowCurrentTool();
}

void TGrFrameSet::StartExportTool() {
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGrFrame* pane = GetPane(i);
        // Only price panes get the copy-prices cursor and a bound export range; other panes get
        // the no-drop cursor.
        const bool price = (pane->Kind() & 0xFFFF) == panekind::Price;
        pane->Mouse().StartToolMode(
            Tool(TPaneToolMode::Keep, price ? chartcursor::CopyPrices : chartcursor::NoDrop, StateMostTools));
        if (price)
            pane->Mouse().Drawing().BindExportRange();
    }
    tools_->SelectTool("HCP");
    ShowCurrentTool();
}

void TGrFrameSet::StartLineTool(int code) {
    // Codes other than 0, 18 and 19 start the mode but leave the selector unchanged.
    const char* name = code == 0    ? "Trandline"
                       : code == 18 ? "EquidistantChannel"
                       : code == 19 ? "AndrewsPitchFork"
                                    : nullptr;
    StartModeOnPanes(Tool(code, chartcursor::TrendLine, StateMostTools), name);
}

void TGrFrameSet::StartCommentTool() {
    StartModeOnPanes(Tool(4, chartcursor::TrendLine, 11), "Comments");
}

void TGrFrameSet::StartSymbolTool() {
    std::string symbol;
    // SymbolText changes only after the dialog returns OK.
    if (TSymbols::Execute(symbol) != mrOk) { // cancelled: the selector shows the panes' mode again
        if (SameText(tools_->Current(), "Symbol")) {
            tools_->SelectTool(tools_->Previous());
            ShowCurrentTool();
        }
        return;
    }
    SymbolText = symbol;
    StartModeOnPanes(Tool(5, chartcursor::Target, 12), "Symbol");
}

void TGrFrameSet::StartFibonacciTool(int code) {
    // Codes 7, 8, 9 and 19 pick their own cursor, state and name. Any other code keeps the cursor
    // and state and leaves the selector unchanged.
    switch (code) {
    case 7:
        StartModeOnPanes(Tool(7, chartcursor::VertFib, 15), "FibVertical");
        return;
    case 8:
        StartModeOnPanes(Tool(8, chartcursor::HorFib, 14), "FibHorizontal");
        return;
    case 9:
        StartModeOnPanes(Tool(9, chartcursor::AngledFib, 16), "FibAngled");
        return;
    case 19:
        StartModeOnPanes(Tool(19, chartcursor::Pitchfork, StateMostTools), "AndrewsPitchFork");
        return;
    default:
        StartModeOnPanes(Tool(code, TPaneToolMode::Keep, TPaneToolMode::Keep), nullptr);
    }
}

void TGrFrameSet::StartFibArcTool() {
    StartModeOnPanes(Tool(10, chartcursor::TrendLine, StateMostTools), "FibArc");
}

void TGrFrameSet::StartFibFanTool() {
    StartModeOnPanes(Tool(11, chartcursor::TrendLine, StateMostTools), "FibFan");
}

void TGrFrameSet::StartHorizontalLineTool() {
    StartModeOnPanes(Tool(1, chartcursor::HorLine, 8), "HorizontalLine");
}

void TGrFrameSet::StartVerticalLineTool() {
    StartModeOnPanes(Tool(2, chartcursor::VertLine, 9), "VerticalLine");
}

void TGrFrameSet::StartRegressionLineTool() {
    StartModeOnPanes(Tool(3, chartcursor::TrendLine, StateMostTools), "RegrLine");
}

void TGrFrameSet::StartStdDevChannelTool() {
    StartModeOnPanes(Tool(12, chartcursor::TrendLine, StateMostTools), "StdDevChannels");
}

void TGrFrameSet::StartStdErrChannelTool() {
    StartModeOnPanes(Tool(13, chartcursor::TrendLine, StateMostTools), "StdErrChannels");
}

void TGrFrameSet::StartRaffChannelTool() {
    StartModeOnPanes(Tool(14, chartcursor::TrendLine, StateMostTools), "RaffRegrChannels");
}

void TGrFrameSet::StartGannTool(int code) {
    // Codes other than 15, 16 and 17 start the mode with no selector change.
    const char* name = code == 15 ? "GannLine" : code == 16 ? "GannFan" : code == 17 ? "GannGrid" : nullptr;
    StartModeOnPanes(Tool(code, chartcursor::TrendLine, StateMostTools), name);
}

// Exact-name linear search; an unknown name does nothing. The pitchfork entry goes through
// StartFibonacciTool(19), so it gets the pitchfork cursor.
void TGrFrameSet::StartChosenTool() {
    const std::string name = tools_->Current();
    using TStart = std::function<void()>;
    const std::pair<const char*, TStart> starts[] = {
        {"Selection", [this] { StartSelectionTool(); }},
        {"HRtool", [this] { StartZoomTool(); }},
        {"Trandline", [this] { StartLineTool(0); }},
        {"EquidistantChannel", [this] { StartLineTool(18); }},
        {"Comments", [this] { StartCommentTool(); }},
        {"Symbol", [this] { StartSymbolTool(); }},
        {"FibVertical", [this] { StartFibonacciTool(7); }},
        {"FibAngled", [this] { StartFibonacciTool(9); }},
        {"FibHorizontal", [this] { StartFibonacciTool(8); }},
        {"FibArc", [this] { StartFibArcTool(); }},
        {"FibFan", [this] { StartFibFanTool(); }},
        {"HorizontalLine", [this] { StartHorizontalLineTool(); }},
        {"VerticalLine", [this] { StartVerticalLineTool(); }},
        {"RegrLine", [this] { StartRegressionLineTool(); }},
        {"StdDevChannels", [this] { StartStdDevChannelTool(); }},
        {"StdErrChannels", [this] { StartStdErrChannelTool(); }},
        {"RaffRegrChannels", [this] { StartRaffChannelTool(); }},
        {"GannLine", [this] { StartGannTool(15); }},
        {"GannFan", [this] { StartGannTool(16); }},
        {"GannGrid", [this] { StartGannTool(17); }},
        {"HCP", [this] { StartExportTool(); }},
        {"AndrewsPitchFork", [this] { StartFibonacciTool(19); }},
    };
    for (const auto& [tool, start] : starts)
        if (name == tool) {
            start();
            return;
        }
}

} // namespace korvane
