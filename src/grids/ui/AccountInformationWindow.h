#pragma once
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/GridFrameWindow.h"

namespace korvane {

// The managed window of the accounts grid. Main thread only.
class TAccountInformationWindow : public TGridFrameWindowOf<TAccountInformationFrame> {
    Q_OBJECT
public:
    explicit TAccountInformationWindow(QWidget* parent = nullptr);

    void Localize() override;
};

} // namespace korvane
