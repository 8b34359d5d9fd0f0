// The fixed list of every program option: name, kind, default, bounds, place in the tree
// and, for groups, caption, term id, handler and whether the options tree view shows it.
#include "core/Dictionary.h"
#include "core/FontSubstituting.h"
#include "settings/GridColPropertyList.h"
#include "settings/OrderCondTypeList.h"
#include "settings/ProgramOptions.h"

namespace korvane {

namespace {

using H = ThandlersProvider;

// The free font standing in for a commercial face, as the font substitution knows it; the
// face itself when no substitution is loaded (the font configuration then maps it).
std::string FreeFace(const std::string& face) {
    // A lookup that yields "System" is not used, and the given face is kept, so "Small Fonts"
    // stays "Small Fonts" in that case.
    std::string free = FontSubstitutingHolder().GetFontName(face);
    return free == "System" ? face : free;
}

// Adds nodes below the group chosen last; options are always hidden from the tree view.
class TCatalogue {
public:
    // Keeps the tree by reference and the provider by pointer. Every node built here pairs that
    // provider with a method, so a null provider gives empty handlers that do nothing when called.
    // group_ starts empty, so options go to the root until a group is chosen.
    TCatalogue(TtreePrList& root, ThandlersProvider* handlers) : root_(root), handlers_(handlers) {}

    TOptionHandler Handler(TOptionHandlerMethod method) const { return {handlers_, method}; }

    // A group shown in the options tree view, with its term id.
    void Shown(const std::string& parent, const std::string& name, const std::string& caption, int termId,
               TOptionHandlerMethod handler, std::unique_ptr<Tprop> prop = std::make_unique<Tprop>()) {
        // A group declared with no handler still gets DoNothing, so every shown group carries a
        // method.
        if (!handler)
            handler = &H::DoNothing;
        // An empty parent puts the group at the top level; otherwise it is added under the named
        // parent with its term id and caption.
        if (parent.empty())
            root_.AddTopWithTerm(termId, name, Handler(handler), std::move(prop), caption);
        else
            root_.AddChildWithTerm(termId, parent, Handler(handler), std::move(prop), caption, name);
        // The new group becomes the target of later options, so options declared right after a
        // Shown call land inside it.
        group_ = name;
    }
    // A group kept out of the tree view.
    void Hidden(const std::string& parent, const std::string& name, const std::string& caption,
                std::unique_ptr<Tprop> prop = std::make_unique<Tprop>()) {
        // Hidden groups go through Add, which creates nodes with visibility false, and they also
        // become the current target.
        Add(parent, name, std::move(prop), caption, &H::DoNothing);
        group_ = name;
    }
    // Options go below this group ("" = the root).
    void In(const std::string& group) { group_ = group; }

    void Int(const std::string& name, int32_t value, int32_t minimum, int32_t maximum,
             TOptionHandlerMethod handler = &H::DoNothing) {
        // The bounds travel with the default into TintDef. The handler is stored on the node, so
        // options given IntegerOptionClicked carry that method while the rest keep DoNothing.
        Add(group_, name, std::make_unique<TintDef>(value, minimum, maximum), "", handler);
    }
    void Ps(const std::string& name, int32_t value = 0) {
        // Pen-style options: the range is fixed at 0..6 and the default is 0 unless one is given.
        Add(group_, name, std::make_unique<TpsDef>(value, 0, 6));
    }
    void Case(const std::string& name, int32_t value, std::vector<std::string> items) {
        Add(group_, name, std::make_unique<TIntCaseDef>(value, std::move(items)));
    }
    void Bool(const std::string& name, bool value) { Add(group_, name, std::make_unique<TboolDef>(value)); }
    void Color(const std::string& name, TColor value, const std::string& caption = "") {
        Add(group_, name, std::make_unique<TcolorDef>(value), caption);
    }
    void Float(const std::string& name, double value) {
        Add(group_, name, std::make_unique<TfloatDef>(value));
    }
    void Margin(const std::string& name, double value) {
        Add(group_, name, std::make_unique<TmarginDef>(value));
    }
    void Font(const std::string& name, const std::string& face, int size, TColor color = clBlack,
              bool bold = false) {
        // Styles other than bold stay off, and the charset keeps TFontDesc's default. The face
        // passes through FreeFace first.
        TFontDesc font;
        font.Name = FreeFace(face);
        font.Size = size;
        font.Color = color;
        font.Bold = bold;
        Add(group_, name, std::make_unique<TfontDef>(font));
    }
    void List(const std::string& name) { Add(group_, name, std::make_unique<TStringListDef>()); }

