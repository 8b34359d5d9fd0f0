#pragma once
#include "chartwin/PaneMenuItems.h"

#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <memory>

class QAction;
class QMenu;

namespace korvane {

class TGrFrame;
class TGrFrameSet;

// The pane's main popup for a right click at a chart-area point: captions priced at the click,
// items shown, enabled and checked for the pane, one group of items per section. The menu line
// blinks at the clicked row until the popup closes. Built once per click; main thread only.
class TPaneMenu {
public:
    TPaneMenu(TGrFrame& pane, QPoint click);
    // The popup, owned by the caller, who pops it up.
    std::unique_ptr<QMenu> Build();

private:
    // The items, in the menu's order.
    void AddTradingItems();
    void AddChartSettingItems();
    void AddFrameItems();
    void AddIndicatorItems();
    void AddTradingSystemItems();
    void AddZoomItems();
    void AddViewItems();
    void AddHistoryItems();
    void AddPrintItems();
    // What depends on the pane's place in a body, its kind and the body's settings.
    void ApplyFrameStates(TGrFrameSet& body);
    void ApplyKindStates(TGrFrameSet& body);
    void ApplyOpeningStates(TGrFrameSet& body);
    void StartMenuLine();

    TGrFrame& pane_;
    QPoint click_;
    QPointer<TGrFrame> guard_;
    std::unique_ptr<QMenu> menu_;
    uint32_t kind_;
    bool price_;
    double clicked_;
    int digits_;

    QAction *buy_ = nullptr, *sell_ = nullptr, *entryBuy_ = nullptr, *entrySell_ = nullptr, *alert_ = nullptr;
    QAction *ioBuy_ = nullptr, *ioSell_ = nullptr, *n2_ = nullptr;
    QAction *separator0_ = nullptr, *up_ = nullptr, *down_ = nullptr, *del_ = nullptr, *trend_ = nullptr;
    QAction *n1_ = nullptr, *addIndicator_ = nullptr, *edit_ = nullptr;
    QMenu* studies_ = nullptr;
    QAction *addTs_ = nullptr, *viewTs_ = nullptr, *n12_ = nullptr, *n7_ = nullptr;
    QMenu *tsList_ = nullptr, *hiLo_ = nullptr;
    QAction *zoomInY_ = nullptr, *zoomOutPrice_ = nullptr, *hZoomIn_ = nullptr, *hZoomOut_ = nullptr;
    QAction *autoScroll_ = nullptr, *autoZoom_ = nullptr, *restore_ = nullptr;
    QAction *grid_ = nullptr, *scrollPanel_ = nullptr, *statusLine_ = nullptr, *addFrame_ = nullptr;
    QAction *n9_ = nullptr, *trendSelector_ = nullptr;
};

// TPaneMenu(pane, click).Build().
std::unique_ptr<QMenu> BuildPaneMenu(TGrFrame& pane, QPoint click);

// "Delete frame": asks, then removes the pane from its body; nothing on the price pane or on
// a pane without a body.
void AskDeleteFrame(TGrFrame& pane);

} // namespace korvane
