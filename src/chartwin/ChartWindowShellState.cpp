// What the shell reads of a chart window (the navigator's chart buttons, the wheel's target,
// the trading-system check) and what it sets (the server time, the indicator-events flag).
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/ToolSelector.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

namespace korvane {

// With no body, or an empty current tool name in the body's tools container, the window reports
// "Selection"; otherwise it reports the current tool's name exactly as stored.
std::string TGraphBase_Window::MouseToolName() const {
    if (!body_ || body_->ToolsContainer().Current().empty())
        return "Selection";
    return body_->ToolsContainer().Current();
}

// Finds the price pane by pointer identity among the body's indexed panes. For panes [volume,
// price, RSI] the answer is 1. The result is -1 when there is no body, no price pane, or the price
// pane is not among the indexed panes.
int TGraphBase_Window::PricePanePosition() const {
    if (!body_)
        return -1;
    TGrFrame* price = body_->GetPricePane();
    for (int i = 0; price && i < body_->GetPaneCount(); ++i)
        if (body_->GetPane(i) == price)
            return i;
    return -1;
}

int TGraphBase_Window::PaneCount() const {
    return body_ ? body_->GetPaneCount() : 0;
}

// True only when the body has a price pane, at least one other pane exists, and IsPriceKind
// rejects the price pane's own kind.
bool TGraphBase_Window::PricePaneDeletable() const {
    const TGrFrame* price = body_ ? body_->GetPricePane() : nullptr;
    return price && body_->GetPaneCount() > 1 && !IsPriceKind(price->Kind());
}

bool TGraphBase_Window::PricePaneAutoSize() const {
    const TGrFrame* price = body_ ? body_->GetPricePane() : nullptr;
    return price && price->IsAutoSize();
}

// Reports the body's ShowGrid flag, but only while a price pane exists.
bool TGraphBase_Window::PricePaneGrid() const {
    return body_ && body_->GetPricePane() && body_->ShowGrid;
}

bool TGraphBase_Window::CrossHairOn() const {
    return body_ && body_->CrossHairOn();
}

// Each command triggers the body's child QAction with the paired object name, so it runs the same
// handler as that toolbar item. The names must match the actions' object names exactly, including
// their capitals. A command with no entry, no body, or no matching action does nothing.
void TGraphBase_Window::RunChartCommand(TChartCommand command) {
    static const std::pair<TChartCommand, const char*> items[] = {
        {TChartCommand::ZoomInTime, "ZoomIn_TTBItemEh"},
        {TChartCommand::ZoomOutTime, "ZoomOut_TTBItemEh"},
        {TChartCommand::ZoomInPrice, "VzoomIn_TTBItemEh"},
        {TChartCommand::ZoomOutPrice, "VzoomOut_TTBItemEh"},
        {TChartCommand::UndoZoom, "UndoZoom_TTBItemEh"},
        {TChartCommand::AutoScroll, "AutoSCroll_TTBItemEh"},
        {TChartCommand::FitToY, "AutoZoomV_TTBItemEh"},
        {TChartCommand::Grid, "ShowGridTBItem"},
        {TChartCommand::CrossHair, "ShowCrossHairTBItem"},
    };
    // Every entry is checked. Only the entry paired with the command is looked up and triggered.
    for (const auto& [which, item] : items)
        if (which == command && body_)
            if (QAction* action = body_->findChild<QAction*>(QString::fromLatin1(item)))
                action->trigger();
}

// Triggers the named tool's own action, as choosing it from the tools would. An unknown name, or a
// tool without an item, does nothing.
void TGraphBase_Window::StartMouseTool(const std::string& name) {
    if (!body_)
        return;
    if (Ttools* tool = body_->ToolsContainer().FindTool(name); tool && tool->Item)
        tool->Item->trigger();
}

bool TGraphBase_Window::AutoScrollOn() const {
    return body_ && body_->TimeAxis().Autoscroll;
}

bool TGraphBase_Window::Scale11Active() const {
    return body_ && body_->IsScale11Active();
}

QWidget* TGraphBase_Window::ChartBody() const {
    return body_;
}

// Panel 0 takes what is left for the hovered bar's values, panel 1 the pointer's time and price,
// panel 2 the server time.
void TGraphBase_Window::BuildStatusBar() {
    auto* values = new QLabel(this);
    values->setObjectName("StatusPanel0");
    auto* pointer = new QLabel(this);
    pointer->setObjectName("StatusPanel1");
    // Stretch 1 gives the values label all the width the permanent widgets leave. The permanent
    // widgets sit at the right in the order they are added: pointer first, then server time.
    statusBar()->addWidget(values, 1);
    statusBar()->addPermanentWidget(pointer);
    serverTimePanel_ = new QLabel(this);
    serverTimePanel_->setObjectName("ServerTimePanel");
    statusBar()->addPermanentWidget(serverTimePanel_);
    // The pointer label is passed first and the values label second, in that order.
    statusLine_.SetPanels(pointer, values);
    // The status bar follows the status line's Visible state. The comparison against
    // isVisibleTo(this) keeps the bar's visibility unchanged when it already matches, and it still
    // works while the window itself is hidden.
    statusLine_.OnChange = [this](TStatusLine& line) {
        if (statusBar()->isVisibleTo(this) != line.Visible())
            statusBar()->setVisible(line.Visible());
    };
}

void TGraphBase_Window::ApplyStatusLineSetting() {
    // Any stored value other than 1 hides the status line. Without a body the current visibility
    // is left as it is.
    constexpr int StatusLineVisible = 60;
    if (body_)
        statusLine_.SetVisible(body_->Properties().Integers[StatusLineVisible] == 1);
}

// Requires BuildStatusBar to have made the panel. The text is set only when it changes, so
// repeated ticks with the same time cause no relabel.
void TGraphBase_Window::ShowServerTime(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (serverTimePanel_->text() != shown)
        serverTimePanel_->setText(shown);
}

// Returns an empty string before the status bar is built.
std::string TGraphBase_Window::ServerTimeText() const {
    return serverTimePanel_ ? serverTimePanel_->text().toStdString() : std::string();
}

// Without a body the value is dropped.
void TGraphBase_Window::SetIndicatorEventsFlag(int value) {
    if (body_)
        body_->IndicatorEventsFlag = value;
}

// A trading system counts as running whenever RunningTradingSystem returns a non-empty name.
bool TGraphBase_Window::TradingSystemRunning() const {
    return !RunningTradingSystem().empty();
}

// findChildren searches all descendants, so the loop deletes every pane's menu line, not only
// direct children.
void TGraphBase_Window::StopMenuLine() {
    // The pane menu's line is a child of its pane's chart area, named for this.
    for (QWidget* line : findChildren<QWidget*>(QStringLiteral("PaneMenuLine")))
        delete line;
}

} // namespace korvane
