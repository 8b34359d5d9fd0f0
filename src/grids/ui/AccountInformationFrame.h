#pragma once
#include "gridbase/BaseGridFrame.h"
#include "grids/CurrencyConvertor.h"
#include "market/SettingsUpDateWaiterList.h"
#include "settings/GridColPropertyList.h"

#include <functional>
#include <string>

class QAction;
class QMenu;

namespace korvane {

class TAccountInformationModel;
class TOrderCondTypeList;

// The grid of the trader's accounts with a total row: its check boxes are the accounts' marks
// that the other grids and the order dialogs follow (at least one stays marked), each row can
// show its money in another currency, and its menu opens the account report and the TR and
// group dialog. Rebuilds on account changes and trading-day status changes; main thread only.
class TAccountInformationFrame : public TBaseGrFrame, private ISettingsUpDateWaiter {
    Q_OBJECT
public:
    explicit TAccountInformationFrame(QWidget* parent = nullptr);
    ~TAccountInformationFrame() override;

    void LocalizeCaptions();
    void LoadFromNode(pugi::xml_node element);
    pugi::xml_node SaveToNode(pugi::xml_node parent);
    // The Table properties dialog with the row-colour and Cells pages.
    void EditProperties();
    void ApplyColumnProperties() override;
    void LoadDefaultProperties() override;

    // The convertor of the selected row; null without a selection.
    TCurrencyConvertor* GetSelectedCC() const;
    // Marks or unmarks the row's account and tells the grids that follow the marks; false when
    // that would leave no account marked.
    bool SetChecked(TCurrencyConvertor& row, bool checked);
    // Marks every account (the check column's header).
    void CheckAll();
    // The "Convert to" item at `index`: 0 the row's own currency, k the currency k - 1.
    void ConvertToClick(int index);
    void BuildConvertToMenu();
    void UpdatePopupMenu();
    // The check column's header marks every account; the others sort.
    void VSTHeaderClick(int column, Qt::MouseButton button) override;

    TCurrencyConvertorList& Rows() { return rows_; }
    TAccountInformationModel* Accounts() const { return accounts_; }
    TGridColPropertyList& Layout() { return layout_; }
    TOrderCondTypeList& RowTypes();
    QMenu* PopupMenu() const { return popup_; }
    // What "Edit TR & Group" opens; answers 1 for OK. Defaults to the dialog.
    std::function<int(TAccountModel&, QWidget* owner)> EditTRGroup;

    QAction* IDM_Report = nullptr;
    QAction* IDM_EditTRGroup = nullptr;
    QMenu* IDM_ConverTo = nullptr;
    QAction* Properties = nullptr;
    QAction* PMSetdefaultproperties = nullptr;
    QAction* DefCW = nullptr;
    QMenu* ID_Tablefont = nullptr;

protected:
    std::string FrameClassName() const override { return "TAccountInformationFrame"; }
    int TakeSnapshot() override;
    std::string RowKey(int sourceRow) const override;
    void Rebuild(int32_t eventCode) override;
    void SelectionChanged() override;

private:
    void SettingUpdated(const std::string& name) override;
    void BuildMenu();
    void HeaderMoved(int logical, int oldVisual, int newVisual);

    TCurrencyConvertorList rows_;
    TAccountInformationModel* accounts_ = nullptr;
    TGridColPropertyList layout_{"AccountInformation"};
    QMenu* popup_ = nullptr;
};

} // namespace korvane
