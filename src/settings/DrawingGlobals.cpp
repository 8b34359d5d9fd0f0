// The chart drawing tables and their fixed slots: which option feeds which index.
#include "settings/DrawingGlobals.h"

#include "core/Color.h"
#include "core/DetailedLog.h"
#include "settings/ProgramOptions.h"

namespace korvane {

// Holds the chart drawing tables and the option names that feed each of their fixed slots.
// TProgramOptions::ApplyToDrawingGlobals walks the colour, integer, level and font slot lists and
// fills the tables from the options. StoreDrawingGlobals walks the same lists the other way and
// writes the table values back into the option tree. The DrawingColorSlot, DrawingIntSlot and
// DrawingFontSlot lookups search those lists by name. All four tables start zeroed. Any index that
// no slot list names is never written by this file, so it stays 0 or null here.
std::array<TColor, ChartObjectColorCount> ChartObjectColors{};
std::array<int32_t, ChartObjectPenWidthCount> ChartObjectPenWidths{};
std::array<double, ChartObjectLevelCount> ChartObjectLevels{};
// Null until ApplyToDrawingGlobals runs. Afterwards each listed slot points at the options' own
// font object rather than at a copy. StoreDrawingGlobals skips any slot that is still null.
std::array<TFontDesc*, ChartObjectFontCount> ChartObjectFonts{};

// Swaps the outer two bytes of the colour and forces alpha to 0xFF. The low byte (red in
// 0x00BBGGRR) moves to bits 16..23, green stays in bits 8..15, and byte 2 (blue) drops to bits
// 0..7. For example, an RGB value of 0x0000FF becomes 0xFFFF0000.
uint32_t ColorToPixel(TColor color) {
    uint32_t c = ColorToRGB(color);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

namespace {

// Pairs a table index with the option name that feeds it. The same pair is used for reading and
// writing in both directions.
struct TSlot {
    int Index;
    const char* Name;
};
// IsBool chooses GetBool/SetBool over GetInt/SetInt. A boolean is stored in the integer table as 1
// or 0.
struct TIntSlot {
    int Index;
    const char* Name;
    bool IsBool; // a boolean option, kept as 1 or 0
};

// Colour slots in ascending order with gaps (3, 8, 9, 16, 25, 26, 38 and 112..115 are absent). The
// highest index, 111, stays below ChartObjectColorCount (116).
const TSlot ColorSlots[] = {
    {0, "CloseUp"},
    {1, "CloseDown"},
    {2, "CandlGraphics"},
    {4, "lstPayLineClr"},
    {5, "lstPayTxtBkClr"},
    {6, "OrderColor"},
    {7, "EntrOrderTxtBkClr"},
    {10, "TrendLineColor"},
    {11, "OrtLineColor"},
    {12, "gannLineColor"},
    {13, "gannFanColor"},
    {14, "gannGridColor"},
    {15, "eqdChannelColor"},
    {17, "BackColor"},
    {18, "GridColor"},
    {19, "RulesForeingGround"},
    {20, "RulesBackGround"},
    {21, "SfActiveColor"},
    {22, "SfNoActiveColor"},
    {23, "HRulesForeingGround"},
    {24, "HRulesBackGround"},
    {27, "PositionColor"},
    {28, "PositionTxtBkClr"},
    {29, "sizeLabelsColor"},
    {30, "sizeLabelsTxtBkClr"},
    {31, "signalLabelsColor"},
    {32, "signalLabelsTxtBkClr"},
    {33, "CloseUpFill"},
    {34, "CloseDownFill"},
    {35, "CombColor"},
    {36, "oStop_Color"},
    {37, "oStop_TxtBkClr"},
    {39, "oLoss_Color"},
    {40, "oLoss_TxtBkClr"},
    {41, "maxLLineClr"},
    {42, "maxLTxtBkClr"},
    {43, "minLLineClr"},
    {44, "minLTxtBkClr"},
    {45, "RLColor"},
    {46, "BSwndBackground"},
    {47, "BSwndCells"},
    {48, "BSwndUpColor"},
    {49, "BSwndDownColor"},
    {50, "oInitiate_Color"},
    {51, "oInitiate_TxtBkClr"},
    {52, "oPricechanged_Color"},
    {53, "oPricechanged_TxtBkClr"},
    {54, "oClose_Color"},
    {55, "oClose_TxtBkClr"},
    {56, "oFailedEntry_Color"},
    {57, "oFailedEntry_TxtBkClr"},
    {58, "oMarginCall_Color"},
    {59, "oMarginCall_TxtBkClr"},
    {60, "Comments_TxtBkClr"},
    {61, "Symbols_Color"},
    {62, "oRejected_Color"},
    {63, "oRejected_TxtBkClr"},
    {64, "AlertColor"},
    {65, "AlertTxtBkClr"},
    {66, "BackMColor"},
    {67, "PositionTxtLBcolor"},
    {68, "EntrOrderLBcolor"},
    {69, "oStop_LBcolor"},
    {70, "oLoss_LBcolor"},
    {71, "oInitiate_LBcolor"},
    {72, "oPricechanged_Lbcolor"},
    {73, "oRejected_LBcolor"},
    {74, "oClose_LBcolor"},
    {75, "oFailedEntry_LBcolor"},
    {76, "oMarginCall_LBcolor"},
    {77, "AlertLBcolor"},
    {78, "PositionmyLBdownColor"},
    {79, "PositionmyLBdownBColor"},
    {80, "BSwndaCells"},
    {81, "oIndicators_Color"},
    {82, "oIndicators_TxtBkClr"},
    {83, "oIndicators_LBcolor"},
    {84, "pfGraphics"},
    {85, "fibHorizontalColor"},
    {86, "fibVerticalColor"},
    {87, "fibAngledColor"},
    {88, "pfGraphicsDown"},
    {89, "fibArcColor"},
    {90, "fibFanColor"},
    {91, "stdDevChannelsColor"},
    {92, "stdErrChannelsColor"},
    {93, "summaryColor"},
    {94, "summaryTxtBkClr"},
    {95, "summaryTxtLBcolor"},
    {96, "summarymyLBdownColor"},
    {97, "summarymyLBdownBColor"},
    {98, "raffRegrChannelsColor"},
    {99, "HorLineColor"},
    {100, "RenkoUpColor"},
    {101, "RenkoDownColor"},
    {102, "pamColor"},
    {103, "pamTxtBkClr"},
    {104, "pamTxtLBcolor"},
    {105, "pammyLBdownColor"},
    {106, "pammyLBdownBColor"},
    {107, "ChartLoadingColor"},
    {108, "ErrorLoadingColor"},
    {109, "apfColor"},
    {110, "apfHForkColor"},
    {111, "apfLForkColor"},
};

// Integer slots run from 0 to 246, just under ChartObjectPenWidthCount (247). Indices 3, 18, 19,
// 33, 236 and 238 are not listed. Only entries marked true go through the boolean accessors; every
// other entry is read and written as a plain integer.
const TIntSlot IntSlots[] = {
    {0, "CandlLineWidth", false},
    {1, "lastPayLineWidth", false},
    {2, "EntrOrderLineWidth", false},
    {4, "TrendLineWidth", false},
    {5, "OrtLineWidth", false},
    {6, "gannLineWidth", false},
    {7, "gannFanWidth", false},
    {8, "fibHorizontalAlerts", false},
    {9, "RLPriceField", false},
    {10, "VrulesSize", false},
    {11, "HrulesSize", false},
    {12, "PositionLineWidth", false},
    {13, "sizeLabelsLineWidth", false},
    {14, "signalLabelsLineWidth", false},
    {15, "lastPayLineLabelWidth", false},
    {16, "marketClarity", false},
    {17, "oStop_LineWidth", false},
    {20, "oLoss_LineWidth", false},
    {21, "maxLLineWidth", false},
    {22, "maxLLineLabelWidth", false},
    {23, "minLLineWidth", false},
    {24, "minLLineLabelWidth", false},
    {25, "minLVisible", true},
    {26, "maxLVisible", true},
    {27, "whiteBackGround", true},
    {28, "RLWidth", false},
    {29, "BSwndVisible", true},
    {30, "BlackOrWhitePrint", true},
    {31, "lpLabelKind", false},
    {32, "labelsAlign", false},
    {34, "TrendLinePS", false},
    {35, "OrtLinePS", false},
    {36, "gannLinePS", false},
    {37, "gannLineRun", false},
    {38, "gannLineExtendBegin", false},
    {39, "gannFanPS", false},
    {40, "RLPS", false},
    {41, "BSwndDLproc", false},
    {42, "cndlZazor", false},
    {43, "BSwndArrowWidth", false},
    {44, "oInitiate_LineWidth", false},
    {45, "oPricechanged_LineWidth", false},
    {46, "oClose_LineWidth", false},
    {47, "oFailedEntry_LineWidth", false},
    {48, "oMarginCall_LineWidth", false},
    {49, "Comments_isTransparent", true},
    {50, "Comments_Aligment", false},
    {51, "Symbols_Size", false},
    {52, "oRejected_LineWidth", false},
    {53, "AlertLineWidth", false},
    {54, "minNetStepX", false},
    {55, "minNetStepY", false},
    {56, "GridStyle", false},
    {57, "labelShadowClarity", false},
    {58, "GridVisible", true},
    {59, "scrollpanelVisible", true},
    {60, "statusLineVisible", true},
    {61, "oIndicators_LineWidth", false},
    {62, "pfLineWidth", false},
    {63, "fibHorizontalWidth", false},
    {64, "fibVerticalWidth", false},
    {65, "fibAngledWidth", false},
    {66, "fibHorizontalStyle", false},
    {67, "fibVerticalStyle", false},
    {68, "fibAngledStyle", false},
    {69, "fibVerticalChecked0", false},
    {70, "fibVerticalChecked1", false},
    {71, "fibVerticalChecked2", false},
    {72, "fibVerticalChecked3", false},
    {73, "fibVerticalChecked4", false},
    {74, "fibVerticalChecked5", false},
    {75, "fibVerticalChecked6", false},
    {76, "fibVerticalChecked7", false},
    {77, "fibVerticalChecked8", false},
    {78, "fibVerticalChecked9", false},
    {79, "fibVerticalChecked10", false},
    {80, "fibVerticalChecked11", false},
    {81, "fibVerticalChecked12", false},
    {82, "fibVerticalChecked13", false},
    {83, "fibVerticalChecked14", false},
    {84, "fibVerticalChecked15", false},
    {85, "fibHorizontalChecked0", false},
    {86, "fibHorizontalChecked1", false},
    {87, "fibHorizontalChecked2", false},
    {88, "fibHorizontalChecked3", false},
    {89, "fibHorizontalChecked4", false},
    {90, "fibHorizontalChecked5", false},
    {91, "fibHorizontalChecked6", false},
    {92, "fibHorizontalChecked7", false},
    {93, "fibHorizontalChecked8", false},
    {94, "fibHorizontalChecked9", false},
    {95, "fibHorizontalChecked10", false},
    {96, "fibHorizontalChecked11", false},
    {97, "fibHorizontalChecked12", false},
    {98, "fibHorizontalChecked13", false},
    {99, "fibHorizontalChecked14", false},
    {100, "fibHorizontalChecked15", false},
    {101, "fibAngledChecked0", false},
    {102, "fibAngledChecked1", false},
    {103, "fibAngledChecked2", false},
    {104, "fibAngledChecked3", false},
    {105, "fibAngledChecked4", false},
    {106, "fibAngledChecked5", false},
    {107, "fibAngledChecked6", false},
    {108, "fibAngledChecked7", false},
    {109, "fibAngledChecked8", false},
    {110, "fibAngledChecked9", false},
    {111, "fibAngledChecked10", false},
    {112, "fibAngledChecked11", false},
    {113, "fibAngledChecked12", false},
    {114, "fibAngledChecked13", false},
    {115, "fibAngledChecked14", false},
    {116, "fibAngledChecked15", false},
    {117, "fibHorizontalExtRight", false},
    {118, "fibHorizontalExtLeft", false},
    {119, "fibVerticalExtRight", false},
    {120, "fibVerticalExtLeft", false},
    {121, "fibAngledExtRight", false},
    {122, "fibAngledExtLeft", false},
    {123, "fibVerticalShowConnector", true},
    {124, "fibHorizontalShowConnector", true},
    {125, "fibAngledShowConnector", true},
    {126, "fibVerticalShowPercent", true},
    {127, "fibHorizontalShowPercent", true},
    {128, "fibAngledShowPercent", true},
    {129, "showTrandFrame", false},
    {130, "lastPayLineStyle", false},
    {131, "minLLineStyle", false},
    {132, "maxLLineStyle", false},
    {133, "TrendLineExtendBegin", true},
    {134, "TrendLineExtendEnd", true},
    {135, "fibArcWidth", false},
    {136, "fibArcStyle", false},
    {137, "fibArcChecked0", false},
    {138, "fibArcChecked1", false},
    {139, "fibArcChecked2", false},
    {140, "fibArcChecked3", false},
    {141, "fibArcChecked4", false},
    {142, "fibArcChecked5", false},
    {143, "fibArcChecked6", false},
    {144, "fibArcChecked7", false},
    {145, "fibArcChecked8", false},
    {146, "fibArcChecked9", false},
    {147, "fibArcChecked10", false},
    {148, "fibArcChecked11", false},
    {149, "fibArcChecked12", false},
    {150, "fibArcChecked13", false},
    {151, "fibArcChecked14", false},
    {152, "fibArcChecked15", false},
    {153, "fibArcFullArc", false},
    {154, "fibArcShowConnector", false},
    {155, "fibArcShowPercent", false},
    {156, "fibFanWidth", false},
    {157, "fibFanStyle", false},
    {158, "fibFanChecked0", false},
    {159, "fibFanChecked1", false},
    {160, "fibFanChecked2", false},
    {161, "fibFanChecked3", false},
    {162, "fibFanChecked4", false},
    {163, "fibFanChecked5", false},
    {164, "fibFanChecked6", false},
    {165, "fibFanChecked7", false},
    {166, "fibFanChecked8", false},
    {167, "fibFanChecked9", false},
    {168, "fibFanChecked10", false},
    {169, "fibFanChecked11", false},
    {170, "fibFanChecked12", false},
    {171, "fibFanChecked13", false},
    {172, "fibFanChecked14", false},
    {173, "fibFanChecked15", false},
    {174, "fibFanExtendRight", false},
    {175, "fibFanShowConnector", false},
    {176, "fibFanShowPercent", false},
    {177, "stdDevChannelsWidth", false},
    {178, "stdDevChannelsStyle", false},
    {179, "stdDevChannelsExtendRight", false},
    {180, "stdDevChannelsExtendLeft", false},
    {181, "stdDevChannelsPriceField", false},
    {182, "stdErrChannelsWidth", false},
    {183, "stdErrChannelsStyle", false},
    {184, "stdErrChannelsExtendRight", false},
    {185, "stdErrChannelsExtendLeft", false},
    {186, "stdErrChannelsPriceField", false},
    {187, "summaryLineWidth", false},
    {188, "raffRegrChannelsWidth", false},
    {189, "raffRegrChannelsStyle", false},
    {190, "raffRegrChannelsExtendRight", false},
    {191, "raffRegrChannelsExtendLeft", false},
    {192, "raffRegrChannelsPriceField", false},
    {193, "HorLineWidth", false},
    {194, "HorLinePS", false},
    {195, "gannFanRun", false},
    {196, "gannGridWidth", false},
    {197, "gannGridPS", false},
    {198, "gannGridRun", false},
    {199, "eqdChannelWidth", false},
    {200, "eqdChannelStyle", false},
    {201, "eqdChannelExtendRight", false},
    {202, "eqdChannelExtendLeft", false},
    {203, "ScaleFixOneToOne", true},
    {204, "Autoscroll", true},
    {205, "pamLineWidth", false},
    {206, "fibHorizontalShowPrice", true},
    {207, "fibHorizontalPercentRight", true},
    {208, "fibHorizontalExtPercent", true},
    {209, "apfWidth", false},
    {210, "apfStyle", false},
    {211, "apfExtRight", false},
    {212, "apfExtLeft", false},
    {213, "apfShowConnector", true},
    {214, "apfShowPercent", true},
    {215, "apfChecked0", false},
    {216, "apfChecked1", false},
    {217, "apfChecked2", false},
    {218, "apfChecked3", false},
    {219, "apfChecked4", false},
    {220, "apfChecked5", false},
    {221, "apfChecked6", false},
    {222, "apfChecked7", false},
    {223, "apfChecked8", false},
    {224, "apfChecked9", false},
    {225, "apfChecked10", false},
    {226, "apfChecked11", false},
    {227, "apfChecked12", false},
    {228, "apfChecked13", false},
    {229, "apfChecked14", false},
    {230, "apfChecked15", false},
    {231, "fibHorizontalPriceRight", true},
    {232, "fibHorizontalPercentLeft", true},
    {233, "fibHorizontalPriceLeft", true},
    {234, "alertHorLine", false},
    {235, "alertTrendLine", false},
    {237, "fibAngledAlerts", false},
    {239, "alertFibFan", false},
    {240, "alertStdDevChannel", false},
    {241, "alertStdErrChannel", false},
    {242, "alertRalfRegrChannel", false},
    {243, "alertEquidChannel", false},
    {244, "alertGannLine", false},
    {245, "alertGannFan", false},
    {246, "alertGannGrid", false},
};

// Level slots cover every index from 0 to 97 with no gaps, so all 98 entries of ChartObjectLevels
// are filled. This table has no name lookup function.
const TSlot LevelSlots[] = {
    {0, "fibVerticalPercent0"},
    {1, "fibVerticalPercent1"},
    {2, "fibVerticalPercent2"},
    {3, "fibVerticalPercent3"},
    {4, "fibVerticalPercent4"},
    {5, "fibVerticalPercent5"},
    {6, "fibVerticalPercent6"},
    {7, "fibVerticalPercent7"},
    {8, "fibVerticalPercent8"},
    {9, "fibVerticalPercent9"},
    {10, "fibVerticalPercent10"},
    {11, "fibVerticalPercent11"},
    {12, "fibVerticalPercent12"},
    {13, "fibVerticalPercent13"},
    {14, "fibVerticalPercent14"},
    {15, "fibVerticalPercent15"},
    {16, "fibHorizontalPercent0"},
    {17, "fibHorizontalPercent1"},
    {18, "fibHorizontalPercent2"},
    {19, "fibHorizontalPercent3"},
    {20, "fibHorizontalPercent4"},
    {21, "fibHorizontalPercent5"},
    {22, "fibHorizontalPercent6"},
    {23, "fibHorizontalPercent7"},
    {24, "fibHorizontalPercent8"},
    {25, "fibHorizontalPercent9"},
    {26, "fibHorizontalPercent10"},
    {27, "fibHorizontalPercent11"},
    {28, "fibHorizontalPercent12"},
    {29, "fibHorizontalPercent13"},
    {30, "fibHorizontalPercent14"},
    {31, "fibHorizontalPercent15"},
    {32, "fibAngledPercent0"},
    {33, "fibAngledPercent1"},
    {34, "fibAngledPercent2"},
    {35, "fibAngledPercent3"},
    {36, "fibAngledPercent4"},
    {37, "fibAngledPercent5"},
    {38, "fibAngledPercent6"},
    {39, "fibAngledPercent7"},
    {40, "fibAngledPercent8"},
    {41, "fibAngledPercent9"},
    {42, "fibAngledPercent10"},
    {43, "fibAngledPercent11"},
    {44, "fibAngledPercent12"},
    {45, "fibAngledPercent13"},
    {46, "fibAngledPercent14"},
    {47, "fibAngledPercent15"},
    {48, "fibArcPercent0"},
    {49, "fibArcPercent1"},
    {50, "fibArcPercent2"},
    {51, "fibArcPercent3"},
    {52, "fibArcPercent4"},
    {53, "fibArcPercent5"},
    {54, "fibArcPercent6"},
    {55, "fibArcPercent7"},
    {56, "fibArcPercent8"},
    {57, "fibArcPercent9"},
    {58, "fibArcPercent10"},
    {59, "fibArcPercent11"},
    {60, "fibArcPercent12"},
    {61, "fibArcPercent13"},
    {62, "fibArcPercent14"},
    {63, "fibArcPercent15"},
    {64, "fibFanPercent0"},
    {65, "fibFanPercent1"},
    {66, "fibFanPercent2"},
    {67, "fibFanPercent3"},
    {68, "fibFanPercent4"},
    {69, "fibFanPercent5"},
    {70, "fibFanPercent6"},
    {71, "fibFanPercent7"},
    {72, "fibFanPercent8"},
    {73, "fibFanPercent9"},
    {74, "fibFanPercent10"},
    {75, "fibFanPercent11"},
    {76, "fibFanPercent12"},
    {77, "fibFanPercent13"},
    {78, "fibFanPercent14"},
    {79, "fibFanPercent15"},
    {80, "stdDevChannelsUnits"},
    {81, "stdErrChannelsUnits"},
    {82, "apfPercent0"},
    {83, "apfPercent1"},
    {84, "apfPercent2"},
    {85, "apfPercent3"},
    {86, "apfPercent4"},
    {87, "apfPercent5"},
    {88, "apfPercent6"},
    {89, "apfPercent7"},
    {90, "apfPercent8"},
    {91, "apfPercent9"},
    {92, "apfPercent10"},
    {93, "apfPercent11"},
    {94, "apfPercent12"},
    {95, "apfPercent13"},
    {96, "apfPercent14"},
    {97, "apfPercent15"},
};

// Font slots reach index 40 of 42. Indices 3, 5, 13, 16..20, 22 and 41 are absent, so this file
// leaves those pointers null.
const TSlot FontSlots[] = {
    {0, "RulesFont"},         {1, "lastPayFont"},        {2, "EntrOrderFont"},
    {4, "HRulesFont"},        {6, "PositionFont"},       {7, "sizeLabelsFont"},
    {8, "signalLabelsFont"},  {9, "oStop_Font"},         {10, "oLoss_Font"},
    {11, "maxLFont"},         {12, "minLFont"},          {14, "BSwndFont"},
    {15, "BSwndLstFont"},     {21, "oInitiate_Font"},    {23, "oPricechanged_Font"},
    {24, "oClose_Font"},      {25, "oFailedEntry_Font"}, {26, "oMarginCall_Font"},
    {27, "Comments_Font"},    {28, "oRejected_Font"},    {29, "AlertFont"},
    {30, "oIndicators_Font"}, {31, "fibAngledFont"},     {32, "fibHorizontalFont"},
    {33, "fibVerticalFont"},  {34, "fibArcFont"},        {35, "fibFanFont"},
    {36, "summaryFont"},      {37, "pamFont"},           {38, "ChartLoadingFont"},
    {39, "ErrorLoadingFont"}, {40, "apfFont"},
};

// Read with GetColorOrWhite: white when absent.
bool ReadOrWhite(const char* name) {
    // Matches by text through string_view, so any pointer holding the same characters qualifies.
    // These two colours are read from the tree directly instead of through GetColor.
    return std::string_view(name) == "PositionmyLBdownColor" ||
           std::string_view(name) == "PositionmyLBdownBColor";
}
// Symbol options stay out of the copy back.
bool NotStored(const char* name) {
    // Checked only when storing. ApplyToDrawingGlobals still reads both options into slots 61
    // (colour) and 51 (integer), but StoreDrawingGlobals never writes those slots back.
    return std::string_view(name) == "Symbols_Color" || std::string_view(name) == "Symbols_Size";
}

// Linear scan over a slot array whose length N is deduced from the array itself. The first entry
// whose name matches wins.
template <typename Slot, std::size_t N>
int FindSlot(const Slot (&slots)[N], std::string_view option) {
    for (const Slot& s : slots)
        if (option == s.Name)
            return s.Index;
    // Returned when no entry matches, including for an empty name.
    return -1;
}

} // namespace

// For example, "BackColor" gives 17. "crossColor" gives -1, because crosshair options feed
// separate fields rather than the table.
int DrawingColorSlot(std::string_view option) {
    return FindSlot(ColorSlots, option);
}

int DrawingIntSlot(std::string_view option) {
    return FindSlot(IntSlots, option);
}

int DrawingFontSlot(std::string_view option) {
    return FindSlot(FontSlots, option);
}

// Fills the tables from the options in list order. It then copies the crosshair, auto pick, alert
// window and logging options into their own fields. Running it again overwrites every listed slot
// and re-points every listed font.
void TProgramOptions::ApplyToDrawingGlobals() {
    // Computed from the option itself, not from table slot 17, although both come from
    // "BackColor".
    BackgroundPixel = ColorToPixel(GetColor("BackColor"));
    // root_ must be non-null here, because it is dereferenced unconditionally.
    TtreePrList& tree = *root_;
    for (const TSlot& s : ColorSlots)
        ChartObjectColors[s.Index] = ReadOrWhite(s.Name) ? tree.GetColorOrWhite(s.Name) : GetColor(s.Name);
    for (const TIntSlot& s : IntSlots)
        ChartObjectPenWidths[s.Index] = s.IsBool ? (GetBool(s.Name) ? 1 : 0) : GetInt(s.Name);
    for (const TSlot& s : LevelSlots)
        ChartObjectLevels[s.Index] = GetFloat(s.Name);
    for (const TSlot& s : FontSlots)
        ChartObjectFonts[s.Index] = &GetFont(s.Name);

    AutoPick = GetBool("setAutoPick");
    Crosshair.HLine = GetBool("crossH");
    Crosshair.VLine = GetBool("crossV");
    Crosshair.HLabel = GetBool("crossHLabel");
    Crosshair.VLabel = GetBool("crossVLabel");
    Crosshair.LineStyle = GetInt("crossPS");
    Crosshair.LabelBorderStyle = GetInt("crossLabelBorderStyle");
    Crosshair.LabelBorderColor = GetColor("crossColorBorder");
    Crosshair.LineColor = GetColor("crossColor");
    Crosshair.LabelFont = &GetFont("crossLabelFont");
    Crosshair.LabelColor = GetColor("crossColorLabel");
    AlertsInSeparateWindow = GetBool("TSAlertSeparateWindow");
    // Both logging switches are reapplied on every call, so toggling either option takes effect
    // the next time the tables are applied.
    SetDetailedLogging(GetBool("EnableLogging"));
    SetDailyLogFiles(GetBool("EnableSplitDetailedLogs"));
}

// Reverse of ApplyToDrawingGlobals over the same slot lists. Unlike the apply step, it writes
// nothing for the crosshair fields, the auto pick and alert-window switches, the logging switches
// or BackgroundPixel.
void TProgramOptions::StoreDrawingGlobals() {
    TtreePrList& tree = *root_;
    for (const TSlot& s : ColorSlots)
        if (!NotStored(s.Name))
            tree.SetColor(s.Name, ChartObjectColors[s.Index]);
    for (const TIntSlot& s : IntSlots) {
        if (NotStored(s.Name))
            continue;
        // Any non-zero value counts as true. For example, a slot holding 2 is saved as true and
        // comes back as 1 on the next apply.
        if (s.IsBool)
            tree.SetBool(s.Name, ChartObjectPenWidths[s.Index] != 0);
        else
            tree.SetInt(s.Name, ChartObjectPenWidths[s.Index]);
    }
    // Every level slot is written, with no exclusions.
    for (const TSlot& s : LevelSlots)
        tree.SetFloat(s.Name, ChartObjectLevels[s.Index]);
    for (const TSlot& s : FontSlots)
        if (ChartObjectFonts[s.Index])
            tree.SetFont(s.Name, *ChartObjectFonts[s.Index]);
}

} // namespace korvane
