// The chart body's toolbar beside the time scroll bar: the zoom, scale, grid and auto items.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DataWindow.h"
#include "core/Seam.h"
#include "core/Dictionary.h"
#include "core/ui/QtText.h"

#include <QAction>
#include <QBoxLayout>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <map>
#include <string_view>

namespace korvane {

namespace {

constexpr int BSwndVisible = 29;

struct TToolbarItem {
    const char* Name;
    const char* Label; // short text on the button
    int Term;          // the hint's dictionary term; 0: by key
    const char* Key;
    const char* Hint;
};

// The items of the default layout that the body commands itself, in their order. The
// instrument, interval, side, chart type, account and rates submenus, the cross-hair and clone
// items come with the windows they open.
constexpr TToolbarItem Items[] = {
    {"AutoSCroll_TTBItemEh", "\u21E5", 10220, nullptr, "Auto-Scroll to Current Time"},
    {"AutoZoomV_TTBItemEh", "A\u2195", 10214, nullptr, "Autosize Vertically"},
    {"ShowGridTBItem", "#", 0, "NavigatorWHintGridOffOn", "Show Grid"},
    {"HSwnd_TTBItemEh", "Q", 0, "GrFrameSet.HSwndSpeedButton.Hint", "Currency board"},
    {nullptr, nullptr, 0, nullptr, nullptr},
    {"Inspect_TTBItemEh", "\u2139", 0, "GrFrameSet.InspectSpeedButton.Hint", "Inspect"},
    {nullptr, nullptr, 0, nullptr, nullptr},
    {"Zoom_TTBItemEh", "Z", 10228, nullptr, "Zoom"},
    {"ZoomOut_TTBItemEh", "H\u2212", 10216, nullptr, "Horizontal Zoom Out"},
    {"ZoomIn_TTBItemEh", "H+", 10215, nullptr, "Horizontal Zoom In"},
    {"VzoomIn_TTBItemEh", "V+", 10212, nullptr, "Vertical Zoom In"},
    {"VzoomOut_TTBItemEh", "V\u2212", 10213, nullptr, "Vertical Zoom Out"},
    {"UndoZoom_TTBItemEh", "\u21B6", 10227, nullptr, "Undo Zoom"},
    {nullptr, nullptr, 0, nullptr, nullptr},
    {"DefaultVertScale_TTBItemEh", "V=", 10224, nullptr, "Default Vertical Scale"},
    {"DefaultHorScale_TTBItemEh", "H=", 10225, nullptr, "Default Horizontal Scale"},
    {"DefaultScales_TTBItemEh", "=", 10226, nullptr, "Default Scales"},
};

std::string HintOf(const TToolbarItem& item) {
    return item.Term ? Dictionary().TextById(item.Term, item.Hint) : Dictionary().GetText(item.Key, item.Hint);
}

} // namespace

void TGrFrameSet::BuildChartToolbar() {
    auto* bar = new QToolBar(scrollPanel_);
    bar->setObjectName(QStringLiteral("ChartToolsTBToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QPointer<TGrFrameSet> guard(this);
    const auto price = [guard]() -> TGrFrame* { return guard ? guard->GetPricePane() : nullptr; };
    const std::map<std::string, std::function<void()>> commands = {
        {"AutoSCroll_TTBItemEh", [this] { SetAutoScroll(!timeAxis_.Autoscroll); }},
        {"AutoZoomV_TTBItemEh",
         [price] {
             if (TGrFrame* pane = price())
                 pane->ToggleAutoSize();
         }},
        {"ShowGridTBItem", [this] { ToggleGrid(); }},
        {"HSwnd_TTBItemEh",
         [price] {
             if (TGrFrame* pane = price(); pane && pane->RateBox()) {
                 pane->SetChartInt(BSwndVisible, pane->GetChartInt(BSwndVisible) ^ 1);
                 pane->FullRepaint();
             }
         }},
        {"Inspect_TTBItemEh", [this] { ToggleDataWindow(); }},
        {"ZoomOut_TTBItemEh", [this] { ZoomOutTime(); }},
        {"ZoomIn_TTBItemEh", [this] { ZoomInTime(); }},
        {"VzoomIn_TTBItemEh", [this] { ZoomInPrice(); }},
        {"VzoomOut_TTBItemEh", [this] { ZoomOutPrice(); }},
        {"UndoZoom_TTBItemEh", [this] { UndoZoom(); }},
        {"DefaultVertScale_TTBItemEh",
         [price] {
             if (TGrFrame* pane = price())
                 pane->AutoSizeOn();
         }},
        {"DefaultHorScale_TTBItemEh", [this] { DefaultHorizontalScale(); }},
        {"DefaultScales_TTBItemEh",
         [this, price] {
             if (TGrFrame* pane = price())
                 pane->AutoSizeOn();
             DefaultHorizontalScale();
         }},
    };
    for (const TToolbarItem& item : Items) {
        if (!item.Name) {
            bar->addSeparator();
            continue;
        }
        // The zoom tool's item is the one the tool selector keeps checked.
        QAction* action = findChild<QAction*>(QString::fromLatin1(item.Name));
        if (!action) {
            action = new QAction(bar);
            action->setObjectName(QString::fromLatin1(item.Name));
            connect(action, &QAction::triggered, this, commands.at(item.Name));
        }
        action->setText(QString::fromUtf8(item.Label));
        if (std::string_view(item.Name) == "HSwnd_TTBItemEh")
            action->setText(ToQ(Dictionary().TextById(10156, item.Label)));
        if (std::string_view(item.Name) == "Inspect_TTBItemEh")
            action->setEnabled(Seam<IDataWindow>() != nullptr);
        action->setToolTip(ToQ(HintOf(item)));
        bar->addAction(action);
    }
    // The drawing-tool selector leads the panel, the toolbar follows it, the scroll bar takes the rest.
    if (auto* layout = qobject_cast<QBoxLayout*>(scrollPanel_->layout())) {
        layout->insertWidget(0, bar);
        if (toolsButton_)
            layout->insertWidget(0, toolsButton_);
    }
}

} // namespace korvane
