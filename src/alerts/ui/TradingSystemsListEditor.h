#pragma once
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvane {

class TGraphBase_Window;
class TGrFrame;
class TTradingSystemsSet;
struct TSHrecord;

// Where the list is opened from: a chart (its market, window and pane; the instance to select)
// or not (every running instance).
struct TTradingSystemsListArgs {
    bool ChartMode = false;
    int32_t InstrumentId = -1;
    std::string PreselectId;
    TGrFrame* Pane = nullptr;
    TGraphBase_Window* Chart = nullptr;
    std::string Side;
    int32_t Interval = -1;
};

// The instance ids this list attached to chart panes; kept for the program's life.
std::vector<std::string>& AttachedTradingSystemIds();

// "Attached Trading systems": the running trading-system instances (in chart mode those on the
// chart's instrument, interval and side) with their status, and the commands on the selected
// one: start or stop trading, its parameters, its definition in the script editor, delete, its
// events and its outputs' effects; in chart mode "Add" attaches a new one. Lines carry their set
// records, which stay valid while the modal list is up. Main thread.
class TfmTradingSystemsListEditor : public QDialog {
    Q_OBJECT
public:
    TfmTradingSystemsListEditor(TTradingSystemsSet& set, TTradingSystemsListArgs args,
                                QWidget* parent = nullptr);

    // Fills the list from the set.
    void Refresh();
    // The status image of the line's instance (see the table in the source).
    int StatusImage(const TSHrecord& record) const;
    TSHrecord* SelectedRecord() const;

    QTreeWidget* ListView = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* PropertiesButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* DelButton = nullptr;
    QPushButton* StartStopButton = nullptr;
    QPushButton* ViewEventsButton = nullptr;
    QPushButton* ParamsEnabledButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void ColumnClick(int column);
    void Sort();
    void SelectItem();
    void UpdateButtons(bool notTrading);
    void RepaintStatus();
    void AddClick();
    void PropertiesClick();
    void EditClick();
    void DelClick();
    void StartStopClick();

    TTradingSystemsSet& set_;
    TTradingSystemsListArgs args_;
    int sortColumn_ = -1;
    int sortState_ = 0; // 0 none, 1 ascending, 2 descending
};

// Shows the list modally; 0 when one is open already, else its modal result.
int ShowTradingSystemsListEditor(TTradingSystemsSet& set, const TTradingSystemsListArgs& args,
                                 QWidget* owner = nullptr);

} // namespace korvane