    // One colour option per row type of the list, named by its key + "_BkColor".
    void RowColors(const std::string& group, const char* listName, const std::string& captionSuffix = "") {
        // The row-colour group is created under the current group and then becomes current itself,
        // so the colour options land inside it. Callers must call In again to return to the
        // window's group. When RowTypeList gives null, no colour options are added.
        Hidden(group_, group, group);
        TOrderCondTypeList* list = RowTypeList(listName);
        for (int i = 0; list && i < list->Count(); ++i) {
            TOrderCondTypeModel& row = list->Items(i);
            Color(row.OptionKey + "_BkColor", row.ColorInGrid, row.Name + captionSuffix);
        }
    }
    // Four options per column of a default layout.
    void Columns(const std::string& group, TGridColPropertyList& layout) {
        // Also makes the new group current, but adds each column option under the named group
        // explicitly. Defaults come from the default layout: column "Ticket" of "OpenPosition"
        // (position 0, HAlign 1, width 0) yields "OpenPositionTicket_HAlign" = 1, "_ColWidth" = 0,
        // "_ColPosition" = 0 and "_Visible" = true, each captioned "Ticket".
        Hidden(group_, group, group);
        for (int i = 0; i < layout.Count(); ++i) {
            TGridColProperty& column = layout.Items(i);
            Add(group, column.HAlignKey(), std::make_unique<TintDef>(column.HAlign, 0, 0), column.Name);
            Add(group, column.OptionKey("ColWidth"), std::make_unique<TintDef>(column.ColWidth, 0, 0),
                column.Name);
            Add(group, column.OptionKey("ColPosition"), std::make_unique<TintDef>(column.ColPosition, 0, 0),
                column.Name);
            Add(group, column.OptionKey("Visible"), std::make_unique<TboolDef>(column.Visible), column.Name);
        }
    }

private:
    void Add(const std::string& parent, const std::string& name, std::unique_ptr<Tprop> prop,
             const std::string& caption = "", TOptionHandlerMethod handler = &H::DoNothing) {
        // Every node added through here is hidden from the tree view; only Shown adds visible
        // groups.
        parent.empty()
            ? root_.AddTopWithVisible(false, name, Handler(handler), std::move(prop), caption)
            : root_.AddChildWithVisible(false, parent, Handler(handler), std::move(prop), caption, name);
    }

