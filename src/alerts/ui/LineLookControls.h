#pragma once

class QComboBox;

namespace korvane {

class TBg;
class TColorButton;

// The controls every look dialog shares: a colour button with the standard palette, 90 pixels
// wide; the width list "Width1".."Width5" and the pen-style list "Solid", "Dash", "Dot",
// "DashDot" with the shared images. Unparented; the dialog places them. Main thread.
TColorButton* NewColorBox(const char* name);
QComboBox* NewWidthsList();
QComboBox* NewPenStyleList();

// Item width − 1, never below the first; a width beyond the list selects nothing (OK then
// asks for a width).
void SelectWidth(QComboBox& list, int width);
// A style beyond the list selects nothing.
void SelectPenStyle(QComboBox& list, int style);
// The edited width, colour and pen style into the tool; a style only when one is selected.
void WriteLineLook(const TColorButton& color, const QComboBox& widths, const QComboBox& styles, TBg& tool);

} // namespace korvane
