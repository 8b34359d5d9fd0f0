#pragma once
#include "alerts/TradingSystemOutputs.h"

#include <QDialog>

#include <string>
#include <vector>

class QTableWidget;

namespace korvane {

class TTradingSystemsSet;
struct TSHrecord;

// One row of the grid: the instance's output (in the copy), the library definition's output of
// the same name (null when the definition or its output is gone) and the name.
struct TCheckRecord {
    TTradingSystemPointDescriptor* Point = nullptr;
    const TTradingSystemPointDescriptor* DefinitionPoint = nullptr;
    std::string VarName;
};

// The grid of a running instance's outputs against their effects ("Graphic" … "Trading"): a
// click switches an effect of the instance's copy where the definition offers it; "Trading" is
// shown and never changed here; an output the definition no longer has shows every flag greyed.
// OK hands the copy to the set (ApplyOutputSettings), Cancel drops it. Main thread.
class TfmTradingSystemsSetNotified : public QDialog {
    Q_OBJECT
public:
    explicit TfmTradingSystemsSetNotified(TTradingSystemsSet& set, QWidget* parent = nullptr);

    void SetRecord(const TSHrecord& record);
    // A click on the cell; column 0 (the name), 6 (trading) and the header row do nothing.
    void SelectCell(int row, int column);
    const TTradingSystemPointDescriptorList& Copy() const { return copy_; }

    QTableWidget* DrawGrid1 = nullptr;

private:
    void ShowRow(int row);

    TTradingSystemsSet& set_;
    std::string instanceId_;
    TTradingSystemPointDescriptorList copy_;
    std::vector<TCheckRecord> rows_;
};

// Shows the grid for the instance modally; its modal result (1 OK, 2 cancel).
int ShowTradingSystemNotifications(TTradingSystemsSet& set, const TSHrecord& record,
                                   QWidget* owner = nullptr);

} // namespace korvane
