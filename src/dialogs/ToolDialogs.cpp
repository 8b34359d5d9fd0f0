#include "dialogs/ToolDialogs.h"

#include "chart/AndrewsPitchFork.h"
#include "chart/EquidistantChannel.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chart/OrtLine.h"
#include "chart/PolyLine.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/AndrewsPitchForkParams.h"
#include "dialogs/EqdChannelParams.h"
#include "dialogs/GannFanParams.h"
#include "dialogs/OrtLineParams.h"
#include "dialogs/TrendLineParams.h"

#include <typeinfo>

namespace korvane {

namespace {

bool IsFanOrGrid(const TBg& tool) {
    return typeid(tool) == typeid(TGannFan) || typeid(tool) == typeid(TGannGrid);
}

} // namespace

bool HasToolDialog(const TBg& tool) {
    // Exactly these classes: the tools derived from them have dialogs of their own.
    return typeid(tool) == typeid(TPolyLine) || typeid(tool) == typeid(TOrtLine) ||
           tool.Is(TChartObjectKind::GannLine) || typeid(tool) == typeid(TEquidistantChannel) ||
           typeid(tool) == typeid(TAndrewsPitchFork);
}

int ShowToolDialog(bool defaultsMode, TGrFrameSet* body, TBg& tool, TtreePrList* options) {
    if (typeid(tool) == typeid(TPolyLine))
        return ShowTrendLineParams(defaultsMode, body, static_cast<TPolyLine*>(&tool), options);
    if (typeid(tool) == typeid(TOrtLine))
        return ShowOrtLineParams(defaultsMode, body, static_cast<TOrtLine&>(tool), options);
    if (IsFanOrGrid(tool))
        return ShowGannFanParams(defaultsMode, body, static_cast<TGannLine*>(&tool), options);
    if (tool.Is(TChartObjectKind::GannLine))
        return ShowGannLineParams(defaultsMode, body, static_cast<TGannLine*>(&tool), options);
    if (typeid(tool) == typeid(TEquidistantChannel))
        return ShowEqdChannelParams(defaultsMode, body, static_cast<TEquidistantChannel*>(&tool), options);
    if (typeid(tool) == typeid(TAndrewsPitchFork))
        return ShowAndrewsPitchForkParams(defaultsMode, body, static_cast<TAndrewsPitchFork*>(&tool),
                                          options);
    return mrNone;
}

std::unique_ptr<TBg> NewToolForDefaults(const std::string& className, const std::string& detail) {
    // No chart, no axes, no layer: the scratch tool only shows the class's look.
    if (className == "TPolyLine")
        return NewChartObject<TPolyLine>(TChartObjectContext{}, 0.0, 0.0);
    if (className == "TOrtLine") {
        auto line = NewChartObject<TOrtLine>(TChartObjectContext{}, 0.0, 0.0);
        if (detail == "vertical")
            line->Orientation = TOrtLine::TOrientation::Vertical;
        return line;
    }
    if (className == "TGannLine")
        return NewChartObject<TGannLine>(TChartObjectContext{}, 0.0, 0.0);
    if (className == "TGannFan")
        return NewChartObject<TGannFan>(TChartObjectContext{}, 0.0, 0.0);
    if (className == "TGannGrid")
        return NewChartObject<TGannGrid>(TChartObjectContext{}, 0.0, 0.0);
    if (className == "TEquidistantChannel") {
        // Its dialog shows the alert mode the tool took.
        auto channel = NewChartObject<TEquidistantChannel>(TChartObjectContext{}, 0.0, 0.0);
        channel->TakeDefaultAlertMode();
        return channel;
    }
    if (className == "TAndrewsPitchFork")
        return NewChartObject<TAndrewsPitchFork>(TChartObjectContext{}, 0.0, 0.0);
    return nullptr;
}

} // namespace korvane
