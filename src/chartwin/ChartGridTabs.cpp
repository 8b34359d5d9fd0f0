/*
 * Manages a chart window's grid tabs, which are QTabWidget pages beside the chart page, each
 * holding one grid frame made through Seam<IChartGridFrames>(). shown_ keeps the requested names
 * in order, names of no grid included, while tabs_ keeps only the tabs actually built, with their
 * sheet and frame. Add and Remove keep both lists and the tab bar's visibility in step, and
 * ShowDefaults, Select and LoadFromXML all work through them. Each frame sits in its sheet's
 * layout, so deleting the sheet deletes the frame too.
 */
#include "chartwin/ChartGridTabs.h"

#include "chartwin/ChartGridFrames.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "core/ui/QtText.h"
#include "gridbase/BaseGridFrame.h"
#include "settings/ProgramOptions.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

// Links a tab name to the XML element name of its frame. LoadFromXML finds the kind by the element
// name, and SaveToXML follows the order of the table.
struct TTabKind {
    const char* Name;
    const char* Element; // in "AddonFrameList"
};
// In the order a window writes them.
constexpr TTabKind TabKinds[] = {
    {"Accounts", "AccountInformationFrame"},
    {"Spreadsheet", "TSpreadSheetFrame"},
    {"Spreadsheet long", "TDealingRatesLongFrame"},
    {"Open positions", "TOpenPositionsFrame"},
    {"Order list", "TOrderListFrame"},
    {"Summary by accounts", "TSummaryOpenPositionFrame"},
};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// A new window starts with the bar hidden and the chart page current. The connection is stored so
// the destructor can undo it.
TChartGridTabs::TChartGridTabs(QTabWidget& pages, QWidget& chartPage) : pages_(pages), chartPage_(chartPage) {
    ShowTabs(false);
    // A hidden grid keeps its rows; shown again it catches up at once.
    shownChanged_ = QObject::connect(&pages_, &QTabWidget::currentChanged, &pages_, [this](int index) {
        for (const TTab& tab : tabs_)
            if (tab.Sheet == pages_.widget(index))
                tab.Frame->RefreshNow();
    });
}

TChartGridTabs::~TChartGridTabs() {
    // The handler is disconnected first: deleting the current sheet can change the current page,
    // and the handler would then reach frames that are already gone.
    QObject::disconnect(shownChanged_);
    // The frames go before the window that shows them.
    for (const TTab& tab : tabs_)
        delete tab.Sheet;
}

std::string TChartGridTabs::VisibleFramesOption(std::string name) {
    // Example: "Open positions" gives "VisibleFramesOpenpositions".
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return "VisibleFrames" + name;
}

const std::vector<std::string>& TChartGridTabs::Offered() {
    return GridTableNames();
}

TChartGridTabs::TTab* TChartGridTabs::Find(const std::string& name) {
    const auto found = std::find_if(tabs_.begin(), tabs_.end(), [&](const TTab& t) { return t.Name == name; });
    return found == tabs_.end() ? nullptr : &*found;
}

const TChartGridTabs::TTab* TChartGridTabs::Find(const std::string& name) const {
    // The const overload reuses the non-const search, which changes nothing.
    return const_cast<TChartGridTabs*>(this)->Find(name);
}

TBaseGrFrame* TChartGridTabs::Frame(const std::string& name) const {
    const TTab* tab = Find(name);
    return tab ? tab->Frame : nullptr;
}

// Flat buttons with the chart page's own tab hidden is a bar of no tabs at all here.
void TChartGridTabs::ShowTabs(bool on) {
    pages_.tabBar()->setVisible(on);
    if (!on)
        pages_.setCurrentWidget(&chartPage_);
}

void TChartGridTabs::Add(const std::string& name) {
    if (Contains(shown_, name))
        return;
    // The name is recorded before any check, so Shown() and Select treat it as shown even when no
    // tab gets built for it.
    shown_.push_back(name);
    const bool known =
        std::any_of(std::begin(TabKinds), std::end(TabKinds), [&](const TTabKind& k) { return name == k.Name; });
    IChartGridFrames* frames = Seam<IChartGridFrames>();
    if (!known || !frames)
        return;
    // A count of 1 means the chart page is alone, so the first grid tab turns the bar on.
    if (pages_.count() == 1)
        ShowTabs(true);
    auto* sheet = new QWidget;
    sheet->setObjectName(ToQ(name));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    TBaseGrFrame* frame = frames->MakeFrame(name, sheet);
    // When the seam makes no frame, the empty sheet is deleted but the name stays in shown_.
    if (!frame) {
        delete sheet;
        return;
    }
    layout->addWidget(frame);
    pages_.addTab(sheet, ToQ(name));
    tabs_.push_back({name, sheet, frame});
    // The tab follows the frame's caption (an account filter names itself there).
    frame->OnCaption = [this, sheet](TBaseGrFrame& f) {
        if (const int index = pages_.indexOf(sheet); index >= 0 && !f.Caption().empty())
            pages_.setTabText(index, ToQ(f.Caption()));
    };
    frame->RefreshNow();
    frame->AutoFitColumns(false);
    if (!frame->Caption().empty())
        pages_.setTabText(pages_.indexOf(sheet), ToQ(frame->Caption()));
}

