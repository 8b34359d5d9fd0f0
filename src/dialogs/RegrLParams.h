#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"
#include "dialogs/DialogPages.h"

#include <string>
#include <vector>

class QComboBox;
class QTabWidget;

namespace korvane {

class TColorButton;
class TGrFrame;
class TPageControlayout;
class TRegrLine;
class TborderLayout;
class TlayoutLabel;
class TtreePrList;

// "Regression line properties": colour, width and pen style of one regression line on a pane, and
// what it is computed on (a candle price or an output of an indicator on the same pane); or, in
// defaults mode, the options "RLColor", "RLWidth", "RLPS" and "RLPriceField". Price fields:
// 0 Close, 1 Open, 2 Low, 3 High, 6 to 9 the Heikin-Ashi close, open, low and high (list items
// 0 to 7), 100 an indicator output. Created, shown and freed by ShowRegrLineParams; main thread.
// The regression channels' dialogs extend it.
class TRegrLParams : public TLayoutDialog {
    Q_OBJECT
public:
    // No pane in defaults mode; the options root is where defaults are written.
    TRegrLParams(bool defaultsMode, TGrFrame* pane, TtreePrList* options, QWidget* owner = nullptr);

    // The option names the dialog reads and writes in defaults mode.
    struct TLookKeys {
        std::string Color, Width, Style, PriceField;
    };

    // The eight prices (defaults mode or a price pane), then "instance::output" for every output
    // of every indicator the pane shows.
    void FillPriceList();
    virtual void LoadFromLine(TRegrLine* line);
    // "Set as default" only in object mode; captions, layout, then the modal loop.
    int Execute();

    int FirstOutputIndex() const { return firstOutput_; }
    int LastOutputIndex() const { return lastOutput_; }
    // The output item of that instance and output; -1 when there is none.
    int FindOutputItem(const std::string& instanceId, const std::string& outputName) const;

    QTabWidget* ParamsPgControl = nullptr;
    TColorButton* ColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PSComboBoxEx = nullptr;
    QComboBox* PriceComboBox = nullptr;
    TDialogButtons Buttons;

protected:
    struct TSignalIDRec {
        std::string InstanceId;
        std::string OutputName;
    };
    // For a dialog that adds rows below the price and its own class name and keys.
    TRegrLParams(bool defaultsMode, TGrFrame* pane, TtreePrList* options, const std::vector<TLabelledRow>& moreCalcRows,
                 std::string className, TLookKeys keys, QWidget* owner = nullptr);

    // OK: refused when the checks fail; otherwise the line or the defaults take the controls.
    // Any other close is never checked.
    void done(int result) override;
    // The checks of OK, each telling the trader what is wrong; here a width must be chosen.
    virtual bool CheckEdits();
    virtual void Localize();
    virtual void ApplyToLine();
    // The edited option values of the controls; the caller applies them.
    virtual void WriteDefaults(TtreePrList& root);
    // Checks and the question before "Set as default"; false ends it.
    virtual bool ReadyForDefaults();
    // The texts of the price items and their price fields.
    virtual std::vector<const char*> PriceNames() const;
    virtual int PriceFieldOfItem(int item) const;
    virtual int ItemOfPriceField(int field) const;

    bool defaultsMode_;
    TGrFrame* pane_;
    TtreePrList* options_;
    TRegrLine* line_ = nullptr;
    std::vector<TSignalIDRec> outputs_; // of the items first output .. last output
    int firstOutput_ = 0;
    int lastOutput_ = -1;
    TborderLayout* top_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* widthLabel_ = nullptr;
    TlayoutLabel* styleLabel_ = nullptr;
    TlayoutLabel* priceLabel_ = nullptr;
    TPageControlayout* pages_ = nullptr;

private:
    void SaveDefaults();
    void SetAsDefault();
    void WidthChanged();
    void PriceChanged();

    std::string className_;
    TLookKeys keys_;
};

// Shows the dialog for the line (a scratch line in defaults mode) and answers its modal result.
int ShowRegrLineParams(bool defaultsMode, TGrFrame* pane, TRegrLine* line, TtreePrList* options);

} // namespace korvane
