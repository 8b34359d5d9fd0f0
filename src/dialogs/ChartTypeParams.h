#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

class QComboBox;
class QGroupBox;
class QSpinBox;
class QTabWidget;

namespace korvane {

class TColorButton;
class TCurrencyMaskEditACT;
class TGrFrameSet;
class TGraphicsView;
class TborderLayout;
class TcAncestor;
class Tgroup;
class TlayoutLabel;
class TtreePrList;

// The three chart types whose price drawing has a dialog of its own.
enum class TChartTypeDialog { Candles, PointFigure, Renko };

// How the bars of a chart are drawn, for one chart type: "Chart drawing properties" (candle
// colours and width), "Point & Figure chart properties" (up and down colours, width; box size,
// reversal amount and price in object mode) and "Renko properties" (up and down colours; box
// size in object mode). In object mode it edits the look of the bar's view (its paint group)
// and the view's box settings, which rebuild the box chart once the dialog has closed; in
// defaults mode the program options of the chart type. Created, shown and freed by the show
// functions below; main thread.
class TChartTypeParams : public TLayoutDialog {
    Q_OBJECT
public:
    TChartTypeParams(TChartTypeDialog kind, bool defaultsMode, TGrFrameSet* body, TtreePrList* options,
                     QWidget* owner = nullptr);

    // Controls from the options (defaults mode) or from the bar's look and view.
    void LoadFromObject(TcAncestor* object);
    // "Set as default" only in object mode; the calculation tab only in object mode.
    int Execute();

    TChartTypeDialog Kind() const { return kind_; }

    // Candles.
    TColorButton* ColorBoxUpBorder = nullptr;
    TColorButton* ColorBoxUpFill = nullptr;
    TColorButton* ColorBoxDownBorder = nullptr;
    TColorButton* ColorBoxDownFill = nullptr;
    // The candles' graphics colour, or the up colour of the other two.
    TColorButton* ColorBox = nullptr;
    TColorButton* ColorDownBox = nullptr;       // point & figure, Renko
    QComboBox* WidthsComboBoxEx = nullptr;     // candles, point & figure
    QTabWidget* ParamsPgControl = nullptr;     // point & figure, Renko
    QComboBox* PriceComboBox = nullptr;        // point & figure
    TCurrencyMaskEditACT* BoxSizeEdit = nullptr; // point & figure, Renko
    QSpinBox* RevAmountSpinEdit = nullptr;     // point & figure
    TDialogButtons Buttons;

protected:
    // OK checks the width, the reversal amount and the box size in turn (the first failure is
    // told and keeps the dialog open), then writes the controls. The candles check the width on
    // every close, Cancel too.
    void done(int result) override;

private:
    void BuildCandles();
    void BuildBoxChart();
    void Localize();
    bool CheckWidth();
    bool Validate();
    void ApplyToObject();
    void SaveDefaults();
    void SetAsDefault();
    // The digits of the chart's instrument for the box-size edit.
    void SetBoxSizeDigits();
    void Refuse(const QString& text, QWidget* focus);
    int Width() const;

    TChartTypeDialog kind_;
    bool defaultsMode_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    TcAncestor* object_ = nullptr;
    Tgroup* look_ = nullptr;
    TGraphicsView* view_ = nullptr;
    double boxSize_ = 1;
    TborderLayout* top_ = nullptr;
    QGroupBox* upGroup_ = nullptr;
    QGroupBox* downGroup_ = nullptr;
    TlayoutLabel* upBorderLabel_ = nullptr;
    TlayoutLabel* upFillLabel_ = nullptr;
    TlayoutLabel* downBorderLabel_ = nullptr;
    TlayoutLabel* downFillLabel_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* downColorLabel_ = nullptr;
    TlayoutLabel* widthLabel_ = nullptr;
    TlayoutLabel* priceLabel_ = nullptr;
    TlayoutLabel* boxSizeLabel_ = nullptr;
    TlayoutLabel* reversalLabel_ = nullptr;
};

// Each shows its dialog for the bar (none in defaults mode) and answers the modal result.
int ShowCandleChartParams(bool defaultsMode, TGrFrameSet* body, TcAncestor* object, TtreePrList* options);
int ShowPFParams(bool defaultsMode, TGrFrameSet* body, TcAncestor* object, TtreePrList* options);
int ShowRenkoParams(bool defaultsMode, TGrFrameSet* body, TcAncestor* object, TtreePrList* options);

} // namespace korvane
