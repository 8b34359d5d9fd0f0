#pragma once
#include "grids/ui/GridFrameWindow.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace korvane {

class TClosedPositionsFrame;
class TClosedPositionContainer;

// The closed positions window: a panel with the beginning and ending date and Submit above the
// closed positions grid. Submit asks the server for the trades closed in those days; the grid
// rebuilds from the closed-position container when the reply is in. Submit stays disabled while
// a request is under way. Main thread only.
class TClosedPositionsWindow : public TGridFrameWindow {
    Q_OBJECT
public:
    explicit TClosedPositionsWindow(QWidget* parent = nullptr);
    ~TClosedPositionsWindow() override;

    TClosedPositionsFrame* Frame() const { return frame_; }
    QDateEdit* StartDateTimePicker() const { return start_; }
    QDateEdit* EndDateTimePicker() const { return end_; }
    QPushButton* SubmitButton() const { return submit_; }
    void Localize() override;
    void SubmitButtonClick();
    void SetRestoredFromDesktop(bool on) override {
        TGridFrameWindow::SetRestoredFromDesktop(on);
        submitOnShow_ = submitOnShow_ || on;
    }

protected:
    void LoadFrame(pugi::xml_node node) override;
    void SaveFrame(pugi::xml_node windowNode) override;
    void showEvent(QShowEvent* event) override;

private:
    void ClosedPositionsResponse(TClosedPositionContainer& container);
    void EndWaiting();

    TClosedPositionsFrame* frame_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QDateEdit* start_ = nullptr;
    QDateEdit* end_ = nullptr;
    QPushButton* submit_ = nullptr;
    bool submitOnShow_ = true;
    bool waiting_ = false;
};

} // namespace korvane
