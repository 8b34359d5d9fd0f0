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

// Marks a pane while it is chosen: a dotted rectangle three pixels inside it that blinks.
class TPaneHighlight : public QWidget {
public:
    explicit TPaneHighlight(TGrFrame& pane);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = true;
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
