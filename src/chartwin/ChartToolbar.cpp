// The chart body's toolbar beside the time scroll bar: the zoom, scale, grid and auto items.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/Dictionary.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/QtText.h"

#include <QAction>
#include <QBoxLayout>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <map>

namespace korvane {

namespace {

struct TToolbarItem {
    const char* Name;
    int Image; // in "ToolsImageList"
    int Term;  // the hint's dictionary term; 0: by key
    const char* Key;
    const char* Hint;
};

// The items of the default layout that the body commands itself, in their order. The
// instrument, interval, side, chart type, account and rates submenus, the cross-hair, inspect,
// clone and currency-board items come with the windows they open.
constexpr TToolbarItem Items[] = {
    {"AutoSCroll_TTBItemEh", 30, 10220, nullptr, "Auto-Scroll to Current Time"},
    {"AutoZoomV_TTBItemEh", 29, 10214, nullptr, "Autosize Vertically"},
    {"ShowGridTBItem", 39, 0, "NavigatorWHintGridOffOn", "Show Grid"},
    {nullptr, 0, 0, nullptr, nullptr},
    {"Zoom_TTBItemEh", 8, 10228, nullptr, "Zoom"},
    {"ZoomOut_TTBItemEh", 23, 10216, nullptr, "Horizontal Zoom Out"},
    {"ZoomIn_TTBItemEh", 24, 10215, nullptr, "Horizontal Zoom In"},
    {"VzoomIn_TTBItemEh", 25, 10212, nullptr, "Vertical Zoom In"},
    {"VzoomOut_TTBItemEh", 26, 10213, nullptr, "Vertical Zoom Out"},
    {"UndoZoom_TTBItemEh", 34, 10227, nullptr, "Undo Zoom"},
    {nullptr, 0, 0, nullptr, nullptr},
    {"DefaultVertScale_TTBItemEh", 31, 10224, nullptr, "Default Vertical Scale"},
    {"DefaultHorScale_TTBItemEh", 32, 10225, nullptr, "Default Horizontal Scale"},
    {"DefaultScales_TTBItemEh", 33, 10226, nullptr, "Default Scales"},
};

std::string HintOf(const TToolbarItem& item) {
    return item.Term ? Dictionary().TextById(item.Term, item.Hint) : Dictionary().GetText(item.Key, item.Hint);
}

} // namespace

void TGrFrameSet::BuildChartToolbar() {
    auto* bar = new QToolBar(scrollPanel_);
    bar->setObjectName(QStringLiteral("ChartToolsTBToolbar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const TImageList* images = ImageListContainer().List(QStringLiteral("ToolsImageList"));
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
        const QString hint = ToQ(HintOf(item));
        action->setToolTip(hint);
        action->setText(hint);
        if (images && item.Image < images->Count())
            action->setIcon(QIcon(images->Images[item.Image]));
        bar->addAction(action);
    }
    if (auto* layout = qobject_cast<QBoxLayout*>(scrollPanel_->layout()))
        layout->insertWidget(0, bar);
}

} // namespace korvane
