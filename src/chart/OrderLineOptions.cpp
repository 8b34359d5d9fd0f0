/*
 * Maps a one-letter order-line kind to the names of the five program options that hold its look,
 * and reads or writes those five values under those names. ReadOrderLineLook and
 * WriteOrderLineLook both get their names from OrderLineKeys, so changing a name there changes
 * reading and writing together. Reading goes through the global program options; writing goes into
 * the option tree the caller passes.
 */
#include "chart/OrderLineOptions.h"

#include "settings/ProgramOptions.h"
#include "settings/PropException.h"
#include "settings/TreePrList.h"

#include <string>

namespace korvane {

// Each of the eight known letters joins its prefix to the same five suffixes; for example 'C'
// gives "oClose_Color", "oClose_LineWidth", "oClose_TxtBkClr", "oClose_Font" and "oClose_LBcolor".
TOrderLineKeys OrderLineKeys(char kind) {
    const char* prefix = nullptr;
    switch (kind) {
    case 'S':
        prefix = "oStop_";
        break;
    case 'L':
        prefix = "oLoss_";
        break;
    case 'I':
        prefix = "oInitiate_";
        break;
    case 'T':
        prefix = "oPricechanged_";
        break;
    case 'R':
        prefix = "oRejected_";
        break;
    case 'C':
        prefix = "oClose_";
        break;
    case 'F':
        prefix = "oFailedEntry_";
        break;
    case 'M':
        prefix = "oMarginCall_";
        break;
    default:
        // Any other letter, 'E' included, gets the entry-order names, which share no prefix and so
        // are listed in full.
        return {"OrderColor", "EntrOrderLineWidth", "EntrOrderTxtBkClr", "EntrOrderFont", "EntrOrderLBcolor"};
    }
    const std::string p = prefix;
    return {p + "Color", p + "LineWidth", p + "TxtBkClr", p + "Font", p + "LBcolor"};
}

TOrderLineLook ReadOrderLineLook(char kind) {
    TProgramOptions* options = ProgramOptions();
    // Throws before any option is read, so the caller gets no partly filled look.
    if (!options)
        throw EpropException("No program options");
    const TOrderLineKeys names = OrderLineKeys(kind);
    TOrderLineLook look;
    look.Color = options->GetColor(names.Color);
    look.Width = options->GetInt(names.Width);
    look.LabelBackground = options->GetColor(names.LabelBackground);
    look.Font = options->GetFont(names.Font);
    look.LabelColor = options->GetColor(names.LabelColor);
    return look;
}

// Writes the same five values in the same order as ReadOrderLineLook reads them.
void WriteOrderLineLook(TtreePrList& options, char kind, const TOrderLineLook& look) {
    const TOrderLineKeys names = OrderLineKeys(kind);
    options.SetColor(names.Color, look.Color);
    options.SetInt(names.Width, look.Width);
    options.SetColor(names.LabelBackground, look.LabelBackground);
    options.SetFont(names.Font, look.Font);
    options.SetColor(names.LabelColor, look.LabelColor);
}

} // namespace korvane
