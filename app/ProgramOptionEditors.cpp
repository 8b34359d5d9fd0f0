/*
 * Carries out the options tree's editor requests by reaching into the grid, chart, server, print
 * and shell subsystems. Most methods first find their target (a seam, the program options or a
 * scratch frame). They return 0 without showing anything when the target is missing, and otherwise
 * return the dialog's own result. Grid editors first bind property pages to the objects they edit
 * through RegisterPage, then open the table properties. A navigator rebuild is posted to the event
 * loop instead of running inside the current handler.
 */
#include "ProgramOptionEditors.h"

#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "dialogs/ChartTypeParams.h"
#include "dialogs/CrossHairParams.h"
#include "dialogs/CrtParams.h"
#include "dialogs/PrintSetup.h"
#include "gridbase/PropertyPages.h"
#include "gridbase/TableProperties.h"
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/ClosedPositionsFrame.h"
#include "grids/ui/DealingRatesLongFrame.h"
#include "grids/ui/ListWindows.h"
#include "grids/ui/OpenPositionsFrame.h"
#include "grids/ui/OrderListFrame.h"
#include "grids/ui/SpreadSheetFrame.h"
#include "grids/ui/SpreadsheetWindow.h"
#include "grids/ui/SummaryOpenPositionFrame.h"
#include "platform/TextCase.h"
#include "server/ServerList.h"
#include "server/ui/ServerEditor.h"
#include "settings/OrderCondTypeList.h"
#include "settings/ProgramOptions.h"
#include "shell/NavigatorInterface.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QMetaObject>

#include <functional>
#include <memory>

namespace korvane {

namespace {

// The grid kinds whose defaults the options tree edits, by their frame's class name.
std::unique_ptr<TBaseGrFrame> ScratchFrame(const std::string& frameClass) {
    // The table is built once and then searched in order, with names compared through SameText.
    // Each entry's maker returns a new frame, which the caller takes over through the unique_ptr.
    // A class name not in the table gives nullptr.
    static const std::pair<const char*, std::function<TBaseGrFrame*()>> kinds[] = {
        {"TAccountInformationFrame", [] { return new TAccountInformationFrame; }},
        {"TOpenPositionsFrame", [] { return new TOpenPositionsFrame; }},
        {"TClosedPositionsFrame", [] { return new TClosedPositionsFrame; }},
        {"TOrderListFrame", [] { return new TOrderListFrame; }},
        {"TSummaryOpenPositionFrame", [] { return new TSummaryOpenPositionFrame; }},
        {"TDealingRatesLongFrame", [] { return new TDealingRatesLongFrame; }},
    };
    for (const auto& [name, make] : kinds)
        if (SameText(frameClass, name))
            return std::unique_ptr<TBaseGrFrame>(make());
    return nullptr;
}

// Binds the page to the object it will edit before registering it under its own caption. The next
// table-properties dialog then finds the page already pointed at that target.
template <class Page, class Target> void RegisterPage(Page& page, Target* target) {
    page.SetTarget(target);
    RegisterTablePropertyPage(page.Caption(), &page);
}

} // namespace

int TProgramOptionEditors::ShowServerEditor(TTreeBrowserObject* server) {
    // A null node, or a node that is not a server descriptor, makes dynamic_cast yield null, so 0
    // comes back and no editor opens.
    auto* descriptor = dynamic_cast<TserverDescriptor*>(server);
    return descriptor ? korvane::ShowServerEditor(*descriptor, true) : 0;
}

void TProgramOptionEditors::SaveServerList() {
    ServerList().SaveToIni(ServersFile());
}

int TProgramOptionEditors::ShowDealingRatesTable() {
    // Each link of the chain can be missing: the list windows, the spreadsheet window, its frame.
    // Any missing link returns 0. Otherwise the row-colour page is bound to the frame's own colour
    // list, then its properties are shown.
    auto* windows = dynamic_cast<TListWindows*>(Seam<IListWindows>());
    TSpreadsheetWindow* spreadsheet = windows ? windows->Spreadsheet() : nullptr;
    TSpreadSheetFrame* frame = spreadsheet ? spreadsheet->SpreadSheetFrame() : nullptr;
    if (!frame)
        return 0;
    RegisterPage(RowColourPropertyPage(), &frame->ColorList());
    return frame->ShowProperties(0);
}

int TProgramOptionEditors::ShowGridDefaults(const TGridDefaults& grid) {
    // The frame exists only for this dialog, and the unique_ptr frees it when the method returns.
    // Its defaults are loaded first, so the dialog opens on the kind's current defaults.
    const std::unique_ptr<TBaseGrFrame> frame = ScratchFrame(grid.FrameClass);
    if (!frame)
        return 0;
    frame->LoadDefaultProperties();
    // The row-colour page is added only when the grid names a row type list that resolves. The
    // cells page is added only when the frame has a column layout.
    if (TOrderCondTypeList* rows = RowTypeList(grid.RowTypeList))
        RegisterPage(RowColourPropertyPage(), rows);
    if (TGridColPropertyList* columns = frame->ColumnLayout())
        RegisterPage(CellsPropertyPage(), columns);
    return ShowTableProperties(*frame, true, 2);
}

int TProgramOptionEditors::ShowChartTypeDefaults(const std::string& chartClass) {
    using TShow = int (*)(bool, TGrFrameSet*, TcAncestor*, TtreePrList*);
    // Only these three chart classes open a dialog, and any other class returns 0. The program
    // options are checked only after a match, so a match without options also gives 0.
    static const std::pair<const char*, TShow> dialogs[] = {
        {"TGRcandle", ShowCandleChartParams},
        {"TPointFigure", ShowPFParams},
        {"TRenko", ShowRenkoParams},
    };
    TProgramOptions* options = ProgramOptions();
    for (const auto& [name, show] : dialogs)
        if (SameText(chartClass, name))
            return options ? show(true, nullptr, nullptr, &options->OptionTree()) : 0;
    return 0;
}

int TProgramOptionEditors::ShowChartDefaults(TChartsPropertyHolder& holder) {
    return ShowChartParams(true, TCrtParams::LabelsPage, &holder, nullptr);
}

int TProgramOptionEditors::ShowPageSetup() {
    TProgramOptions* options = ProgramOptions();
    return options ? ShowPrintSetup(*options) : 0;
}

int TProgramOptionEditors::ShowCrosshair() {
    return ShowCrossHairParams();
}

void TProgramOptionEditors::RebuildNavigator() {
    // Posted: the request comes from a click on a node of the tree being rebuilt.
    if (auto* navigator = dynamic_cast<TLeftToolWindow*>(Seam<INavigator>()))
        QMetaObject::invokeMethod(
            navigator, [navigator] { navigator->BuildNavigatorTree(); }, Qt::QueuedConnection);
}

void TProgramOptionEditors::RefreshAll() {
    WindowManager().RefreshAll();
}

} // namespace korvane
