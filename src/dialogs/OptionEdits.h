#pragma once
#include "settings/ColorConstants.h"
#include "settings/FontDesc.h"

#include <cstdint>

namespace korvane {

class TtreePrList;

// A dialog's choice into the edited value of a named option below the root (made current by
// TtreePrList::ApplyEdits); an option that is missing or of another kind is left alone.
void SetEditedInt(TtreePrList& root, const char* name, int32_t value);
void SetEditedFloat(TtreePrList& root, const char* name, double value);
void SetEditedBool(TtreePrList& root, const char* name, bool value);
// A flag option, declared as a boolean or as an integer 0 or 1.
void SetEditedFlag(TtreePrList& root, const char* name, bool value);
bool OptionFlag(TtreePrList& root, const char* name);
void SetEditedColor(TtreePrList& root, const char* name, TColor value);
// Makes the edited values current and hands them to the chart drawing tables.
void ApplyEditedOptions(TtreePrList& root);
void SetEditedFont(TtreePrList& root, const char* name, const TFontDesc& value);

} // namespace korvane
