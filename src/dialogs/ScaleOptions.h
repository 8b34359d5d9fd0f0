#pragma once
#include "chartwin/ScaleOptionsDialog.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;

namespace korvane {

class TVGridDescr;

// "Scale options" of one pane: the lowest and highest price it shows, or the chart's fixed 1:1
// scale (which greys the prices). OK refuses a price that does not read ("." and "," both
// separate decimals) and, without the 1:1 switch, bounds that are one price or a min above the
// max, and keeps the dialog open; otherwise the chart leaves the program-wide settings, takes
// the 1:1 switch and, without it, the typed range. Main thread.
class TScaleOpt : public QDialog {
    Q_OBJECT
public:
    explicit TScaleOpt(TGrFrame& pane, QWidget* parent = nullptr);

    QCheckBox* OneToOne() const { return oneToOne_; }
    QLineEdit* MaxEdit() const { return max_; }
    QLineEdit* MinEdit() const { return min_; }

    void accept() override;

private:
    void LoadFromAxis(const TVGridDescr& axis);
    void Refuse(const std::string& text);

    TGrFrame& pane_;
    QCheckBox* oneToOne_;
    QLineEdit* max_;
    QLineEdit* min_;
};

// The pane's price scale opens the dialog through this.
class TScaleOptionsDialog final : public IScaleOptionsDialog {
public:
    void ShowScaleOptions(TGrFrame& pane) override;
};

} // namespace korvane
