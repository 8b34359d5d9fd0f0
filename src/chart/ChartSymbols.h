#pragma once
#include "chart/PlainText.h"

namespace korvane {

class TGRcandle;

// A chart symbol: one character of the symbol font in one of three sizes, placed by the user on
// the layer "Symbols". A comment of one line whose frame neither turns nor resizes (it has no
// handles); it may carry a comment of its own, centred below it. Stored as "GrSymbol". Main
// thread.
class TGrSymbol : public TplainText {
public:
    enum TSizeClass : int32_t { Small = 0, Medium = 1, Large = 2 };

    TGrSymbol(const TChartObjectContext& context, double time, double price);
    static std::unique_ptr<TGrSymbol> CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node);

    // 12, 24 or 36 points; an unknown class is small.
    static int SizeToFontSize(int32_t sizeClass);
    static int32_t SizeClassFromFontSize(int size);
    // Also sets the font size of the class.
    void SetSizeClass(int32_t sizeClass);
    int32_t SizeClass() const { return sizeClass_; }

    void ApplyDefaults() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    int HitTestHandle(TPoint) override { return -1; }
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    // The comment's top on the symbol's bottom, centred under it.
    void AnchorComment() override;
    TFontDesc MakeLogFont() const override;
    void FitFrameToText(TCanvas& canvas) override;
    const char* GetElementName() const override { return "GrSymbol"; }

    // The symbol itself, without its comment.
    virtual void PaintSymbol(TCanvas& canvas, const TPaintContext& context);

private:
    int32_t sizeClass_ = Small;
};

// A symbol that a trading system's output placed at a bar: the bar lays it out (stacked above
// its high or below its low) and sets where it is drawn. Hit where its text was last drawn;
// never saved. Main thread.
class TTSGrSymbol : public TGrSymbol {
public:
    TTSGrSymbol(const TChartObjectContext& context, double time, double price);

    TBg* HitTest(TPoint p) override;
    void SaveToXML(pugi::xml_node, IPrimitivProtertyCorrector*) override {}
    void PaintSymbol(TCanvas& canvas, const TPaintContext& context) override;
    // The text at its laid-out place in its font, left on the canvas (the bar paints its symbols
    // one after another and restores the canvas once).
    void DrawText(TCanvas& canvas, const TPaintContext& context);

    TRect HitRect;               // where its text was last drawn
    TGRcandle* Candle = nullptr; // the bar it belongs to, borrowed
    int32_t Below = 0;           // 0: stacked above the bar's high; other: below its low
    std::string GroupKey;        // of the trading-system instance that placed it
    std::string OutputName;
    int32_t OutputIndex = 0;
    int32_t InstanceNumber = 0;
    int32_t TextWidth = 0, TextHeight = 0; // of the text when placed
    int32_t SpareGap = 0;                  // added to its gap when stacked
    int32_t Extra = 0;
    int32_t DrawX = 0, DrawY = 0; // top-left pixel, set by the bar's layout
};

// The order of a bar's trading-system symbols: by the below flag; then by group key, the later
// key first above the bar; then by output index. −1, 0 or +1.
int CompareTSSymbols(const TTSGrSymbol& a, const TTSGrSymbol& b);

} // namespace korvane
