#pragma once
#include "core/ui/LayoutControl.h"

#include <QObject>

namespace korvane {

class TBaselayoutItem;

// Base of the dialog layout managers. A layout fills the client area of its Host and is also a
// plain size holder that a nested layout may use as its host. Created with the dialog as parent
// (the dialog owns it); main thread only. Passes report nothing: they move and size controls.
class Tlayout : public QObject {
    Q_OBJECT
public:
    explicit Tlayout(QObject* owner = nullptr);
    ~Tlayout() override;

    // The control whose client area the layout fills; creators assign it directly.
    TLayoutControl Host;

    // The item of an outer layout this layout is nested in (null for the top layout).
    TBaselayoutItem* OwningItem() const { return owningItem_; }
    void SetOwningItem(TBaselayoutItem* item) { owningItem_ = item; }

    // Proposed new outer size of the host; the layout places its controls for it.
    virtual void CanResize(int& newWidth, int& newHeight, bool& resize);
    virtual void PlaceControls() {}
    virtual void DoLayout() = 0;
    virtual void StoreSizes(unsigned char mask, bool store) = 0;

    // The layout as a size holder (it has no frame: client size = size).
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

protected:
    // Start of a resize pass: false when there is no host or its size would not change; else
    // clamps the proposed size to be non-negative and within the host's constraints.
    bool AcceptResize(int& newWidth, int& newHeight) const;

    // Lays out the nested layouts of the given items first, so their sizes are known.
    template <class Items> static void LayoutNested(const Items& items) {
        for (const auto& item : items)
            if (Tlayout* nested = item->NestedLayout())
                nested->DoLayout();
    }

private:
    TBaselayoutItem* owningItem_ = nullptr;
};

// One cell of a layout: a control and/or a nested layout with the control's preferred size.
// Owned by its layout; owns neither the control nor the nested layout.
class TBaselayoutItem {
public:
    TBaselayoutItem() = default;
    virtual ~TBaselayoutItem();

    TBaselayoutItem* SetLayout(Tlayout* layout);
    // Takes the control's current size as the preferred size (0 x 0 for none).
    TBaselayoutItem* SetControl(const TLayoutControl& control);
    void ApplyPreferredSize();
    // Copies the control's size into the preferred size when mask is 0 or (Flags & mask) != 0.
    void StoreSize(unsigned char mask);
    // Stores (store) or restores (!store) this cell's size, then does the same for its nested layout.
    void StoreSizes(unsigned char mask, bool store);

    const TLayoutControl& Control() const { return control_; }
    Tlayout* NestedLayout() const { return layout_; }

    int PreferredHeight = 0;
    int PreferredWidth = 0;
    // Bit 0: the control's size depends on its caption (re-measured after localising).
    unsigned char Flags = 0;

private:
    TLayoutControl control_;
    Tlayout* layout_ = nullptr;
};

// Runs a nested layout's CanResize with a throw-away resize flag.
void NestedCanResize(Tlayout* layout, int width, int height);

} // namespace korvane
