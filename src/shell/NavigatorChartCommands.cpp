#include "shell/NavigatorChartCommands.h"

#include "core/Seam.h"
#include "core/ui/ImageListContainer.h"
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
    // Deleting works on whatever the active window has selected.
    if (QAction* action = navigator_.ActionByName(DeleteButton))
        connect(action, &QAction::triggered, this, [this] {
            if (auto* window = dynamic_cast<TBase_Window*>(WindowManager().ActiveWindow()))
                if (QAction* del = window->Action("DelElementAction"))
                    del->trigger();
            navigator_.UpdateActions();
        });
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