void TChartGridTabs::Remove(const std::string& name) {
    const auto listed = std::find(shown_.begin(), shown_.end(), name);
    if (listed == shown_.end())
        return;
    shown_.erase(listed);
    // The current page is remembered so it can be made current again after the removal, unless it
    // is the removed sheet; in that case Qt's own choice stands.
    QWidget* active = pages_.currentWidget();
    const auto tab = std::find_if(tabs_.begin(), tabs_.end(), [&](const TTab& t) { return t.Name == name; });
    // A shown name may have no tab (an unknown kind, or no seam); then only its list entry goes.
    if (tab != tabs_.end()) {
        if (active == tab->Sheet)
            active = nullptr;
        QWidget* sheet = tab->Sheet;
        tabs_.erase(tab);
        pages_.removeTab(pages_.indexOf(sheet));
        delete sheet; // the frame with it
    }
    if (active)
        pages_.setCurrentWidget(active);
    // Once the chart page is alone again, the bar is hidden and the chart page is made current.
    if (pages_.count() <= 1)
        ShowTabs(false);
}

void TChartGridTabs::ShowDefaults() {
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    for (const std::string& name : Offered())
        if (options->GetBoolDef(VisibleFramesOption(name), false))
            Add(name);
}

void TChartGridTabs::Select() {
    IChartGridFrames* frames = Seam<IChartGridFrames>();
    if (!frames)
        return;
    std::vector<std::string> chosen;
    if (frames->SelectFrames(Offered(), shown_, chosen) != 1)
        return;
    // The loop runs over a copy because Remove erases from shown_.
    for (const std::string& name : std::vector<std::string>(shown_))
        if (!Contains(chosen, name))
            Remove(name);
    // New names are appended after the kept tabs, in the order they were chosen.
    for (const std::string& name : chosen)
        if (!Contains(shown_, name))
            Add(name);
}

bool TChartGridTabs::AddonTabActive() const {
    return pages_.currentWidget() != &chartPage_;
}

// Only the frame of the current page gets the key, so the answer is false while the chart page is
// shown.
bool TChartGridTabs::HandleZoomKey(const QKeyEvent& key) {
    for (const TTab& tab : tabs_)
        if (tab.Sheet == pages_.currentWidget())
            return tab.Frame->HandleZoomKey(key);
    return false;
}

void TChartGridTabs::ApplyOptions(bool setAsDefault, const std::string& className) {
    for (const TTab& tab : tabs_)
        tab.Frame->ApplyOptions(setAsDefault, className);
}

void TChartGridTabs::SaveToXML(pugi::xml_node window) {
    pugi::xml_node list = window.append_child("AddonFrameList");
    IChartGridFrames* frames = Seam<IChartGridFrames>();
    // The frames are written in TabKinds order, whatever order the tabs are shown in. Without the
    // seam, only the empty list element is written.
    for (const TTabKind& kind : TabKinds)
        if (const TTab* tab = Find(kind.Name); tab && frames)
            frames->SaveFrame(*tab->Frame, list);
}

void TChartGridTabs::LoadFromXML(const pugi::xml_node& window) {
    IChartGridFrames* frames = Seam<IChartGridFrames>();
    // Tabs are added in the file's order and unknown elements are skipped. For a name already
    // shown, Add does nothing, so the element loads into the existing frame.
    for (const pugi::xml_node element : window.child("AddonFrameList").children()) {
        const auto kind = std::find_if(std::begin(TabKinds), std::end(TabKinds), [&](const TTabKind& k) {
            return std::string_view(element.name()) == k.Element;
        });
        if (kind == std::end(TabKinds))
            continue;
        Add(kind->Name);
        TTab* tab = Find(kind->Name);
        if (!tab || !frames)
            continue;
        try {
            frames->LoadFrame(*tab->Frame, element);
        } catch (const std::exception& e) {
            // The tab keeps the frame's defaults.
            LogFailure(std::string("Loading the chart's grid tab ") + kind->Name, e);
        }
        // After loading, the open-positions frame asks itself for a refresh.
        if (kind->Name == std::string_view("Open positions"))
            tab->Frame->RequestRefresh(tab->Frame, 0xFFFF);
    }
}

} // namespace korvane
