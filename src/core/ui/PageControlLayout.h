#pragma once
#include "core/ui/Layout.h"

#include <memory>
#include <vector>

class QTabWidget;

namespace korvane {

class TpageControllayoutItem : public TBaselayoutItem {};

// Sizes a page control to its largest page. Each page's layout uses this layout as its host and
// reports its size through it. Owned by the dialog; main thread only; needs its page control.
class TPageControlayout : public Tlayout {
    Q_OBJECT
public:
    explicit TPageControlayout(QObject* owner = nullptr);
    ~TPageControlayout() override;

    void SetPageControl(QTabWidget* pageControl);
    TpageControllayoutItem* AddPage(const TLayoutControl& control, Tlayout* layout);

    void CanResize(int& newWidth, int& newHeight, bool& resize) override;
    void DoLayout() override;
    void StoreSizes(unsigned char mask, bool store) override;

private:
    QPoint Insets() const;
    std::vector<std::unique_ptr<TpageControllayoutItem>> items_;
};

} // namespace korvane
