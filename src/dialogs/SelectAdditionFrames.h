#pragma once
#include "core/ui/LayoutDialog.h"

#include <string>
#include <vector>

class QListWidget;

namespace korvane {

class TborderLayout;
class TlayoutBitBtn;

// A supplementary grid frame's caption by its name ("Spreadsheet long" shows as "Spreadsheet").
QString FrameCaption(const std::string& name);

// "Select frames": which supplementary grid frames a chart window shows as tabs beside the chart,
// one checkable item per offered name. Stays on top, centred on its owner. Main thread.
class TSelectAdditionFrames : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TSelectAdditionFrames(QWidget* owner = nullptr);

    // Items for the offered names, checked where shown; after the modal loop, whatever its
    // result, the checked names in list order go into `chosen`. Answers the modal result.
    int Execute(const std::vector<std::string>& offered, const std::vector<std::string>& shown,
                std::vector<std::string>& chosen);

    QListWidget* FramesCheckListBox = nullptr;
    TlayoutBitBtn* OKButton = nullptr;
    TlayoutBitBtn* CancelButton = nullptr;

private:
    void Localize();

    TborderLayout* top_ = nullptr;
};

// The dialog over the active window; `chosen` is filled whatever the result (1 after OK).
int ShowSelectAdditionFrames(const std::vector<std::string>& offered, const std::vector<std::string>& shown,
                             std::vector<std::string>& chosen);

} // namespace korvane
