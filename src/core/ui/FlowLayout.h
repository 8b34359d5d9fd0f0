#pragma once
#include "core/ui/Layout.h"

#include <memory>
#include <vector>

namespace korvane {

class TflowlayoutItem : public TBaselayoutItem {};

// Controls in a row (a dialog's button bar) or in wrapped rows, aligned left, centred or right.
// Owned by the dialog; main thread only. Creators set the public fields directly.
class TflowLayout : public Tlayout {
    Q_OBJECT
public:
    explicit TflowLayout(QObject* owner = nullptr);
    ~TflowLayout() override;

    TflowlayoutItem* AddControl(const TLayoutControl& control);
    // Throws std::out_of_range for an index outside the list.
    TflowlayoutItem* Items(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    bool Contains(const TLayoutControl& control) const;
    void RemoveControl(const TLayoutControl& control);

    void CanResize(int& newWidth, int& newHeight, bool& resize) override;
    void DoLayout() override;
    void StoreSizes(unsigned char mask, bool store) override;

    int Gap = 0;                 // between controls and at the row's ends
    int LineGap = 0;             // between rows and above the first
    unsigned char Alignment = 1; // 0 left, 1 centre, 2 right
    bool CentreSingle = false;   // one item only: centred vertically in the host
    bool SizeToRow = false;      // host client width = one row holding all controls
    bool GrowToWidest = false;   // host client width grows to the widest control + two gaps
    bool LeadingGap = true;
    bool EqualWidth = false; // buttons only: all as wide as the widest, at most EqualWidthLimit
    int EqualWidthLimit = 150;

private:
    int Lead() const { return LeadingGap ? Gap : 0; }
    void PlaceLine(int y, int lineHeight, int summedWidth);
    int FlowItems();

    std::vector<std::unique_ptr<TflowlayoutItem>> items_;
    std::vector<TflowlayoutItem*> line_;
};

} // namespace korvane
