#pragma once
#include "settings/ColorConstants.h"
#include "settings/FontDesc.h"

#include <string>

namespace korvane {

class TtreePrList;

// The look of an order line of one kind, as five program options: "S" stop, "L" limit, "I"
// initiated, "T" price changed, "R" rejected, "C" close, "F" failed entry, "M" margin call;
// any other letter the entry orders' options.
struct TOrderLineLook {
    TColor Color = clBlack;
    int Width = 1;
    TColor LabelBackground = clWhite;
    TFontDesc Font;
    TColor LabelColor = clBlack;
};

// The names of those five options.
struct TOrderLineKeys {
    std::string Color, Width, LabelBackground, Font, LabelColor;
};
TOrderLineKeys OrderLineKeys(char kind);

// The current values; EpropException when the program options are missing an option.
TOrderLineLook ReadOrderLineLook(char kind);
// Stores the look as the options' current and edited values.
void WriteOrderLineLook(TtreePrList& options, char kind, const TOrderLineLook& look);

} // namespace korvane
