#pragma once
#include "gridbase/BaseGridFrame.h"
#include "orders/ui/InputAmountModel.h"

#include <string>

class QAction;

namespace korvane {

// The amount grid that order dialogs embed: one row per account with its check box, hedge
// flag, lots and (in percent mode) equity. Typing a digit, "," "." or Enter on a row, or a left
// click on its amount, opens the amount editor; a click on the hedge cell toggles the flag.
// The logic lives in its model (Model()); the frame adds the editor, the popup and the sizing.
// Main thread only.
class TInputAmountByAccountGrFrame : public TBaseGrFrame {
    Q_OBJECT
public:
    explicit TInputAmountByAccountGrFrame(QWidget* parent = nullptr);

    TInputAmountModel& Amounts() const { return *amounts_; }

    void Localize();
    // Refills the rows and fits the height to at most seven rows.
    void Reload();
    void SetPAMMode(bool on);
    // Fixes the frame's size to its columns when the dialog shows.
    void FitToColumns();

    // The text the next amount editor starts with.
    static std::string& PendingEditorText();
    // Opens the amount editor on the first selected row with the pending text.
    void EditSelectedAmount();

protected:
    std::string FrameClassName() const override { return "TInputAmountByAccountGrFrame"; }
    void SelectionChanged() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowError(const std::string& text, const std::string& caption);
    void CommitAmount(int row, const std::string& text);
    int SelectedRow() const;
    void ShowPopup(const QPoint& pos);

    TInputAmountModel* amounts_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* selectAll_ = nullptr;
    QAction* defaultSelection_ = nullptr;
    QAction* hedgeAll_ = nullptr;
    QAction* defaultTraderAmount_ = nullptr;
    Qt::MouseButton lastButton_ = Qt::LeftButton;
    friend class TAmountEditDelegate;
};

} // namespace korvane
