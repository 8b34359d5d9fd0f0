#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

#include <string>
#include <vector>

class QComboBox;
class QTabWidget;

namespace korvane {

class TColorButton;
class TGrFrame;
class TRegrLine;
class TborderLayout;
class TlayoutLabel;
class TtreePrList;

// "Regression line properties": colour, width and pen style of one regression line on a pane, and
// what it is computed on (a candle price or an output of an indicator on the same pane); or, in
// defaults mode, the options "RLColor", "RLWidth", "RLPS" and "RLPriceField". Price fields:
// 0 Close, 1 Open, 2 Low, 3 High, 6 to 9 the Heikin-Ashi close, open, low and high (list items
// 0 to 7), 100 an indicator output. Created, shown and freed by ShowRegrLineParams; main thread.
class TRegrLParams : public TLayoutDialog {
    Q_OBJECT
public:
    // No pane in defaults mode; the options root is where defaults are written.
    TRegrLParams(bool defaultsMode, TGrFrame* pane, TtreePrList* options, QWidget* owner = nullptr);

    // The eight prices (defaults mode or a price pane), then "instance::output" for every output
    // of every indicator the pane shows.
    void FillPriceList();
    void LoadFromLine(TRegrLine* line);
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
    // OK: refused without a width; otherwise the line or the defaults take the controls.
    void done(int result) override;

private:
    struct TSignalIDRec {
        std::string InstanceId;
        std::string OutputName;
    };
    void Localize();
    void SaveDefaults();
    void SetAsDefault();
    void WidthChanged();
    void PriceChanged();
    void ApplyToLine();
    int PriceFieldOfItem(int item) const;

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
};

// Shows the dialog for the line (a scratch line in defaults mode) and answers its modal result.
int ShowRegrLineParams(bool defaultsMode, TGrFrame* pane, TRegrLine* line, TtreePrList* options);

} // namespace korvane
