#pragma once
#include <QDialog>
#include <QPointer>

#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace korvane {

class TGrFrame;
class TGrFrameSet;
class TSignal;

// Marks a pane while it is chosen: a dotted rectangle three pixels inside its chart area that
// blinks, drawn over the chart's own picture.
class TPaneHighlight : public QObject {
public:
    explicit TPaneHighlight(TGrFrame& pane);
    ~TPaneHighlight() override;
    TGrFrame& Pane() const { return pane_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGrFrame& pane_;
    QPointer<QWidget> area_;
    bool on_ = true;
    bool painting_ = false;
};

// "Select frame": a new pane, or one of the chart's panes the definition may join (the chosen
// one highlighted on the chart). Main thread.
class TSelectFrameForSignal : public QDialog {
public:
    TSelectFrameForSignal();
    ~TSelectFrameForSignal() override;

    // The modal result (1 OK, 2 otherwise) and the chosen pane, null for a new one.
    static int Execute(TGrFrameSet& body, const TSignal& definition, TGrFrame*& chosen);

    void SelectPane(TGrFrameSet& body, const TSignal& definition);
    TGrFrame* HighlightedPane() const;

    QRadioButton* NewFrameRadioButton;
    QRadioButton* ExistentFrameRadioButton;
    QListWidget* FramesListBox;
    QPushButton* OKButton;

private:
    void ChoiceChanged();
    void HighlightSelected();
    void StopHighlight();

    std::vector<TGrFrame*> panes_;
    QPointer<TPaneHighlight> highlight_;
};

} // namespace korvane
