#pragma once

namespace korvane {

// A grid column's texts: header and hint dictionary terms with their defaults (no hint term:
// the layout's hint stays), the sample its width fits and, where the grid sets one, the width.
struct TColumnTexts {
    const char* headerTerm;
    const char* headerDefault;
    const char* hintTerm;
    const char* hintDefault;
    const char* sample;
    int width = 0;
};

} // namespace korvane
