#include "core/ui/BrowserTreeFrame.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

TBrowserTreeView* AddTreePage(QTabWidget* pages, QWidget* page, const char* treeName, const char* caption) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new TBrowserTreeView(page);
    tree->setObjectName(treeName);
    layout->addWidget(tree);
    pages->addTab(page, caption);
    return tree;
}

} // namespace

// Qt paints every widget double-buffered already, so nothing is switched on for that here.
TBrowserTreeFrame::TBrowserTreeFrame(QWidget* parent)
    : QWidget(parent), pageControl_(new QTabWidget(this)), tradingPage_(new QWidget),
      optionsPage_(new QWidget) {
    pageControl_->setObjectName("BrowserPageControl");
    tradingPage_->setObjectName("TradingTabSheet");
    optionsPage_->setObjectName("OptionsTabSheet");
    treeView_ = AddTreePage(pageControl_, tradingPage_, "TreeView", "Trading");
    optionsTreeView_ = AddTreePage(pageControl_, optionsPage_, "OptionsTreeView", "Options");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageControl_);
    pageControl_->setCurrentWidget(tradingPage_);
    treeView_->AfterEvent = [this] {
        if (OnChange)
            OnChange(*this);
    };
}

void TBrowserTreeFrame::Localize() {
    pageControl_->setTabText(pageControl_->indexOf(tradingPage_),
                             ToQ(Dictionary().GetText("NavigatorWTrading", "Trading")));
    pageControl_->setTabText(pageControl_->indexOf(optionsPage_),
                             ToQ(Dictionary().GetText("NavigatorWOptions", "Options")));
}

void TBrowserTreeFrame::SelectByName(const std::string& name) {
    TTreeNode* last = nullptr;
    for (TTreeNode* node : treeView_->Nodes()) {
        if (TTreeBrowserObject* obj = node->Data()) {
            std::string nodeName;
            obj->GetName(nodeName);
            if (nodeName == name)
                last = node;
        }
    }
    if (last)
        treeView_->Select(last);
}

void TBrowserTreeFrame::SetImageList(std::vector<QIcon> images) {
    treeView_->SetImageList(images);
    optionsTreeView_->SetImageList(std::move(images));
}

} // namespace korvane
