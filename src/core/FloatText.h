#pragma once
#include <string>

namespace korvane {

// The system's general float-to-text conversion: the shortest text of up to 15 significant
// digits, fixed notation unless the value needs more than 15 integer digits or is below
// 0.00001 ("1.5E-7", "1E20"), with the system decimal separator. Any thread.
std::string FloatToStr(double value);

// The decimal separator of the user's locale, read once.
char DecimalSeparator();

} // namespace korvane
