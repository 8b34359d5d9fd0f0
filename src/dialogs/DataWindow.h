#pragma once
#include "chartwin/DataWindow.h"
#include "dialogs/InspectRows.h"
#include "settings/ui/InspectorColours.h"

#include <QWidget>

#include <string>
#include <vector>

class QAction;
class QTreeWidget;

namespace korvane {

// The "Inspect" data window: a stay-on-top tool window with a two-column list of the values
// under a chart's pointer. One for the program, created by the composition step, which binds
// it as the charts' IDataWindow and the general options' coloured switch; closing only hides
// it. While auto-size is on ([COMMON] "InspectAutoSize", switched from the list's context menu)
// it takes the height of its rows (at most 20) and the width of its columns. Main thread.
class TStaiesInfoWND : public QWidget, public IDataWindow, public IInspectorColours {
    Q_OBJECT
public:
    explicit TStaiesInfoWND(QWidget* parent = nullptr);

    // IDataWindow
    bool Shown() const override { return isVisible(); }
    void ShowInspect(int chartType) override;
    void HideInspect() override { hide(); }
    void ShowValues(const std::vector<const TData*>& items, int decimals, int chartType) override;
    void UpdateRowCount(int chartType) override;
    // IInspectorColours
    void SetColoredInspect(bool on) override { colored_ = on; }

    QTreeWidget* List() const { return list_; }
    int RowsToShow() const { return rowsToShow_; }

private:
    void Localize();
    void FitToRows();

    QTreeWidget* list_;
    QAction* autoSize_;
    std::string signature_;
    int rowsToShow_ = 1;
    int nextRowCount_ = 1; // the row count of the items last shown, for the next fit
    bool colored_ = true;
};

} // namespace korvane
