#pragma once
#include "gridbase/BaseGridFrame.h"
#include "grids/SummaryPositions.h"
#include "settings/GridColPropertyList.h"
#include "settings/OrderCondTypeList.h"

#include <functional>
#include <string>

class QAction;
class QMenu;

namespace korvane {

// The positions summary: the open trades summed per pair and side (every account, or only the
// marked ones) with a "Total" line always last; money columns in a currency the trader may
// choose per line ("Convert To", kept over rebuilds and in desktops); "Close all position"
// opens the close-all dialog for a line. Rebuilt on changes of the open-position and account
// containers. Main thread only.
class TSummaryOpenPositionFrame : public TBaseGrFrame {
    Q_OBJECT
public:
    // What the line items open; each defaults to the program's dialog.
    struct TActions {
        std::function<void(const std::string& ccy1, const std::string& ccy2, bool allAccounts,
                           TTradeSide side)>
            CloseAll;
        std::function<void(QWidget* owner)> SelectAccounts;
    };

    explicit TSummaryOpenPositionFrame(QWidget* parent = nullptr);
    ~TSummaryOpenPositionFrame() override;

    void LocalizeCaptions();
    void ApplyLayoutToGrid();
    void SaveToNode(pugi::xml_node windowNode);
    void LoadFromNode(const pugi::xml_node& element);
    void LoadDefaultProperties() override;
    void RequestRefresh(void* sender, int32_t eventCode) override;

    // The line of the first selected row; null when none.
    TSummaryPosLine* SelectedLine() const;
    bool ShowBySelectedAccount() const { return showBySelected_; }
    void SetShowBySelectedAccount(bool on);
    // The conversion of the selected line: empty = "Default"; nothing without a selected line.
    void ConvertSelectedTo(const std::string& currency);
    // Enables the items and rebuilds the "Convert To" submenu.
    void PopupMenuPopup();

    const TSummaryPosList& Lines() const { return lines_; }
    TSummaryPosInfoList& Infos() { return infos_; }
    TGridColPropertyList& Layout() { return layout_; }
    TOrderCondTypeList& RowTypes() { return rowTypes_; }
    QMenu* PopupMenu() const { return popup_; }
    TActions Actions;

    QAction* CloseAllPosition = nullptr;
    QAction* CloseWHAllPosition = nullptr;
    QAction* HedgeAllPosition = nullptr;
    QMenu* IDM_ConverTo = nullptr;
    QAction* IDM_SelectedAccounts = nullptr;
    QAction* IDM_SelectedAllAccounts = nullptr;
    QAction* PM_SelectAccount = nullptr;
    QAction* Properties1 = nullptr;
    QAction* PMSetdefaultproperties = nullptr;
    QAction* Defaultcolumnwidth1 = nullptr;
    QMenu* ID_Tablefont = nullptr;

protected:
    std::string FrameClassName() const override { return "TSummaryOpenPositionFrame"; }
    void Rebuild(int32_t eventCode) override;
    void SelectionChanged() override;

private:
    void BuildMenu();
    void UpdateFilterItems();
    TColor RowColor(int displayRow) const;

    friend class TSummaryModel;
    class TSummaryModel* rows_model_ = nullptr;
    TSummaryPosList lines_;
    TSummaryPosInfoList infos_;
    TGridColPropertyList layout_{"SummaryByAccount"};
    TOrderCondTypeList rowTypes_;
    QMenu* popup_ = nullptr;
    bool showBySelected_ = false;
    std::string allCaption_ = "Summary by All Accounts";
    std::string selectedTemplate_ = "Summary by All Account %accounts%";
};

} // namespace korvane
