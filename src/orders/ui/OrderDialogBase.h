#pragma once
#include "core/EventWaiterList.h"
#include "core/ui/LayoutDialog.h"

#include <string>
#include <utility>
#include <vector>

class QLineEdit;

namespace korvane {

class TborderLayout;
class TflowLayout;
class TgridLayout;
class TlayoutBitBtn;
class TlayoutLabel;
class TDealingRatesModel;

// The frame the position and order dialogs share: an optional message line on top, a grid of
// labelled controls in "MPanel", and a centred button row in "BottomPanel". A dialog that follows
// a live rate watches the pair's quote; each notification is posted to the dialog and handled
// later by RateChanged, never inside the notification. Main thread only.
class TOrderDialogBase : public TLayoutDialog, public IEventWaiter {
    Q_OBJECT
public:
    TOrderDialogBase(QWidget* owner, bool messageLine, int columns, int rows, int hGap, int vGap);
    ~TOrderDialogBase() override;

    void Notify(void* sender, int32_t eventCode) override;

    TlayoutLabel* MsgPanel = nullptr; // null without a message line
    QWidget* MPanel = nullptr;
    QWidget* BottomPanel = nullptr;

protected:
    TlayoutLabel* AddLabel(const char* name, int column, int row);
    QLineEdit* AddEdit(QLineEdit* edit, const char* name, int column, int row, int width);
    TlayoutBitBtn* AddButton(const char* name);
    // Hides or shows a whole grid row (its cells keep their controls).
    void SetRowShown(int row, bool shown);
    void FinishBuilding();
    void LayOutAgain();
    // Follows `quote` (null: none) until Unwatch or destruction.
    void Watch(TDealingRatesModel* quote);
    void Unwatch();
    virtual void RateChanged() {}

    TgridLayout* Grid = nullptr;

private:
    TborderLayout* border_ = nullptr;
    TflowLayout* buttons_ = nullptr;
    TDealingRatesModel* watched_ = nullptr;
    std::pair<std::string, std::string> watchedPair_;
    bool postPending_ = false;
};

// Paints an edit's text red (refused) or black.
void PaintRefused(QLineEdit* edit, bool refused);
// The trader-range field's change handling: a whole number from 0 to 99 becomes the last valid
// text, anything else gives way to it.
void KeepValidRange(QLineEdit* edit, std::string& lastValid);
// The number an edit holds, 0 when it holds none.
double NumberOr0(const QString& text);
// An order dialog's message box: icon 0 warning, 1 error; caption "Error" and an OK button.
void ShowOrderMessage(QWidget* owner, int icon, const std::string& text);
// The same with a dictionary text.
void ShowOrderMessage(QWidget* owner, int icon, const char* term, const char* def);

} // namespace korvane
