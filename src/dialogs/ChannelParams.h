#pragma once
#include "dialogs/RegrLParams.h"

#include <array>

class QCheckBox;
class QLineEdit;
namespace korvane {

class TBaseDeviationChannel;
class TlayoutRadioButton;

// The properties of a regression channel: the regression line's look and price source (here
// all ten price fields, item = field: 0 Close, 1 Open, 2 Low, 3 High, 4 Typical, 5 Median,
// 6..9 the Heikin-Ashi close, open, low, high), both rays, the channel's width in units
// (deviations or standard errors, 0.01..100; the Raff channel has none) and its alert. Defaults
// mode edits the options of the family's key prefix. Created, shown and freed by the show
// functions below; main thread.
class TChannelParams final : public TRegrLParams {
    Q_OBJECT
public:
    enum class TFamily { StandardDeviation, StandardError, Raff };
    TChannelParams(TFamily family, bool defaultsMode, TGrFrame* pane, TtreePrList* options);

    void LoadFromLine(TRegrLine* channel) override;
    // The units text as a number within 0.01..100; otherwise the message, and the focus goes to
    // the edit. Always true without units. Checked on every close and before "Set as default".
    bool ValidateUnits();

    QCheckBox* ExtendLeftCheckBox = nullptr;
    QCheckBox* ExtendRightCheckBox = nullptr;
    QLineEdit* UnitsEdit = nullptr; // none in the Raff dialog
    std::array<TlayoutRadioButton*, 3> AlertButtons{}; // "None", "Breakout intra-bar", "Breakout on close"

protected:
    // Every way out, Cancel and the close box too, waits for usable units.
    void done(int result) override;
    void Localize() override;
    void ApplyToLine() override;
    void WriteDefaults(TtreePrList& root) override;
    bool ReadyForDefaults() override;
    std::vector<const char*> PriceNames() const override;
    int PriceFieldOfItem(int item) const override { return item; }
    int ItemOfPriceField(int field) const override { return field; }

private:
    struct TControls {
        TlayoutLabel* LeftLabel;
        QCheckBox* Left;
        TlayoutLabel* RightLabel;
        QCheckBox* Right;
        TlayoutLabel* UnitsLabel;
        QLineEdit* Units;
    };
    TChannelParams(TFamily family, bool defaultsMode, TGrFrame* pane, TtreePrList* options, TControls controls);
    static TControls NewControls(bool units);
    static std::vector<TLabelledRow> Rows(const TControls& controls);
    std::string Key(const char* suffix) const;
    int CheckedAlert() const;

    TFamily family_;
    TControls controls_;
};

// Object mode on a pane (the pane's chart body repaints), or defaults mode with a scratch
// channel of the class and no pane. The modal result.
int ShowStdDevChannelsParams(bool defaultsMode, TGrFrame* pane, TBaseDeviationChannel* channel, TtreePrList* options);
int ShowStdErrChannelsParams(bool defaultsMode, TGrFrame* pane, TBaseDeviationChannel* channel, TtreePrList* options);
int ShowRaffRegrChannelsParams(bool defaultsMode, TGrFrame* pane, TBaseDeviationChannel* channel,
                               TtreePrList* options);

} // namespace korvane
