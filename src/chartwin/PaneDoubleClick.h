#pragma once

namespace korvane {

class TBg;
class TGrFrame;

// A double click on a pane's chart area, run a moment after it at the point of the last press.
// What lies there is tried in a fixed order: indicator labels, the last, highest and lowest price
// labels, the tags of trade lines, the chart's vertical lines, the selected objects (else all
// objects), then the labels of trade lines; the first that matches acts. True when an indicator
// label, a tag, a vertical line or a trade-line label took the click, or a price label that opens
// the chart properties was hit last. Dialogs are modal; main thread.
bool HandleDoubleClick(TGrFrame& pane, int x, int y);

// The action on one object under a double click: a trend line's end handle (0 or 1) switches the
// ray beyond that end; bars open their look dialog; an order line its change dialog; positions,
// alerts and indicator orders nothing; an indicator line its indicator; any other object its
// properties. `handle` is the handle under the point, -1 none. The pane repaints.
void ObjectDoubleClick(TGrFrame& pane, TBg& object, bool fromSelection, int handle);

} // namespace korvane
