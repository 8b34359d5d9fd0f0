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
    : QWidget(parent), FPageControl(new QTabWidget(this)), FTradingPage(new QWidget),
      FOptionsPage(new QWidget) {
    FPageControl->setObjectName("BrowserPageControl");
    FTradingPage->setObjectName("TradingTabSheet");
    FOptionsPage->setObjectName("OptionsTabSheet");
    FTreeView = AddTreePage(FPageControl, FTradingPage, "TreeView", "Trading");
    FOptionsTreeView = AddTreePage(FPageControl, FOptionsPage, "OptionsTreeView", "Options");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPageControl);
    FPageControl->setCurrentWidget(FTradingPage);
    FTreeView->AfterEvent = [this] {
        if (OnChange)
            OnChange(*this);
    };
}

void TBrowserTreeFrame::Localize() {
    FPageControl->setTabText(FPageControl->indexOf(FTradingPage),
                             ToQ(Dictionary().GetText("NavigatorWTrading", "Trading")));
    FPageControl->setTabText(FPageControl->indexOf(FOptionsPage),
                             ToQ(Dictionary().GetText("NavigatorWOptions", "Options")));
}

void TBrowserTreeFrame::SelectByName(const std::string& name) {
    TTreeNode* last = nullptr;
    for (TTreeNode* node : FTreeView->Nodes()) {
        if (TTreeBrowserObject* obj = node->Data()) {
            std::string nodeName;
            obj->GetName(nodeName);
            if (nodeName == name)
                last = node;
        }
    }
    if (last)
        FTreeView->Select(last);
}

void TBrowserTreeFrame::SetImageList(std::vector<QIcon> images) {
    FTreeView->SetImageList(images);
    FOptionsTreeView->SetImageList(std::move(images));
}

} // namespace korvane
