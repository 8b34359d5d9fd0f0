#pragma once
#include <QColor>
#include <QWidget>

namespace korvane {

// One step of the splash's gradient: each channel is start - step x (start - end) / steps in
// integer arithmetic, for step 0 .. steps - 1 (a row from the top, or a column from the left).
QColor GradientColour(const QColor& start, const QColor& end, int step, int steps);

// The splash shown while a window resizes its neighbours: a borderless, stay-on-top, partly
// transparent form with a top-to-bottom gradient from light blue to white. Created hidden at
// start-up and hidden again when a neighbour resize ends. Main thread.
class TfrmSplashForResize : public QWidget {
    Q_OBJECT
public:
    TfrmSplashForResize();
    ~TfrmSplashForResize() override;

    // The gradient's first colour, the colour value 16113613.
    static QColor StartColour() { return QColor(205, 223, 245); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The program's splash: created hidden and set here by the composition step (null: none).
void SetResizeSplash(TfrmSplashForResize* splash);
TfrmSplashForResize* ResizeSplash();
// Hides the program's splash, when there is one.
void HideResizeSplash();

} // namespace korvane
