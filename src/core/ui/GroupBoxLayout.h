#pragma once
#include "core/ui/Layout.h"

#include <QFont>
#include <memory>

class QGroupBox;

namespace korvane {

class TgroupBoxlayoutItem : public TBaselayoutItem {};

// Sizes a group box around its one inner control (a panel with its own nested layout), leaving
// room for the caption. Owned by the dialog; main thread only; needs its group box.
class TGroupBoxlayout : public Tlayout {
    Q_OBJECT
public:
    explicit TGroupBoxlayout(QObject* owner = nullptr);
    ~TGroupBoxlayout() override;

    void SetGroupBox(QGroupBox* groupBox);
    // The inner item; creators set its control and nested layout.
    TgroupBoxlayoutItem* Item() const { return item_.get(); }

    void CanResize(int& newWidth, int& newHeight, bool& resize) override;
    void DoLayout() override;
    void StoreSizes(unsigned char mask, bool store) override;

    // The font the caption height is measured in.
    QFont Font;

private:
    int CaptionHeight() const;
    std::unique_ptr<TgroupBoxlayoutItem> item_;
};

} // namespace korvane
