#pragma once
#include "core/ui/BrowserTreeView.h"

#include <QWidget>

#include <functional>
#include <string>

class QTabWidget;

namespace korvane {

// The frame holding the navigator's trees: a page control "BrowserPageControl" with the pages
// "TradingTabSheet" (tree "TreeView") and "OptionsTabSheet" (tree "OptionsTreeView"). Owned
// by the navigator window; main thread only. Every event of "TreeView" ends with OnChange.
class TBrowserTreeFrame : public QWidget {
    Q_OBJECT
public:
    explicit TBrowserTreeFrame(QWidget* parent = nullptr);

    void Localize();
    // Selects the last node, in index order, whose object answers this name; none keeps the selection.
    void SelectByName(const std::string& name);
    // The images shown by both trees ("TreeView_ImageList"), addressed by the objects' indexes.
    void SetImageList(std::vector<QIcon> images);

    TBrowserTreeView* TreeView() const { return treeView_; }
    TBrowserTreeView* OptionsTreeView() const { return optionsTreeView_; }
    QTabWidget* PageControl() const { return pageControl_; }
    bool PressedOffNodes() const { return treeView_->PressedOffNodes(); }

    std::function<void(TBrowserTreeFrame&)> OnChange;

private:
    QTabWidget* pageControl_;
    QWidget* tradingPage_;
    QWidget* optionsPage_;
    TBrowserTreeView* treeView_;
    TBrowserTreeView* optionsTreeView_;
};

} // namespace korvane
