#pragma once
#include "chart/GrScrollBar.h"

#include <QScrollBar>

namespace korvane {

// The on-screen face of a chart scroll bar: shows the model bar's range and thumb, and turns
// the user's clicks, drags and releases into the model's scroll codes, so the chart reacts
// exactly as to the model's own events. Does not own the model bar. Main thread.
class TScrollBarWidget : public QScrollBar, public IScrollBarView {
    Q_OBJECT
public:
    TScrollBarWidget(TGrScrollBar& bar, Qt::Orientation orientation, QWidget* parent = nullptr);
    ~TScrollBarWidget() override;

    // IScrollBarView
    void ShowRange(int min, int max) override;
    void ShowThumb(int position) override;
    void ShowPageSize(int pageSize) override;
    void ShowEnabled(bool enabled) override;

private:
    void Action(int action);

    TGrScrollBar& bar_;
};

} // namespace korvane
