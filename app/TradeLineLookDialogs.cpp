#include "TradeLineLookDialogs.h"

#include "chartwin/TradeLineCommands.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/OrdParams.h"
#include "settings/ProgramOptions.h"

namespace korvane {

namespace {

// The program keeps no price-alert list before the alerts subsystem comes (no alert line is drawn
// without one), so there is no alert to take out yet.
class TTradeLineLookDialogs final : public ITradeLineDialogs {
public:
    bool EditLineProperties(TBg& line, QWidget*) override {
        TProgramOptions* options = ProgramOptions();
        return ShowOrdParams(false, nullptr, {}, &line, options ? &options->OptionTree() : nullptr) == mrOk;
    }
    void RemovePriceAlert(const std::string&) override {}
};

} // namespace

ITradeLineDialogs* TradeLineLookDialogs() {
    static TTradeLineLookDialogs dialogs;
    return &dialogs;
}

} // namespace korvane
