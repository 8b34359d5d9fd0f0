#pragma once
// The composed terminal the chart dialogs' tests open dialogs in: the options tree's nodes open
// defaults dialogs, a chart window of the standard pairs its objects' own.
#include "Composition.h"
#include "chart/ChartObject.h"
#include "chart/GraphicsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/Seam.h"
#include "market/MarketFixture.h"
#include "settings/HandlersProvider.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "shell/TerminalStartup.h"
#include "support/DialogTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace korvane::test {

// The start-up and the composition step, with the program options its handlers edit.
struct TDialogTerminal {
    TDialogTerminal()
        : Options(ProgramOptions() ? *ProgramOptions() : *CreateProgramOptions(Seam<ThandlersProvider>())) {}

    TTerminalStartup Startup;
    TTerminalComposition Composition;
    TProgramOptions& Options;
};

// Runs the handler of the options tree's node; `drive` gets the dialog it opens.
inline void OpenOptionsNode(TProgramOptions& options, const char* name,
                            const std::function<void(QDialog*)>& drive) {
    TtreePrList* node = options.OptionTree().FindByName(name);
    ASSERT_NE(node, nullptr) << name;
    RunModal(
        [&] {
            (Seam<ThandlersProvider>()->*node->Handler().Method)(node);
            return 0;
        },
        drive);
}

// What the node's dialog showed before its Cancel closed it (a dialog without "Set as default"
// counts as showing it).
struct TShownDefaults {
    std::string Caption;
    bool DefaultButtonShown = true;
};
inline TShownDefaults OpenAndCancel(TProgramOptions& options, const char* name) {
    TShownDefaults shown;
    OpenOptionsNode(options, name, [&](QDialog* d) {
        shown.Caption = d->windowTitle().toStdString();
        auto* button = d->findChild<QWidget*>(QStringLiteral("DefaultlayoutBitBtn"));
        shown.DefaultButtonShown = !button || button->isVisible();
        Click(d, "CancelButton");
    });
    return shown;
}

// The terminal with a chart window over the standard pairs: instrument 1, five-minute bars, side "S".
struct TDialogChart : TDialogTerminal {
    TDialogChart() {
        LoadPairs(StandardPairs());
        window_ = std::make_unique<TGraphBase_Window>();
        window_->InitChart(1, 5, TQuoteSide::Bid, 0);
    }

    TGraphBase_Window& Window() { return *window_; }
    TGrFrame& Pane() { return *window_->Body()->GetPricePane(); }
    // Objects made with it are placed on the price pane's axes.
    TChartObjectContext PaneContext() {
        return {nullptr, nullptr, Pane().TimeAxis(), &Pane().FirstGraphicsSet()->PriceAxis(),
                nullptr, nullptr};
    }

private:
    std::unique_ptr<TGraphBase_Window> window_;
};

} // namespace korvane::test
