#pragma once
#include "core/DateTime.h"

#include <string>

namespace korvane {

// Request parameter texts that read the same in any locale.

// A number with "." as decimal mark, up to 15 significant digits ("1.5", "0.0001").
std::string FloatToRequestText(double value);

// A date as "m/d/yyyy" ("9/6/2007").
std::string DateToRequestText(TDateTime date);

} // namespace korvane
