#pragma once

namespace korvane {

// Shows the message boxes model code asks for (core/MessageBox.h) as modal QMessageBoxes.
// Called once by the app at start-up.
void BindMessageBoxesToWidgets();

} // namespace korvane
