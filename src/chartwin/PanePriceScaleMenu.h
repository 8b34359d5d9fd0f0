#pragma once
#include <memory>

class QMenu;

namespace korvane {

class TGrFrame;

// The popup of the pane's price scale. Owned by the caller.
std::unique_ptr<QMenu> BuildPriceScaleMenu(TGrFrame& pane);
// The popup of one of the price scale's boxes.
enum class TPriceBox { Last = 0, Highest = 1, Lowest = 2 };
std::unique_ptr<QMenu> BuildPriceBoxMenu(TGrFrame& pane, TPriceBox box);

} // namespace korvane
