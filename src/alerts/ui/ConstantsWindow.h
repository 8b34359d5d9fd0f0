#pragma once
#include <QDialog>

namespace korvane {

class TSignal;
class TSignalCalcPropFrameNEW;
class TSignalPropertyList;

// "Indicator constants": the constants editor on a parameter list, written back on OK (an edit
// the editor refuses keeps the window open). Main thread.
class TSignalCalkPropWindow : public QDialog {
public:
    // `definition` tells which parameters are read-only; may be null.
    TSignalCalkPropWindow(const TSignal* definition, TSignalPropertyList& parameters);

    void accept() override;

    TSignalCalcPropFrameNEW* Frame;
};

} // namespace korvane
