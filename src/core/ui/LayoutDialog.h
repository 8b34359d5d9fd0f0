#pragma once
#include <QDialog>
#include <QString>

namespace korvane {

class Tlayout;

// Modal results of the system's dialogs.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Base of the dialogs that lay themselves out with the layout managers: ShowModal returns the
// modal result, and closing the window any other way than by a button gives mrCancel.
// Created, shown and freed on the main thread. A dialog builds its layouts (parented to it, the
// top one hosted by the dialog), calls FinishLayout once, and after every localisation
// RelayoutKeepingMinimum (or Relayout where the dialog may shrink below its laid-out size).
class TLayoutDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLayoutDialog(QWidget* owner = nullptr);

    int ShowModal() { return exec(); }
    void SetModalResult(int result) { done(result); }

    // Ends the dialog with mrCancel (close box, Esc).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // After building the layouts: one pass, then every control's size is its preferred size;
    // from then on resizes of the dialog go to the top layout.
    void FinishLayout(Tlayout* top);
    // After new captions: re-measure the flagged controls, give every control its preferred
    // size and lay out, with the resize handler detached meanwhile.
    void Relayout(Tlayout* top);
    // Relayout, then the laid-out size becomes the dialog's minimum size.
    void RelayoutKeepingMinimum(Tlayout* top);
};

// A dictionary text for a widget.
QString Term(const char* name, const char* def);
// A numbered dictionary text for a widget.
QString Term(int id, const char* def);

} // namespace korvane
