#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvane {

class TLogicalLayerSet;
class TGrFrameSetParent;
class TGridFrame;

// What a pane shows, kept by its first price pane model.
struct TGRSetContents {
    bool Flag = false;
    bool AutoScale = false; // the pane's price axis fits the data
    int EditMode = 0;       // 0 pointer; 1, 8, 9, 11, 12, 13, 17 while a tool or navigation mode runs
    int Reserved = 0;
    uint8_t ChartOption58 = 1; // the chart's drawing setting 58, as the pane last set it
};

// The splitter between two stacked panes.
class TGrSplit {
public:
    TGridFrame* PaneAbove = nullptr;
    TGridFrame* PaneBelow = nullptr;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The model base of one chart pane: its height and place in the body's stack, its contents,
// and the hooks the chart window's pane overrides (tool modes, repaint, price range). The
// widget of the pane derives from it in the chart windows; this base carries no widget.
// Main thread.
class TGridFrame {
public:
    TGridFrame();
    virtual ~TGridFrame();
    TGridFrame(const TGridFrame&) = delete;
    TGridFrame& operator=(const TGridFrame&) = delete;

    // Sets the height and ends the automatic height.
    virtual void SetPaneHeight(int pixels);
    virtual void SetActive(bool active) { active_ = active; }
    virtual void SetOwnerSet(TGrFrameSetParent* body) { ownerSet_ = body; }
    virtual TGrFrameSetParent* GetOwnerSet() const { return ownerSet_; }
    // 50 while the pane is visible, else 0.
    virtual int MinHeight() const { return Visible ? 50 : 0; }
    virtual bool HasPriceRange() const { return false; }
    virtual void SetTimeAxis(class TGridDescriptor*) {}
    virtual void UpdatePriceRange() {}
    virtual void FullRepaint() {}
    virtual void AutoScaleOn() {}
    virtual void StartLineTool(int) {} // 0 trend line, 18 equidistant channel, 19 pitchfork
    virtual void StartCommentTool() {}
    virtual void StartCommentToolAlt() {}
    virtual void StartSymbolTool() {}
    virtual void StartRegressionTool() {}
    virtual void StartDeviationChannelTool() {}
    virtual void StartErrorChannelTool() {}
    virtual void StartRaffChannelTool() {}
    virtual void StartRangeSelection() {}
    virtual void StartHorizontalLineTool() {}
    virtual void StartVerticalLineTool() {}
    virtual void StartLineToolKind6() {}
    virtual void PointerMode() {}
    virtual void RubberBandMode() {}
    virtual void ResumeToolMode() {}
    virtual void StartToolOfKind(int) {}
    virtual void StartFibonacciArcsTool() {}
    virtual void StartFibonacciFansTool() {}
    virtual void StartGannOrFibonacciTool(int) {} // 15, 16, 17 Gann; 7, 8 Fibonacci
    virtual void ToggleTradeBox() {}
    virtual void ToggleChartOption() {}
    virtual void SetChartOption(bool) {}

    // The height the pane may take: at least MinHeight.
    int CanResize(int newHeight) const { return newHeight < MinHeight() ? MinHeight() : newHeight; }
    void SetContents(TLogicalLayerSet* contents) { contents_ = contents; }
    TLogicalLayerSet* Contents() const { return contents_; }
    void FireChanged() {
        if (OnChanged)
            OnChanged(*this);
    }
    // What the pane shows, as its body set it: the low 16 bits name the kind (0 price, 254
    // indicator, 0xFFFF point and figure, …).
    uint32_t Kind() const { return kind_; }
    void SetKind(uint32_t kind) { kind_ = kind; }
    int GetHeight() const { return Height; }
    bool Active() const { return active_; }
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool on) { autoHeight_ = on; }
    // Ask the body to move this pane one place.
    void MoveUp();
    void MoveDown();

    std::function<void(TGridFrame&)> OnChanged;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

private:
    TLogicalLayerSet* contents_ = nullptr;
    TGrFrameSetParent* ownerSet_ = nullptr;
    uint32_t kind_ = 0;
    bool active_ = false;
    bool autoHeight_ = true;
};

// The model base of a chart body: its panes stacked top to bottom with a splitter between
// each two, filling the client area; the first pane takes the height the others leave.
// Does not own the panes or splitters' panes; owns the splitters. Main thread.
class TGrFrameSetParent {
public:
    virtual ~TGrFrameSetParent();

    virtual void Relayout() {}
    virtual void RelayoutWith(uint64_t) {}

    std::vector<TGridFrame*>& Panes() { return panes_; }
    const std::vector<TGridFrame*>& Panes() const { return panes_; }
    std::vector<std::unique_ptr<TGrSplit>>& Splitters() { return splitters_; }

    // Adds a pane at the bottom with a splitter above it (from the second pane on).
    void AppendPane(TGridFrame* pane);
    virtual void ArrangePanes();
    int IndexOfPane(const TGridFrame* pane) const;
    // -1 when the pane is not here, -2 when it is already at that end, else 0.
    int MovePaneUp(TGridFrame* pane);
    int MovePaneDown(TGridFrame* pane);

    int ClientHeight = 0;
    int ClientWidth = 0;

private:
    int SwapWithPaneAbove(int index);

    std::vector<TGridFrame*> panes_;
    std::vector<std::unique_ptr<TGrSplit>> splitters_;
};

} // namespace korvane
