#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

class QSlider;

namespace korvane {

class TGrFrameSet;
class Tlayer;
class TborderLayout;
class TlayoutCheckBox;
class TlayoutLabel;

// "Layer Clarity": one layer's clarity (0..255, shown as 0..100 %) and whether it is shown.
// OK writes both into the layer (its tree node follows) and refreshes the chart body when one
// is given; Cancel changes nothing. Main thread.
class TClarityDialog : public TLayoutDialog {
    Q_OBJECT
public:
    TClarityDialog(Tlayer& layer, TGrFrameSet* body, QWidget* owner = nullptr);

    int Execute();

    QSlider* ClarutyTrack = nullptr;
    TlayoutCheckBox* visibleCb = nullptr;
    TlayoutLabel* PTitleLabel = nullptr;
    TDialogButtons Buttons;

protected:
    void done(int result) override;

private:
    void Localize();
    void ShowTitle();

    Tlayer& layer_;
    TGrFrameSet* body_;
    TborderLayout* top_ = nullptr;
    QString titlePrefix_;
};

// The dialog for the layer, captioned with the layer's caption; its modal result (1 after OK).
int ShowClarityDialog(Tlayer& layer, TGrFrameSet* body);

} // namespace korvane
