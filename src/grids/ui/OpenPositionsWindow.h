#pragma once
#include "grids/ui/GridFrameWindow.h"

namespace korvane {

class TOpenPositionsFrame;

// The managed window of the open positions grid. Main thread only.
class TOpenPositionsWindow : public TGridFrameWindow {
    Q_OBJECT
public:
    explicit TOpenPositionsWindow(QWidget* parent = nullptr);

    TOpenPositionsFrame* Frame() const { return frame_; }
    void Localize() override;

protected:
    void LoadFrame(pugi::xml_node node) override;
    void SaveFrame(pugi::xml_node windowNode) override;
    void showEvent(QShowEvent* event) override;

private:
    TOpenPositionsFrame* frame_ = nullptr;
};

} // namespace korvane
