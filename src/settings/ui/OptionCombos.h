#pragma once
#include "settings/Prop.h"

class QComboBox;

namespace korvane {

// Combo boxes of the option dialogs. Pen-style combos carry one picture per style; an item's
// style number is its image index (item data). Main thread only.

// The choice's item texts in order, the edited value selected; no change signal is sent.
void FillIntCaseCombo(QComboBox* combo, const TIntCaseDef& prop);

// Styles 0 to 3, and 4 and 5 when extra styles are asked for.
void FillPenStyleCombo(QComboBox* combo, bool extraStyles);
// Style 0, then 1 to 3 only for a pen width of at most 1, then 4 and 5 when asked for.
void FillPenStyleComboForWidth(QComboBox* combo, bool extraStyles, int penWidth);
// Selects the first item of that style, else the first item.
void SelectComboPenStyle(QComboBox* combo, int style);
// The style of the selected item; 0 when nothing valid is selected.
int GetComboPenStyle(const QComboBox* combo);

} // namespace korvane
