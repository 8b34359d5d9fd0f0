/*
 * Ties a QScrollBar to a TGrScrollBar. The constructor copies the model's range and thumb and
 * registers as the model's view. Slider actions and releases go to the model as scroll codes, and
 * the model's Show calls set the widget back with its signals blocked. The destructor unregisters
 * the view.
 */
#include "chartwin/ScrollBarWidget.h"

#include <QSignalBlocker>

namespace korvane {

TScrollBarWidget::TScrollBarWidget(TGrScrollBar& bar, Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), bar_(bar) {
    setRange(bar.Min(), bar.Max());
    setValue(bar.Position());
    bar_.SetView(this);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Action(action); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        // A release first puts the thumb where it was dropped, then ends the scroll.
        bar_.Scroll(TScrollCode::ThumbPosition, sliderPosition());
        bar_.Scroll(TScrollCode::EndScroll);
    });
}

TScrollBarWidget::~TScrollBarWidget() {
    bar_.SetView(nullptr);
}

void TScrollBarWidget::Action(int action) {
    TScrollCode code;
    switch (action) {
    case SliderSingleStepAdd:
        code = TScrollCode::LineDown;
        break;
    case SliderSingleStepSub:
        code = TScrollCode::LineUp;
        break;
    case SliderPageStepAdd:
        code = TScrollCode::PageDown;
        break;
    case SliderPageStepSub:
        code = TScrollCode::PageUp;
        break;
    case SliderToMinimum:
        code = TScrollCode::Top;
        break;
    case SliderToMaximum:
        code = TScrollCode::Bottom;
        break;
    case SliderMove:
        code = TScrollCode::ThumbTrack;
        break;
    default:
        // Any other action is not passed to the model.
        return;
    }
    bar_.Scroll(code, sliderPosition());
    // A thumb drag is still under way, so its EndScroll comes on release.
    if (code != TScrollCode::ThumbTrack)
        bar_.Scroll(TScrollCode::EndScroll);
    // The model decides where the thumb ends; the slider's own step is not applied.
    setSliderPosition(bar_.Position());
}

void TScrollBarWidget::ShowRange(int min, int max) {
    const QSignalBlocker block(this);
    setRange(min, max);
}

void TScrollBarWidget::ShowThumb(int position) {
    const QSignalBlocker block(this);
    setValue(position);
}

void TScrollBarWidget::ShowPageSize(int pageSize) {
    const QSignalBlocker block(this);
    // Qt's page step is kept at 1 or more, even for an empty page.
    setPageStep(std::max(1, pageSize));
}

void TScrollBarWidget::ShowEnabled(bool enabled) {
    setEnabled(enabled);
}

} // namespace korvane
