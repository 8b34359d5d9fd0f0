// Whether the chart may be rebuilt for another instrument, interval, side or chart type: not
// while a trading system on it trades, nor while indicator orders of its panes are active.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/ChartWindow.h"
#include "core/Seam.h"
#include "core/ui/QuestionDialogs.h"

#include <algorithm>

namespace korvane {

// Joins the names with commas and keeps only the first of each duplicate. A name holding a blank,
// a comma or a double quote is put in quotes, with its own quotes doubled. Example: {"MA", "A B",
// "MA"} gives MA,"A B". An empty vector gives an empty string.
std::string DelimitedNames(const std::vector<std::string>& names) {
    std::vector<std::string> seen;
    std::string text;
    for (const std::string& name : names) {
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        if (!text.empty())
            text += ',';
        if (name.find_first_of(" ,\"") == std::string::npos) {
            text += name;
            continue;
        }
        text += '"';
        for (char c : name)
            text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

// Each cause that blocks the change shows its own warning, and the answer is false if any of them
// held. With no trading-systems seam bound, or no window, the change is allowed without any check.
bool TGrFrameSet::CanChangeChart(bool skipIndicatorOrders) {
    const IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    if (!systems || !window_)
        return true;
    bool allowed = true;
    const auto warn = [this](const std::string& text) { TQyeryWindow::Execute("Warning", text, this, 0, {"OK"}); };
    if (const std::string name = window_->RunningTradingSystem(); !name.empty()) {
        warn("Trading system \"" + name + "\" started. Please stop trading system before continue.");
        allowed = false;
    }
    // With skipIndicatorOrders set, only the running-system check counts, so its warning is the
    // only one that can show.
    if (skipIndicatorOrders)
        return allowed;
    std::vector<std::string> names;
    for (int i = 0; i < GetPaneCount(); ++i) {
        const std::vector<std::string> pane =
            systems->IndicatorOrderNames(window_->InstrumentId(), GetPane(i)->UniqueID());
        names.insert(names.end(), pane.begin(), pane.end());
    }
    // The list is empty only when no pane of this window reports an indicator order.
    if (const std::string list = DelimitedNames(names); !list.empty()) {
        warn("\"" + window_->WindowCaption() + "\" chart contains active indicator orders using the " + list +
             " indicators.\r\nPlease remove the indicator orders before continuing.");
        allowed = false;
    }
    return allowed;
}

} // namespace korvane