    TtreePrList& root_;
    ThandlersProvider* handlers_;
    // The parent for Int, Bool, Color and the other option adders. It is changed by Shown, Hidden,
    // In, RowColors and Columns.
    std::string group_;
};

// A plain Tprop carrying a text tag. Grid windows pass their frame class name; order lines pass a
// one-letter tag.
std::unique_ptr<Tprop> Tagged(const char* tag) {
    return std::make_unique<Tprop>(tag);
}

// Fibonacci levels: 13 on (0 .. 200), three off.
const double WideLevels[16] = {0,     23.6, 38.2,  50,    61.8, 76.4, 100, 123.6,
                               138.2, 150,  161.8, 176.4, 200,  0,    0,   0};
// Arc and fan: 38.2, 50, 61.8 on, the rest off.
const double NarrowLevels[16] = {38.2, 50, 61.8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Adds 16 on/off integers first, then 16 percentages, all under the current group. With prefix
// "fibArc", NarrowLevels and 3: "fibArcChecked0" to "fibArcChecked2" are 1, Checked3 to Checked15
// are 0, and "fibArcPercent0" is 38.2.
void Levels(TCatalogue& c, const std::string& prefix, const double (&levels)[16], int switchedOn) {
    for (int i = 0; i < 16; ++i)
        c.Int(prefix + "Checked" + std::to_string(i), i < switchedOn ? 1 : 0, 0, 1);
    for (int i = 0; i < 16; ++i)
        c.Float(prefix + "Percent" + std::to_string(i), levels[i]);
}

void GeneralGroup(TCatalogue& c) {
    // The top-level group carries its own TintDef (1024 within 167..2048) as its property, and
    // clicks on it go to GroupClicked.
    c.Shown("", "GeneralProps", "General", 20040, &H::GroupClicked,
            std::make_unique<TintDef>(1024, 167, 2048));
    // CommonProps receives no options here. In switches back so the options below go under
    // GeneralProps rather than the group Shown just selected.
    c.Shown("GeneralProps", "CommonProps", "Common Parameters", 20044, &H::EditGeneralOptions);
    c.In("GeneralProps");
    c.Int("CndlPodval", 1024, 100, 5000, &H::IntegerOptionClicked);
    c.Bool("AutoSave", true);
    c.Bool("AutoSaveDesktop", false);
    c.Bool("AutoSaveDesktopOnLogout", true);
    c.Bool("AutoSaveDesktopOnLogin", true);
    c.Bool("AutoHideLeftWindow", false);
    c.Bool("setAutoPick", true);
    c.Bool("CreateEqWindow", true);
    c.Bool("ColoredInspect", true);
    c.Bool("IndOWarning", true);
    c.Bool("TSWarning", true);
    c.Bool("NavStripAnimation", true);
    c.Bool("TSAlertSeparateWindow", false);
    c.Int("newsrefresh", 1, 1, 60, &H::IntegerOptionClicked);
    c.Bool("AutoReconnect", true);
    c.Int("AutoReconnectTimer", 10, 1, 60, &H::IntegerOptionClicked);
    c.Bool("OrderConfirmations", true);
    c.Bool("HedgeCheckmarked", false);
    c.Int("InspectWinDigitsAfterPoint", 4, 0, 8, &H::IntegerOptionClicked);
    c.Bool("ActLogActivation", false);
    c.Bool("ActLogAutoScroll", true);
    c.Bool("1COConfirmation", true);
    c.Bool("DisplayInterestUpdateMessage", true);
    c.Int("GetMsgRefreshRate", 3, 3, 9, &H::IntegerOptionClicked);
    c.Bool("LockSSLUsing", false);
    c.Bool("EnableLogging", false);
    c.Bool("EnableSplitDetailedLogs", true);
    c.Bool("Autoscroll", true);

    // cross carries a TboolDef as its own property and becomes the target of the crosshair options
    // below.
    c.Shown("GeneralProps", "cross", "T-square", 20004, &H::EditCrosshairOptions,
            std::make_unique<TboolDef>(true));
    c.Bool("crossH", true);
    c.Bool("crossV", true);
    c.Bool("crossHLabel", true);
    c.Bool("crossVLabel", true);
    c.Ps("crossPS");
    c.Ps("crossLabelBorderStyle");
    c.Color("crossColor", 0x000000);
    c.Font("crossLabelFont", "Small Fonts", 7, 0x000000);
    c.Color("crossColorLabel", 0x00FFFF);
    c.Color("crossColorBorder", 0xFF0000);
}

void CandleGroups(TCatalogue& c) {
    // Close_Up and Close_Down are hidden subgroups of candls, each holding two colours.
    // In("candls") is needed afterwards because Hidden left Close_Down as the target.
    c.Shown("ChartingProps", "candls", "Candles", 20008, &H::EditCandleDefaults);
    c.Hidden("candls", "Close_Up", "Close down ");
    c.Color("CloseUp", 0x00FFFF);
    c.Color("CloseUpFill", 0x00FFFF);
    c.Hidden("candls", "Close_Down", "Close down ");
    c.Color("CloseDown", 0x00FFFF);
    c.Color("CloseDownFill", 0x0000FF);
    c.In("candls");
    c.Color("CandlGraphics", 0x00FFFF);
    c.Int("CandlLineWidth", 0, 0, 5);
    c.Color("pfGraphics", 0xFF0000);
    c.Color("pfGraphicsDown", 0x0000FF);
    c.Int("pfLineWidth", 0, 0, 5);
    c.Color("RenkoUpColor", 0xFFFFFF);
    c.Color("RenkoDownColor", 0x000000);
    // pointfigure and renko get only their editors; no options are declared for them.
    c.Shown("ChartingProps", "pointfigure", "Point & Figure", 20049, &H::EditPointFigureDefaults);
    c.Shown("ChartingProps", "renko", "Renko", -1, &H::EditRenkoDefaults);
}

// Seven options named by prefix: "summary" gives "summaryColor", "summaryFont" and so on up to
// "summarymyLBdownBColor". They go to whatever group is current.
void PositionOptions(TCatalogue& c, const std::string& p) {
    c.Color(p + "Color", 0x00FF00);
    c.Font(p + "Font", "Small Fonts", 7, 0xFFFFFF);
    c.Int(p + "LineWidth", 0, 0, 5);
    c.Color(p + "TxtBkClr", 0xFF0000);
    c.Color(p + "TxtLBcolor", 0xFF0000);
    c.Color(p + "myLBdownColor", 0x0000FF);
    c.Color(p + "myLBdownBColor", 0x0000FF);
}

void OrderGroups(TCatalogue& c) {
    // No handler is given, so this group gets DoNothing; it only parents the position and
    // order-line groups.
    c.Shown("ChartingProps", "OrdersProps", "Orders", 20017, nullptr);
    c.Shown("OrdersProps", "Position", "Open positions", 20018, &H::EditPositionLineDefaults,
            std::make_unique<TcolorDef>(0x008000));
    PositionOptions(c, "Position");
    c.Shown("OrdersProps", "summary_positions", "Summary Positions", 20255, &H::EditSummaryPositionDefaults,
            std::make_unique<TcolorDef>(0x008000));
    PositionOptions(c, "summary");
    c.Shown("OrdersProps", "pam_positions", "Consolidated Positions", 20260, &H::EditPAMPositionDefaults,
            std::make_unique<TcolorDef>(0x008000));
    PositionOptions(c, "pam");

    // One order-line kind: its group, caption, tag and term id, then the five option names and
    // their default colours. The names are spelled out in full because they do not follow one
    // prefix pattern.
    struct TOrderLine {
        const char *Group, *Caption, *Tag;
        int TermId;
        const char *LineColor, *Font, *TxtBkClr, *LineWidth, *LBcolor;
        TColor Color, FontColor, BkColor, LBColor;
    };
    const TOrderLine lines[] = {
        {"EntrOrder", "Entry order", "E", 20019, "OrderColor", "EntrOrderFont", "EntrOrderTxtBkClr",
         "EntrOrderLineWidth", "EntrOrderLBcolor", 0x4080FF, 0xFF0000, 0x00FFFF, 0x00FFFF},
        {"oStop", "Stop", "S", 20020, "oStop_Color", "oStop_Font", "oStop_TxtBkClr", "oStop_LineWidth",
         "oStop_LBcolor", 0x4080FF, 0x008000, 0x00FFFF, 0x00FFFF},
        {"oLoss", "Loss", "L", 20021, "oLoss_Color", "oLoss_Font", "oLoss_TxtBkClr", "oLoss_LineWidth",
         "oLoss_LBcolor", 0x4080FF, 0x008000, 0x00FFFF, 0x00FFFF},
        {"oInitiate", "Initiate", "I", 20022, "oInitiate_Color", "oInitiate_Font", "oInitiate_TxtBkClr",
         "oInitiate_LineWidth", "oInitiate_LBcolor", 0xC0C0C0, 0x008000, 0xC0C0C0, 0xC0C0C0},
        {"oPricechanged", "Price changed", "T", 20023, "oPricechanged_Color", "oPricechanged_Font",
         "oPricechanged_TxtBkClr", "oPricechanged_LineWidth", "oPricechanged_Lbcolor", 0xC0C0C0, 0x008000,
         0xC0C0C0, 0xC0C0C0},
        {"oRejected", "Rejected", "R", 20024, "oRejected_Color", "oRejected_Font", "oRejected_TxtBkClr",
         "oRejected_LineWidth", "oRejected_LBcolor", 0xC0C0C0, 0x008000, 0xC0C0C0, 0xC0C0C0},
        {"oClose", "Close", "C", 20025, "oClose_Color", "oClose_Font", "oClose_TxtBkClr", "oClose_LineWidth",
         "oClose_LBcolor", 0xC0C0C0, 0x008000, 0xC0C0C0, 0xC0C0C0},
        {"oFailedEntry", "Failed Entry", "F", 20026, "oFailedEntry_Color", "oFailedEntry_Font",
         "oFailedEntry_TxtBkClr", "oFailedEntry_LineWidth", "oFailedEntry_LBcolor", 0x0000FF, 0x008000,
         0x0000FF, 0x0000FF},
        {"oMarginCall", "Margin Call", "M", 20027, "oMarginCall_Color", "oMarginCall_Font",
         "oMarginCall_TxtBkClr", "oMarginCall_LineWidth", "oMarginCall_LBcolor", 0xC0C0C0, 0x008000, 0xC0C0C0,
         0xC0C0C0},
        {"oIndicators", "Indicators order", "M", 20046, "oIndicators_Color", "oIndicators_Font",
         "oIndicators_TxtBkClr", "oIndicators_LineWidth", "oIndicators_LBcolor", 0x0000FF, 0x000000, 0x0000FF,
         0x0000FF},
    };
    // Each row becomes a shown group tagged with its letter. Only "oIndicators" opens
    // EditIndicatorOrderDefaults; the rest open EditOrderLineDefaults. Its five options follow
    // inside the group, with the font always Small Fonts 7 and the line width 1 in 0..5.
    for (const TOrderLine& l : lines) {
        bool indicators = std::string_view(l.Group) == "oIndicators";
        c.Shown("OrdersProps", l.Group, l.Caption, l.TermId,
                indicators ? &H::EditIndicatorOrderDefaults : &H::EditOrderLineDefaults, Tagged(l.Tag));
        c.Color(l.LineColor, l.Color);
        c.Font(l.Font, "Small Fonts", 7, l.FontColor);
        c.Color(l.TxtBkClr, l.BkColor);
        c.Int(l.LineWidth, 1, 0, 5);
        c.Color(l.LBcolor, l.LBColor);
    }
}

void LineTools(TCatalogue& c) {
    // Each tool is a shown group under UserObjects followed by its options. The alert integers
    // take 0..2, and the Gann run values take -1000..1000 with default 3.
    c.Shown("UserObjects", "TrendLine", "Trendline", 20029, &H::EditTrendLineDefaults);
    c.Color("TrendLineColor", 0x00FFFF);
    c.Int("TrendLineWidth", 0, 0, 5);
    c.Ps("TrendLinePS");
    c.Bool("TrendLineExtendBegin", false);
    c.Bool("TrendLineExtendEnd", false);
    c.Int("alertTrendLine", 0, 0, 2);

    c.Shown("UserObjects", "OrtLine", "Vertical Line", 20030, &H::EditVerLineDefaults);
    c.Color("OrtLineColor", 0x00FFFF);
    c.Int("OrtLineWidth", 0, 0, 5);
    c.Ps("OrtLinePS");

    c.Shown("UserObjects", "HorLine", "Horizontal Line", 20256, &H::EditHorLineDefaults);
    c.Color("HorLineColor", 0x000000);
    c.Int("HorLineWidth", 0, 0, 5);
    c.Ps("HorLinePS");
    c.Int("alertHorLine", 0, 0, 2);

    c.Shown("UserObjects", "GannLine", "Gann Line", 20060, &H::EditGannLineDefaults);
    c.Color("gannLineColor", 0x000000);
    c.Int("gannLineWidth", 0, 0, 5);
    c.Ps("gannLinePS");
    c.Int("gannLineRun", 3, -1000, 1000);
    c.Int("gannLineExtendBegin", 0, 0, 1);
    c.Int("alertGannLine", 0, 0, 2);

    c.Shown("UserObjects", "GannFan", "Gann Fan", 20061, &H::EditGannFanDefaults);
    c.Color("gannFanColor", 0x000000);
    c.Int("gannFanWidth", 0, 0, 5);
    c.Ps("gannFanPS");
    c.Int("gannFanRun", 3, -1000, 1000);
    c.Int("alertGannFan", 0, 0, 2);

    c.Shown("UserObjects", "GannGrid", "Gann Grid", 20062, &H::EditGannGridDefaults);
    c.Color("gannGridColor", 0x000000);
    c.Int("gannGridWidth", 0, 0, 5);
    c.Ps("gannGridPS");
    c.Int("gannGridRun", 3, -1000, 1000);
    c.Int("alertGannGrid", 0, 0, 2);
}

// Adds colour, width (1 in 0..10) and pen style for prefix f. For "apf" only, the two fork colours
// come between colour and width, giving apfColor, apfHForkColor, apfLForkColor, apfWidth,
// apfStyle.
void FibonacciHead(TCatalogue& c, const std::string& f) {
    c.Color(f + "Color", 0x000000);
    if (f == "apf") {
        c.Color("apfHForkColor", 0x000000);
        c.Color("apfLForkColor", 0x000000);
    }
    c.Int(f + "Width", 1, 0, 10);
    c.Ps(f + "Style");
}

// Vertical, angled and the pitchfork share one shape.
void WideFibonacci(TCatalogue& c, const std::string& f) {
    // 13 of the 16 wide levels start switched on. The extension flags are integers 0..1, while the
    // connector and percent switches are booleans.
    FibonacciHead(c, f);
    Levels(c, f, WideLevels, 13);
    c.Int(f + "ExtRight", 0, 0, 1);
    c.Int(f + "ExtLeft", 0, 0, 1);
    c.Font(f + "Font", "Times New Roman", 7);
    c.Bool(f + "ShowConnector", true);
    c.Bool(f + "ShowPercent", true);
}

void FibonacciTools(TCatalogue& c) {
    c.Shown("UserObjects", "FibVertical", "Fibonacci Vertical", 20050, &H::EditVerFibonacciDefaults);
    WideFibonacci(c, "fibVertical");

    // Follows the wide shape but adds an alert setting and replaces its two booleans with eight
    // display booleans, the first two the same names, all true.
    c.Shown("UserObjects", "FibHorizontal", "Fibonacci Horizontal", 20051, &H::EditHorFibonacciDefaults);
    FibonacciHead(c, "fibHorizontal");
    Levels(c, "fibHorizontal", WideLevels, 13);
    c.Int("fibHorizontalExtRight", 0, 0, 1);
    c.Int("fibHorizontalExtLeft", 0, 0, 1);
    c.Int("fibHorizontalAlerts", 0, 0, 2);
    c.Font("fibHorizontalFont", "Times New Roman", 7);
    for (const char* s : {"ShowConnector", "ShowPercent", "ShowPrice", "PercentRight", "PercentLeft",
                          "PriceRight", "PriceLeft", "ExtPercent"})
        c.Bool(std::string("fibHorizontal") + s, true);

    c.Shown("UserObjects", "FibAngled", "Fibonacci Angled", 20052, &H::EditAngledFibonacciDefaults);
    WideFibonacci(c, "fibAngled");
    c.Int("fibAngledAlerts", 0, 0, 2);

    // Arc and fan use the narrow table with only its first three levels on, and keep their
    // connector and percent switches as integers 0..1.
    c.Shown("UserObjects", "FibArc", "Fibonacci Arc", 20053, &H::EditFibonacciArcDefaults);
    FibonacciHead(c, "fibArc");
    Levels(c, "fibArc", NarrowLevels, 3);
    c.Int("fibArcFullArc", 0, 0, 1);
    c.Int("fibArcShowConnector", 1, 0, 1);
    c.Int("fibArcShowPercent", 1, 0, 1);
    c.Font("fibArcFont", "Times New Roman", 7);

    c.Shown("UserObjects", "FibFan", "Fibonacci Fan", 20054, &H::EditFibonacciFanDefaults);
    FibonacciHead(c, "fibFan");
    Levels(c, "fibFan", NarrowLevels, 3);
    c.Int("fibFanExtendRight", 0, 0, 1);
    c.Int("fibFanShowConnector", 1, 0, 1);
    c.Int("fibFanShowPercent", 1, 0, 1);
    c.Font("fibFanFont", "Times New Roman", 7);
    c.Int("alertFibFan", 0, 0, 2);

    c.Shown("UserObjects", "AndrewsPitchFork", "Andrew's Pitchfork", 2026098, &H::EditPitchforkDefaults);
    WideFibonacci(c, "apf");
}

// Shared options of the channel tools, named by prefix p. priceField adds an integer 0..5, and
// units adds a float defaulting to 1. The alert option's full name is passed separately. For
// example, raffRegrChannels gets a price field but no units.
void Channel(TCatalogue& c, const std::string& p, bool priceField, bool units, const std::string& alert) {
    c.Color(p + "Color", 0x000000);
    c.Int(p + "Width", 1, 0, 10);
    c.Ps(p + "Style");
    c.Int(p + "ExtendRight", 0, 0, 1);
    c.Int(p + "ExtendLeft", 0, 0, 1);
    if (priceField)
        c.Int(p + "PriceField", 0, 0, 5);
    if (units)
        c.Float(p + "Units", 1);
    c.Int(alert, 0, 0, 2);
}

void OtherTools(TCatalogue& c) {
    // Case options take a default and their list of choices; the other options here follow the
    // shown group directly.
    c.Shown("UserObjects", "Comments", "Comments", 20035, &H::EditCommentDefaults);
    c.Font("Comments_Font", "Times New Roman", 12, 0x008000);
    c.Color("Comments_TxtBkClr", 0x00FFFF);
    c.Bool("Comments_isTransparent", true);
    c.Case("Comments_Aligment", 0, {"Left", "Right", "Center"});

    c.Shown("UserObjects", "Symbols", "Symbols", 20036, &H::EditSymbolDefaults);
    c.Color("Symbols_Color", 0x0000FF);
    c.Case("Symbols_Size", 1, {"Small", "Medium", "Large"});

    c.Shown("UserObjects", "RL", "Linear regression line", 20037, &H::EditRegressionLineDefaults);
    c.Color("RLColor", 0x00FFFF);
    c.Int("RLWidth", 0, 0, 5);
    c.Ps("RLPS");
    // Up to 9: the Heikin-Ashi prices (6 to 9) chosen in the regression line's dialog are kept.
    c.Int("RLPriceField", 0, 0, 9);

    c.Shown("UserObjects", "StdDevChannels", "Standard Deviation Channel", 20055,
            &H::EditStdDevChannelDefaults);
    Channel(c, "stdDevChannels", true, true, "alertStdDevChannel");
    c.Shown("UserObjects", "StdErrChannels", "Standard Error Channel", 20056, &H::EditStdErrChannelDefaults);
    Channel(c, "stdErrChannels", true, true, "alertStdErrChannel");
    c.Shown("UserObjects", "RaffRegrChannels", "Raff Regression Channel", 20059, &H::EditRaffChannelDefaults);
    Channel(c, "raffRegrChannels", true, false, "alertRalfRegrChannel");
    c.Shown("UserObjects", "EquidistantChannel", "Equidistant Channel", 20057,
            &H::EditEquidistantChannelDefaults);
    Channel(c, "eqdChannel", false, false, "alertEquidChannel");
}

void ChartingGroup(TCatalogue& c) {
    // ChartingProps is added first, and UserObjects before the three tool builders that name it as
    // parent.
    c.Shown("", "ChartingProps", "Charting ", 20041, &H::GroupClicked);
    CandleGroups(c);
    OrderGroups(c);
    c.Shown("ChartingProps", "UserObjects", "User objects", 20028, nullptr);
    LineTools(c);
    FibonacciTools(c);
    OtherTools(c);
    c.Shown("ChartingProps", "CRTparams", "Chart Properties", 20009, &H::EditChartDefaults);
    // Switches back from CRTparams so the frame-visibility switches, such as
    // "VisibleFramesAccounts", go directly under ChartingProps.
    c.In("ChartingProps");
    for (const char* frame :
         {"Accounts", "Spreadsheetlong", "Openpositions", "Orderlist", "Summarybyaccounts"})
        c.Bool(std::string("VisibleFrames") + frame, true);
}

void CurrencyBoard(TCatalogue& c) {
    // A hidden top-level group; all its options follow it directly.
    c.Hidden("", "BSwnd", "Currency board");
    c.Color("BSwndBackground", 0xFFFFFF);
    c.Color("BSwndCells", 0x00FFFF);
    c.Color("BSwndaCells", 0x00FFFF);
    c.Color("BSwndUpColor", 0xFF0000);
    c.Color("BSwndDownColor", 0x0000FF);
    c.Font("BSwndFont", "Times New Roman", 7);
    c.Int("BSwndArrowWidth", 0, 0, 5);
    c.Bool("BSwndVisible", true);
    c.Int("BSwndDLproc", 120, 100, 200, &H::IntegerOptionClicked);
    c.Font("BSwndLstFont", "Times New Roman", 7);
}

// The options of one grid window: cell and header fonts, selection frame, row colours, columns.
void GridWindow(TCatalogue& c, const char* group, const char* caption, int termId, const char* tag,
                const std::string& font, const std::string& headerFont, const std::string& frameColor) {
    // The group is tagged with its frame class name and opened by EditGridWindowDefaults. The
    // caller adds row colours and columns afterwards.
    c.Shown("TradingWindowsProp", group, caption, termId, &H::EditGridWindowDefaults, Tagged(tag));
    c.Font(font, "Arial", 8);
    c.Font(headerFont, "Arial", 8);
    c.Color(frameColor, 0xFF0000);
}

void TradingWindows(TCatalogue& c) {
    c.Shown("", "TradingWindowsProp", "Trading Windows", 20042, &H::GroupClicked);
    // The dealing-rates window gets row colours but no column layout.
    c.Shown("TradingWindowsProp", "SpreadSheet", "Dealing rates window", 20010, &H::EditDealingRatesTable);
    c.Bool("sprDrawArrows", false);
    c.Bool("sprDrawCells", true);
    c.Bool("sprDrawFreshRates", true);
    c.Bool("sprShowSpread", true);
    c.Font("sprFont", "Arial", 7);
    c.Int("sprDLproc", 120, 100, 200, &H::IntegerOptionClicked);
    c.Font("SpreadSheetLstFont", "Arial", 8);
    c.Font("sprSYSFont", "Arial", 8);
    c.Color("sprNewRateColor", 0x00FFFF);
    c.Color("sprCellsFrameColor", 0xFF0000);
    c.RowColors("SpreadSheet_colors", "DealingRatesTypeList");

    GridWindow(c, "OpenPositionW", "Open position window", 20011, "TOpenPositionsFrame", "OpenPosition_Font",
               "OpenPositionH_Font", "OpenPosition_cfColor");
    c.RowColors("OpenPositionH_colors", "OpenPositionTypeList");
    // RowColors left the colour group current. This returns to the window's group so the columns
    // group is created under OpenPositionW; the same In call follows each RowColors below.
    c.In("OpenPositionW");
    c.Columns("OpenPositionH_Columns", DefaultOpenPositionColumns());

    GridWindow(c, "ClosedPositionW", "Closed position window", 20058, "TClosedPositionsFrame",
               "ClosedPosition_Font", "ClosedPositionH_Font", "ClosedPosition_cfColor");
    c.RowColors("ClosedPositionH_colors", "ClosedPositionTypeList");
    c.In("ClosedPositionW");
    c.Columns("ClosedPositionH_Columns", DefaultClosedPositionColumns());

    GridWindow(c, "OrdersW", "Orders window", 20012, "TOrderListFrame", "Orders_Font", "OrdersH_Font",
               "Orders_cfColor");
    c.RowColors("OrdersH_TypeColors", "OrderCondTypeList", " order color");
    c.In("OrdersW");
    c.Columns("OrdersH_Columns", DefaultOrderListColumns());

    // The accounts window is built here rather than through GridWindow because it has six options
    // with names of their own.
    c.Shown("TradingWindowsProp", "AccountsW", "Accounts window", 20013, &H::EditGridWindowDefaults,
            Tagged("TAccountInformationFrame"));
    c.Font("Accounts_Font", "Arial", 8);
    c.Font("AccountsH_Font", "Arial", 8);
    c.Color("nAccountsBkColor", 0xFFFFFF);
    c.Font("nAccounts_Font", "Arial", 8);
    c.Font("nAccountsH_Font", "Arial", 8);
    c.Color("nAccounts_cfColor", 0xFF0000);
    c.RowColors("AccountsW_colors", "AccountTypeList");
    c.In("AccountsW");
    c.Columns("AccountsW_Columns", DefaultAccountColumns());

    GridWindow(c, "SAW", "Summary by accounts window", 20014, "TSummaryOpenPositionFrame", "SAW_Font",
               "SAW_FontH", "SAW_cfColor");
    c.RowColors("SAW_colors", "SummaryByOpenTypeList");
    c.In("SAW");
    c.Columns("SAW_Columns", DefaultSummaryByAccountColumns());

    GridWindow(c, "DRWL", "Dealing rates window(long)", 20015, "TDealingRatesLongFrame", "DRWL_Font",
               "DRWL_FontH", "DRWL_cfColor");
    // These switches are added before RowColors, while DRWL is still the current group.
    c.Bool("DRWL_DrawArrows", false);
    c.Bool("DRWL_DrawCells", true);
    c.Bool("DRWL_DrawFreshRates", true);
    c.RowColors("DRWL_colors", "CurrencyRefRateTypeList");
    c.In("DRWL");
    c.Columns("DRWL_Columns", DefaultDealingRatesLongColumns());
}

void ChartAppearance(TCatalogue& c) {
    // Resets the target to the root; the four chart settings below are top-level options.
    c.In("");
    c.Int("showTrandFrame", 1, 0, 1);
    c.Case("labelsAlign", 0, {"Left", "Right"});
    c.Int("cndlZazor", 0, 0, 20);
    c.Int("labelShadowClarity", 77, 0, 255);

    c.Hidden("", "lastPayKind", "Market drawing");
    c.Case("lpLabelKind", 0, {"Right band", "Chart"});

    c.Hidden("", "lastPay", "last Pay");
    c.Color("lstPayLineClr", 0x00FFFF);
    c.Font("lastPayFont", "Small Fonts", 7);
    c.Color("lstPayTxtBkClr", 0x00FFFF);
    c.Int("lastPayLineWidth", 0, 0, 5);
    c.Int("lastPayLineLabelWidth", 0, 0, 5);
    c.Int("lastPayLineStyle", 0, 0, 6);
    c.Int("marketClarity", 204, 0, 255);

    c.Hidden("", "min_max_Line", "high/low lines");
    struct TLimitLine {
        const char *Group, *Caption, *Prefix;
        TColor Color, FontColor;
    };
    // Both lines get the same seven options by prefix, each in its own hidden group under
    // min_max_Line. The text background reuses the line colour.
    for (const TLimitLine& l : {TLimitLine{"maxLine", "high line", "maxL", 0xFFFF00, 0x000000},
                                TLimitLine{"minLine", "low line", "minL", 0x0000FF, 0xFFFFFF}}) {
        std::string p = l.Prefix;
        c.Hidden("min_max_Line", l.Group, l.Caption);
        c.Color(p + "LineClr", l.Color);
        c.Font(p + "Font", "Small Fonts", 7, l.FontColor);
        c.Color(p + "TxtBkClr", l.Color);
        c.Int(p + "LineWidth", 0, 0, 5);
        c.Int(p + "LineStyle", 0, 0, 6);
        c.Int(p + "LineLabelWidth", 0, 0, 5);
        c.Bool(p + "Visible", true);
    }

    c.Hidden("", "System", "System");
    // sizeLabels is nested under System and carries a TcolorDef as its own property.
    c.Hidden("System", "sizeLabels", "Size Labels", std::make_unique<TcolorDef>(0x00FFFF));
    c.Color("sizeLabelsColor", 0x00FFFF);
    c.Font("sizeLabelsFont", "Small Fonts", 7);
    c.Color("sizeLabelsTxtBkClr", 0x00FFFF);
    c.Int("sizeLabelsLineWidth", 0, 0, 5);
}

void AlertsAndPrint(TCatalogue& c) {
    // Price Alerts is a shown top-level group. The In("") after its options sends the background
    // colours and loading fonts to the root.
    c.Shown("", "Alerts", "Price Alerts", 20016, &H::EditAlertLineDefaults);
    c.Color("AlertColor", 0x0000FF);
    c.Font("AlertFont", "Small Fonts", 7);
    c.Color("AlertTxtBkClr", 0x0000FF);
    c.Int("AlertLineWidth", 0, 0, 5);
    c.Color("AlertLBcolor", 0x0000FF);

    c.In("");
    c.Color("BackColor", 0x400000);
    c.Color("BackMColor", 0xC0C0C0);
    c.Color("CombColor", 0x00FFFF);
    c.Color("ChartLoadingColor", 0xC06000);
    c.Color("ErrorLoadingColor", 0x0000FF);
    c.Font("ChartLoadingFont", "Impact", 18, 0xFFFFFF, true);
    c.Font("ErrorLoadingFont", "Impact", 18, 0xFFFFFF, true);

    // Margins use TmarginDef, and MarginUnit chooses between inches and centimetres.
    c.Shown("", "print", "print", 20038, &H::EditPageSetup);
    c.Bool("whiteBackGround", true);
    c.Bool("BlackOrWhitePrint", true);
    c.Margin("topMargin", 0.5);
    c.Margin("bottomMargin", 0.5);
    c.Margin("leftMargin", 1);
    c.Margin("rightMargin", 0.5);
    c.Case("MarginUnit", 0, {"Inches", "Centimeters"});
    c.Font("chartPrHeaderFont", "Small Fonts", 7);

    // print was still the current group, so another In("") is needed for the three root switches.
    c.In("");
    c.Bool("scrollpanelVisible", true);
    c.Bool("statusLineVisible", true);
    c.Bool("ScaleFixOneToOne", false);
}

void GridAndRulers(TCatalogue& c) {
    // Each Hidden call here both creates a top-level group and makes it the target for the options
    // after it.
    c.Hidden("", "Grid", "Grid");
    c.Color("GridColor", 0x808080);
    c.Ps("GridStyle");
    c.Bool("GridVisible", true);
    c.Int("minNetStepX", 40, 10, 50);
    c.Int("minNetStepY", 40, 10, 50);

    c.Hidden("", "Rules", "Vertical Rulers");
    c.Font("RulesFont", "Small Fonts", 7);
    c.Color("RulesForeingGround", 0x000000);
    c.Color("RulesBackGround", 0xFFFFFF);
    c.Int("VrulesSize", 30, 30, 100);

    c.Hidden("", "HRules", "Horisontal Rules");
    c.Font("HRulesFont", "Small Fonts", 7);
    c.Color("HRulesForeingGround", 0x000000);
    c.Color("HRulesBackGround", 0xFFFFFF);
    c.Int("HrulesSize", 15, 25, 60); // the default lies below the minimum

    c.Hidden("", "Charts", "Charts");
    // SelFrame is nested under Charts, which gets no options of its own.
    c.Hidden("Charts", "SelFrame", "Selection frame");
    c.Color("SfActiveColor", 0xFF0000);
    c.Color("SfNoActiveColor", 0xFFFFFF);

    c.Hidden("", "SignalsProps", "Indicators");
    c.Hidden("SignalsProps", "signalLabels", "Indicators Labels", std::make_unique<TcolorDef>(0x00FFFF));
    c.Color("signalLabelsColor", 0xFFFFFF);
    c.Font("signalLabelsFont", "Small Fonts", 7);
    c.Color("signalLabelsTxtBkClr", 0xFFFFFF);
    c.Int("signalLabelsLineWidth", 0, 0, 5);
}

void ScriptEditor(TCatalogue& c) {
    c.Hidden("", "ScriptEditor", "ScriptEditor");
    struct TTokenClass {
        const char* Name;
        TColor Background, Foreground;
        bool Bold;
    };
    // Eleven token classes, each expanded below into five options.
    const TTokenClass classes[] = {
        {"Comment", clWindow, 0x808080, false},
        {"String", clWindow, 0xFF0000, false},
        {"Text", clWindow, 0x000000, false},
        {"Number", clWindow, 0xFF00FF, false},
        {"Space", clWindow, 0x000000, false},
        {"Symbol", clWindow, 0x000000, false},
        {"ReservedWord", clWindow, 0x000000, true},
        {"Identifier", clWindow, 0x000000, true},
        {"FutureIdentifier", 0x0000FF, clWindow, true},
        {"OutputVar", clWindow, 0x008000, false},
        {"InputVar", clWindow, 0x808000, false},
    };
    // For "Comment" this gives ScriptEditorCommentBackground, ScriptEditorCommentForeground,
    // ScriptEditorCommentBold, ScriptEditorCommentItalic and ScriptEditorCommentUnderline; italic
    // and underline always start false.
    for (const TTokenClass& t : classes) {
        std::string p = std::string("ScriptEditor") + t.Name;
        c.Color(p + "Background", t.Background);
        c.Color(p + "Foreground", t.Foreground);
        c.Bool(p + "Bold", t.Bold);
        c.Bool(p + "Italic", false);
        c.Bool(p + "Underline", false);
    }
    c.Font("ScriptEditorFont", "Courier New", 10);
    c.Bool("ScriptEditorCodeParametersEnabled", false);
    c.Bool("ScriptEditorCodeCompletionEnabled", false);
}

void RecentLists(TCatalogue& c) {
    // Each recent list has a maximum count (default 4, range 0..100) and a string list of names.
    c.Hidden("", "MRUFiles", "MRUFiles");
    c.Int("MRUFilesMaxCount", 4, 0, 100);
    c.List("MRUFilesNames");
    c.Int("MRUChartsMaxCount", 4, 0, 100);
    c.List("MRUChartsNames");
    // defInterval and defCandleStyle are top-level options, not part of MRUFiles.
    c.In("");
    c.Int("defInterval", 30, 0, 1000);
    c.Int("defCandleStyle", 0, 0, 1000);
}

} // namespace

// Row type lists are created first because RowColors in TradingWindows looks them up by name and
// adds no colours for a list it cannot find. The three indicator texts come from the dictionary
// with English fallbacks.
void TProgramOptions::BuildCatalogue(ThandlersProvider* handlers) {
    CreateRowTypeLists();
    IndLineColorText = Dictionary().GetText("indLineColor", "Line Color");
    IndLineStyleText = Dictionary().GetText("indLineStyle", "Line Style");
    IndLineWidthText = Dictionary().GetText("indLineWidth", "Line Width");
    // One TCatalogue serves all builders, so the current group carries over between them; each
    // builder begins with Shown, Hidden or In to set its own target.
    TCatalogue c(*root_, handlers);
    GeneralGroup(c);
    ChartingGroup(c);
    CurrencyBoard(c);
    TradingWindows(c);
    ChartAppearance(c);
    AlertsAndPrint(c);
    GridAndRulers(c);
    ScriptEditor(c);
    RecentLists(c);
}

} // namespace korvane
