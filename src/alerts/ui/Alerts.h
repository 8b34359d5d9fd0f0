#pragma once
#include "alerts/PriceAlert.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace korvane {

class TalertList;

// The "Price Alerts" window: every listed alert of a known instrument with its price and
// message, sorted by a clicked column, with Add, Edit and Delete through the alert editor. Each
// line shows a copy the window owns; changes go back through the list and refill the window.
// The sort starts off each time it opens. Modal; main thread.
class TAlerts final : public QDialog {
public:
    explicit TAlerts(TalertList& alerts, QWidget* parent = nullptr);

    // Empties the lines and fills them again from the list, in the chosen order.
    void Refresh();
    // A header click: a second click on the sort column steps its direction none → ascending →
    // descending → none; a click elsewhere moves the sort there keeping the direction.
    void ListViewColumnClick(int column);

    void AddClick();
    void EditClick();
    void DeleteClick();

    QTreeWidget* ListView() const { return list_; }
    // The copy shown on that line.
    const Talert& LineAlert(int line) const { return copies_.at(static_cast<size_t>(line)); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Localize();
    int SelectedLine() const;
    void SelectLine(int line);

    TalertList& alerts_;
    QTreeWidget* list_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* close_;
    std::vector<Talert> copies_; // one per line
    int sortColumn_ = -1;        // none
    int direction_ = 0;          // -1 descending, 0 unsorted, 1 ascending
};

// Opens the window modally; false at once, opening nothing, while one is open.
bool ShowPriceAlertsWindow(TalertList& alerts, QWidget* parent = nullptr);

} // namespace korvane
