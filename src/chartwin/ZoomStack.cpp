#include "chartwin/ZoomStack.h"

namespace korvane {

void TZoomStack::Push(const TVGridDescr& price, const TGridDescriptor& time, bool timeZoom) {
    auto state = std::make_unique<TState>();
    price.AssignTo(state->Price);
    time.AssignTo(state->Time);
    state->TimeZoom = timeZoom;
    states_.push_back(std::move(state));
}

std::unique_ptr<TZoomStack::TState> TZoomStack::Pop() {
    if (states_.empty())
        return nullptr;
    std::unique_ptr<TState> top = std::move(states_.back());
    states_.pop_back();
    return top;
}

bool TZoomStack::DropLastTimeZoom() {
    if (states_.empty() || !states_.back()->TimeZoom)
        return false;
    states_.pop_back();
    return true;
}

} // namespace korvane
