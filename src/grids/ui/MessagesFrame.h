#pragma once
#include "gridbase/BaseGridFrame.h"
#include "grids/ui/MessagesModel.h"

#include <vector>

namespace korvane {

// The Activity Log's grid: date and time, type and message of every line of the log, with a
// picture of the line's kind; several rows can be selected; the last line added is bold.
// Its columns cannot be moved. Main thread only.
class TMessageWindowFrame : public TBaseGrFrame {
    Q_OBJECT
public:
    explicit TMessageWindowFrame(const TmsgItemsList& lines, QWidget* parent = nullptr);

    void LocalizeCaptions();
    void ScrollToLast();
    // Shows the lines the list gained, keeping the header's sort.
    void TakeNewLines();
    void ClearRows();
    TMessagesModel* Messages() const { return messages_; }
    // Lines in display order: all of them, or the selected ones.
    std::vector<const TmsgItem*> DisplayedLines() const;
    std::vector<const TmsgItem*> SelectedLines() const;

protected:
    std::string FrameClassName() const override { return "TMessageWindowFrame"; }
    void FontsApplied() override;

private:
    const TmsgItemsList& lines_;
    TMessagesModel* messages_;
};

} // namespace korvane
