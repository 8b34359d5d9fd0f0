#include "core/ui/PageControlLayout.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>

#include <algorithm>

namespace korvane {

TPageControlayout::TPageControlayout(QObject* owner) : Tlayout(owner) {}
TPageControlayout::~TPageControlayout() = default;

void TPageControlayout::SetPageControl(QTabWidget* pageControl) {
    Host = pageControl;
}

TpageControllayoutItem* TPageControlayout::AddPage(const TLayoutControl& control, Tlayout* layout) {
    items_.push_back(std::make_unique<TpageControllayoutItem>());
    items_.back()->SetControl(control);
    items_.back()->SetLayout(layout);
    return items_.back().get();
}

namespace {

// Where the pages sit in a tab widget. Qt places them only once the tab widget is shown, so
// the place is asked of the style, as the tab widget itself does.
struct TabWidgetAccess : QTabWidget {
    static QPoint SheetOrigin(const QTabWidget* tabs) {
        QStyleOptionTabWidgetFrame option;
        (tabs->*(&TabWidgetAccess::initStyleOption))(&option);
        return tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs).topLeft();
    }
};

} // namespace

QPoint TPageControlayout::Insets() const {
    auto* tabs = qobject_cast<QTabWidget*>(Host.Widget());
    if (!tabs || tabs->count() == 0)
        return {};
    const QPoint sheet = TabWidgetAccess::SheetOrigin(tabs);
    return {sheet.x() + 4, sheet.y() + 4};
}

void TPageControlayout::DoLayout() {
    if (!Host)
        return;
    TResizeHandlerPause pause(Host);
    int mw = 0;
    int mh = 0;
    for (const auto& item : items_) {
        Tlayout* nested = item->NestedLayout();
        if (!nested)
            continue;
        nested->DoLayout();
        mw = std::max(mw, item->Control().Width());
        mh = std::max(mh, item->Control().Height());
    }
    const QPoint inset = Insets();
    Host.SetWidth(mw + inset.x());
    Host.SetHeight(mh + inset.y());
    Width = mw;
    Height = mh;
}

void TPageControlayout::CanResize(int& newWidth, int& newHeight, bool&) {
    if (!AcceptResize(newWidth, newHeight))
        return;
    TResizeHandlerPause pause(Host);
    const QPoint inset = Insets();
    const int w = newWidth - inset.x();
    const int h = newHeight - inset.y();
    bool any = false;
    for (const auto& item : items_)
        if (Tlayout* nested = item->NestedLayout()) {
            NestedCanResize(nested, w, h);
            any = true;
        }
    if (any) {
        Width = w;
        Height = h;
    }
}

void TPageControlayout::StoreSizes(unsigned char mask, bool store) {
    for (const auto& item : items_)
        item->StoreSizes(mask, store);
}

} // namespace korvane
