#pragma once
#include "shell/BaseWindow.h"

#include <QWidget>

#include <pugixml.hpp>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;

namespace korvane {

class TDealingRatesLongFrame;
class TdvPageControl;
class TSpreadSheetFrame;
class TOneClickBar;

// The quotes window: a page control whose "Short" page holds the quotes spreadsheet under a
// coloured bar with the one-click switch and its ON/OFF label. It switches the program-wide
// one-click mode (asking for the one-click disclaimer when it goes on), shows the newest quote
// time beside the tabs and keeps the mode and the grid in its desktop node. One managed
// window, hidden rather than destroyed when closed. Main thread only.
class TSpreadsheetWindow : public TBase_Window, private IPlacementExtension {
    Q_OBJECT
public:
    explicit TSpreadsheetWindow(QWidget* parent = nullptr);

    void Localize() override;
    // Adds "TradingMode" and the grid's saved form to the window's desktop node.
    void SavePlacement(pugi::xml_node node) const;
    void LoadPlacement(pugi::xml_node node);
    // Called before each login: the instrument order is filled again at the next show.
    void ResetInstrumentLists();
    void UpdatePageText();
    // New program options: the grid of that class name (ignoring case) takes the defaults when
    // `force` is set or it already shows them.
    void ApplyOptions(bool force, const std::string& frameClassName);
    void ApplyOptions(int force, const std::string& frameClassName) override {
        ApplyOptions(force != 0, frameClassName);
    }
    IPlacementExtension* GetPlacementExtension1() override { return this; }
    // True when the option "1COConfirmation" is off, else the trader's answer to the one-click
    // disclaimer.
    bool ConfirmOneClick();

    // Shows the one-click disclaimer; true when the trader agreed (the order disclaimer dialog
    // unless replaced).
    std::function<bool()> ShowOneClickDisclaimer;

    // Fits the long grid's columns (the window manager's fitting of the list windows).
    void AutoFitColumns();

    TSpreadSheetFrame* SpreadSheetFrame() const { return frame_; }
    TDealingRatesLongFrame* DealingRatesLongFrame() const { return longFrame_; }
    TdvPageControl* PageControl() const { return pages_; }
    QCheckBox* OneClickSwitch() const { return CheckBox1_; }
    QLabel* OnOffLabel() const { return Label1_; }
    QColor BarColor() const;

    // The switch's click handling; `byTrader` asks for the disclaimer when it goes on.
    void CheckBox1Click(bool byTrader);
    // A click on the bar or on the ON/OFF label inverts the switch.
    void Label2Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SaveToNode(pugi::xml_node node) override { SavePlacement(node); }
    void LoadFromNode(const pugi::xml_node& node) override { LoadPlacement(node); }
    void ApplySwitchLook(bool on);
    void Panel1Resize();

    TdvPageControl* pages_;
    TSpreadSheetFrame* frame_;
    TDealingRatesLongFrame* longFrame_;
    TOneClickBar* Panel1_;
    QCheckBox* CheckBox1_;
    QLabel* Label1_;
    bool firstActivationPending_ = false;
    bool instrumentOrderFilled_ = false;
    bool restoredFromDesktop_ = false;
    bool firstShow_ = true;
    std::string fullSwitchCaption_ = "1-Click Orders:";
    std::string onText_ = "ON";
    std::string offText_ = "OFF";
};

} // namespace korvane
