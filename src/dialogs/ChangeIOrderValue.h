#pragma once
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

#include <functional>
#include <string>

namespace korvane {

class TCurrencyMaskEditACT;
class TborderLayout;
class TlayoutLabel;

// Hands an indicator order's new level to its list: (event key, value).
using TIndicatorOrderRateSetter = std::function<void(const std::string&, double)>;

// "Change Indicator's order value": the level an indicator order's line was dropped at, with the
// chart's decimals, for the trader to confirm or correct. OK takes "." or "," as the decimal mark
// and hands the number on; text that is no number is refused. Main thread.
class TChangeIOrderValueWindow : public TLayoutDialog {
    Q_OBJECT
public:
    TChangeIOrderValueWindow(std::string eventKey, int digits, double value, TIndicatorOrderRateSetter setRate,
                             QWidget* owner = nullptr);

    int Execute();

    TlayoutLabel* MsgPanel = nullptr;
    TlayoutLabel* RateLabel = nullptr;
    TCurrencyMaskEditACT* RateMaskEdit = nullptr;
    TDialogButtons Buttons;

protected:
    void done(int result) override;

private:
    void Localize();

    std::string eventKey_;
    TIndicatorOrderRateSetter setRate_;
    TborderLayout* top_ = nullptr;
};

// Shows the window and answers its modal result: 1 once the value was handed on (an order no
// longer listed is the list's concern), 2 on Cancel.
int ShowChangeIOrderValue(const std::string& eventKey, int digits, double value,
                          const TIndicatorOrderRateSetter& setRate);

} // namespace korvane
