#pragma once
#include "core/DateTime.h"
#include "grids/ClosedPositionsList.h"
#include "grids/ui/TradeGridFrame.h"
#include "settings/OrderCondTypeList.h"

#include <functional>
#include <string>

class QAction;
class QMenu;

namespace korvane {

// The closed positions grid: the totals row on top in every order, then the closed trades of
// the last request (every account, or the marked ones closed within the requested days),
// painted by profit; its menu opens the account statement for the requested range. Rebuilt on
// changes of the closed-position and account containers. Main thread only.
class TClosedPositionsFrame : public TTradeGridFrame {
    Q_OBJECT
public:
    struct TActions {
        std::function<void(const std::string& accountId, TDateTime begin, TDateTime end)> OpenReport;
    };

    explicit TClosedPositionsFrame(QWidget* parent = nullptr);
    ~TClosedPositionsFrame() override;

    void LocalizeCaptions();
    void ApplyColumnProperties() override;
    void SaveToNode(pugi::xml_node windowNode);
    void LoadFromNode(const pugi::xml_node& element);
    void LoadDefaultProperties() override;
    // Posts the refresh; the frame's own requests also rebuild at once.
    void RequestRefresh(void* sender, int32_t eventCode) override;
    void PopupMenuPopup();
    // The table dialog, then the rows and columns at once.
    void EditProperties() override;

    std::string SelectedTradeNumber() const;
    // The range of the last submit (0 until then).
    void SetDates(TDateTime begin, TDateTime end) {
        begin_ = begin;
        end_ = end;
    }

    const TClosedPositionsList& List() const { return list_; }
    TOrderCondTypeList& RowTypes() override { return rowTypes_; }
    TActions Actions;

    QAction* IDM_CallReport = nullptr;
    QAction* IDM_Selectedaccounts = nullptr;
    QAction* Properties = nullptr;
    QAction* DefCW = nullptr;

protected:
    std::string FrameClassName() const override { return "TClosedPositionsFrame"; }
    void Rebuild(int32_t eventCode) override;
    void SelectionChanged() override;

private:
    void BuildMenu();
    TColor RowColor(int sourceRow) const;

    friend class TClosedPositionsModel;
    class TClosedPositionsModel* rows_model_ = nullptr;
    TClosedPositionsList list_;
    TOrderCondTypeList rowTypes_;
    TDateTime begin_ = 0;
    TDateTime end_ = 0;
    std::string allCaption_ = "Closed Positions for All Accounts";
    std::string selectedTemplate_ = "Closed Positions for Account(s) %accounts%";
};

} // namespace korvane
