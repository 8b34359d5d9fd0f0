#pragma once
#include "grids/ui/GridFrameWindow.h"

namespace korvane {

class TOrderListFrame;

// The managed window of the orders grid. Main thread only.
class TOrderListWindow : public TGridFrameWindow {
    Q_OBJECT
public:
    explicit TOrderListWindow(QWidget* parent = nullptr);

    TOrderListFrame* Frame() const { return frame_; }
    void Localize() override;

protected:
    void LoadFrame(pugi::xml_node node) override;
    void SaveFrame(pugi::xml_node windowNode) override;

private:
    TOrderListFrame* frame_ = nullptr;
};

} // namespace korvane
