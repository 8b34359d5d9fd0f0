#pragma once
#include "grids/ui/GridFrameWindow.h"

namespace korvane {

class TSummaryOpenPositionFrame;

// The managed window of the positions summary. Main thread only.
class TSummaryByOpenPositionWin : public TGridFrameWindow {
    Q_OBJECT
public:
    explicit TSummaryByOpenPositionWin(QWidget* parent = nullptr);

    TSummaryOpenPositionFrame* Frame() const { return frame_; }
    void Localize() override;

protected:
    void LoadFrame(pugi::xml_node node) override;
    void SaveFrame(pugi::xml_node windowNode) override;
    void showEvent(QShowEvent* event) override;

private:
    TSummaryOpenPositionFrame* frame_ = nullptr;
};

} // namespace korvane
