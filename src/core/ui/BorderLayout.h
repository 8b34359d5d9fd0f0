#pragma once
#include "core/ui/Layout.h"

#include <array>
#include <memory>

namespace korvane {

class TborderlayoutItem : public TBaselayoutItem {
public:
    explicit TborderlayoutItem(int region = 4) : Region(region) {}
    int Region; // 0 top, 1 bottom, 2 right, 3 left, 4 centre
};

// Fills a form with top, bottom, left, right and centre regions; the centre takes what the
// others leave. Owned by the dialog; main thread only.
class TborderLayout : public Tlayout {
    Q_OBJECT
public:
    enum : int { TopRegion = 0, BottomRegion = 1, RightRegion = 2, LeftRegion = 3, CentreRegion = 4 };

    explicit TborderLayout(QObject* owner = nullptr);
    ~TborderLayout() override;

    // Null for a number outside 0 to 4.
    TborderlayoutItem* Region(int region) const;
    void SetRegionControl(const TLayoutControl& control, int region);
    // The control of a region and the layout of the control's own children.
    void SetRegion(int region, const TLayoutControl& control, Tlayout* inner);

    void CanResize(int& newWidth, int& newHeight, bool& resize) override;
    void DoLayout() override;
    void StoreSizes(unsigned char mask, bool store) override;

private:
    void PlaceRegions(int width, int height);
    std::array<std::unique_ptr<TborderlayoutItem>, 5> items_;
};

} // namespace korvane
