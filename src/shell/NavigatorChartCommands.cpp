#include "shell/NavigatorChartCommands.h"

#include "core/MessageBox.h"
#include "core/Seam.h"
#include "core/ui/ImageListContainer.h"
#include "market/CandleIntervals.h"
#include "settings/OptionEditors.h"
#include "shell/BaseWindow.h"
#include "shell/ChartActionState.h"
#include "shell/ChartCommands.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>

namespace korvane {

namespace {

struct TCommandButton {
    const char* Button;
    TChartToolbarCommand Command;
    int Image;
};

constexpr TCommandButton CommandButtons[] = {
    {"ZoomPlusX_ActionTBItem", TChartToolbarCommand::ZoomInTime, toolimage::ZoomInTime},
    {"ZoomMinusXActionTBItem", TChartToolbarCommand::ZoomOutTime, toolimage::ZoomOutTime},
    {"ZoomPlusY_ActionTBItem", TChartToolbarCommand::ZoomInPrice, toolimage::ZoomInPrice},
    {"ZoomMinusY_ActionTBItem", TChartToolbarCommand::ZoomOutPrice, toolimage::ZoomOutPrice},
    {"UndoZoomTBItem", TChartToolbarCommand::UndoZoom, toolimage::UndoZoom},
    {"AutoScroll_ActionTBItem", TChartToolbarCommand::AutoScroll, toolimage::AutoScroll},
    {"FitToY_ActionTBItem", TChartToolbarCommand::FitToY, toolimage::FitToY},
    {"Grid_ActionTBItem", TChartToolbarCommand::Grid, toolimage::Grid},
    {"CrossHair_TBItem", TChartToolbarCommand::CrossHair, toolimage::CrossHair},
};

constexpr const char* DeleteButton = "Delete_ActionTBItem";

IChartCommands* ActiveChart() {
    return dynamic_cast<IChartCommands*>(WindowManager().ActiveWindow());
}

} // namespace

TNavigatorChartCommands::TNavigatorChartCommands(TLeftToolWindow& navigator)
    : QObject(&navigator), navigator_(navigator) {
    for (const TCommandButton& button : CommandButtons) {
        QAction* action = navigator_.ActionByName(button.Button);
        if (!action)
            continue;
        const TChartToolbarCommand command = button.Command;
        if (command == TChartToolbarCommand::CrossHair)
            action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, action, command] {
            // A cursor a chart tool left behind would hide the cross-hair lines.
            if (command == TChartToolbarCommand::CrossHair && action->isChecked())
                while (QApplication::overrideCursor())
                    QApplication::restoreOverrideCursor();
            if (IChartCommands* chart = ActiveChart())
                chart->RunChartCommand(command);
            // Undoing a zoom changes no button.
            if (command != TChartToolbarCommand::UndoZoom)
                navigator_.UpdateActions();
        });
    }
    for (const TChartToolButton& button : ChartToolButtons()) {
        QAction* action = navigator_.ActionByName(button.Button);
        if (!action)
            continue;
        const std::string tool = button.Tool;
        connect(action, &QAction::triggered, this, [this, tool] {
            if (IChartCommands* chart = ActiveChart())
                chart->StartMouseTool(tool);
            // The comment and symbol tools ask first; their buttons follow with the chart's next change.
            if (tool != "Comments" && tool != "Symbol")
                navigator_.UpdateActions();
        });
    }
    // The file menu prints the active chart; its page setup is the program's.
    for (const auto& [name, command] : {std::pair{"PreviewTBItem", TChartToolbarCommand::PrintPreview},
                                        std::pair{"PrintTBItem", TChartToolbarCommand::Print}})
        if (QAction* action = navigator_.ActionByName(name))
            connect(action, &QAction::triggered, this, [command = command] {
                if (IChartCommands* chart = ActiveChart())
                    chart->RunChartCommand(command);
            });
    if (QAction* action = navigator_.ActionByName("PrintSetupTBItem"))
        connect(action, &QAction::triggered, this, [] {
            if (IOptionEditors* editors = Seam<IOptionEditors>())
                editors->ShowPageSetup();
        });
    // Deleting and the pane moves work on whatever the active window has.
    for (const auto& [name, windowAction] :
         {std::pair{DeleteButton, "DelElementAction"}, std::pair{"FrameUpAction", "UpFrame_Action"},
          std::pair{"FrameDownAction", "DownFrame_Action"}, std::pair{"FrameDelAction", "DelFrame_Action"}})
        if (QAction* action = navigator_.ActionByName(name))
            connect(action, &QAction::triggered, this, [this, forwarded = windowAction] {
                if (auto* window = dynamic_cast<TBase_Window*>(WindowManager().ActiveWindow()))
                    if (QAction* own = window->Action(forwarded))
                        own->trigger();
                navigator_.UpdateActions();
            });
    // A click checks only the button of the chart's interval or type: the update checks again by
    // the chart, which may be a new window by then.
    for (const TChartCodeButton& button : IntervalButtons())
        if (QAction* action = navigator_.ActionByName(button.Button))
            connect(action, &QAction::triggered, this, [this, code = button.Code] {
                if (code == 3 && !IntervalFlag(IntervalRow(3))) {
                    ShowMessageBox(
                        "We apologize. This chart interval is not yet supported by the charting service.",
                        "Information", TMsgDlgType::mtInformation);
                } else if (IChartCommands* chart = ActiveChart()) {
                    chart->SwitchInterval(code);
                }
                FollowChart();
            });
    for (const TChartCodeButton& button : ChartTypeButtons())
        if (QAction* action = navigator_.ActionByName(button.Button))
            connect(action, &QAction::triggered, this, [this, type = button.Code] {
                if (IChartCommands* chart = ActiveChart())
                    chart->SwitchChartType(type);
                FollowChart();
            });
}

void TNavigatorChartCommands::FollowChart() {
    if (ActiveChart()) {
        navigator_.UpdateActions();
        return;
    }
    // Without a chart the buttons are not shown; a click leaves none checked.
    for (const auto* buttons : {&IntervalButtons(), &ChartTypeButtons()})
        for (const TChartCodeButton& button : *buttons)
            if (QAction* action = navigator_.ActionByName(button.Button))
                action->setChecked(false);
}

int ChartButtonImage(const std::string& button) {
    for (const TCommandButton& command : CommandButtons)
        if (button == command.Button)
            return command.Image;
    for (const TChartToolButton& tool : ChartToolButtons())
        if (button == tool.Button)
            return ToolNameToType(tool.Tool);
    return button == DeleteButton ? toolimage::Delete : -1;
}

} // namespace korvane
