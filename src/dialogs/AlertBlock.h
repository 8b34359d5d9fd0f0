#pragma once
class QTabWidget;
class QWidget;

namespace korvane {

class TLayoutDialog;
class TPageControlayout;
class TlayoutRadioButton;

// The "Alerts" page of a drawing tool's dialog: "None" (0), "Breakout intra-bar" (1) and
// "Breakout on close" (2), one under another. Main thread.
struct TAlertBlock {
    QTabWidget* Tabs = nullptr;
    QWidget* Page = nullptr;
    TlayoutRadioButton* None = nullptr;
    TlayoutRadioButton* Intrabar = nullptr;
    TlayoutRadioButton* Close = nullptr;

    // 0 with "None" chosen, else 1 with "Breakout intra-bar", else 2.
    int Value() const;
    // 0, 1 and 2 choose their button; any other value none.
    void Select(int value);
    void Localize();
};

// Adds the page (its tab caption set by Localize) with "None" chosen.
TAlertBlock AddAlertPage(TLayoutDialog& dialog, QTabWidget& tabs, TPageControlayout& pages);

} // namespace korvane
