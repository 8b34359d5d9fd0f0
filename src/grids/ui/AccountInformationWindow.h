#pragma once
#include "grids/ui/GridFrameWindow.h"

namespace korvane {

class TAccountInformationFrame;

// The managed window of the accounts grid. Main thread only.
class TAccountInformationWindow : public TGridFrameWindow {
    Q_OBJECT
public:
    explicit TAccountInformationWindow(QWidget* parent = nullptr);

    TAccountInformationFrame* Frame() const { return frame_; }
    void Localize() override;

protected:
    void LoadFrame(pugi::xml_node node) override;
    void SaveFrame(pugi::xml_node windowNode) override;
    void showEvent(QShowEvent* event) override;

private:
    TAccountInformationFrame* frame_ = nullptr;
};

} // namespace korvane
