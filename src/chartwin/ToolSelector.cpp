/*
 * Holds the fixed table of drawing tools and the selector that shows them in a submenu. The
 * container owns the tools given to Add. RebuildMenu creates one menu action per tool and connects
 * it to ItemClick. ItemClick finds the clicked tool, selects it through its container and then
 * fires OnToolChosen. SelectTool records the current and previous names, shows the tool's caption
 * and picture on the submenu, and leaves only the chosen tool's linked toolbar item checked.
 */
#include "chartwin/ToolSelector.h"

#include "core/Dictionary.h"
#include "core/ui/ImageListContainer.h"
#include "platform/TextCase.h"

#include <QAction>
#include <QMenu>

namespace korvane {

namespace {

QIcon ToolIcon(int image) {
    return ImageListIcon(QStringLiteral("ToolsImageList"), image);
}

} // namespace

const std::vector<TToolEntry>& DrawingToolTable() {
    // A function-local static, built on the first call and shared by every later call.
    static const std::vector<TToolEntry> table{
        {10113, "Selection", "Selection"},
        {10205, "Zoom", "HRtool"},
        {10155, "Copy prices", "HCP"},
        {20029, "Trend Line", "Trandline"},
        {20057, "Equidistant Channel", "EquidistantChannel"},
        {10115, "Comments", "Comments"},
        {10136, "Symbol", "Symbol"},
        {10199, "Fibonacci Horizontal", "FibHorizontal"},
        {10200, "Fibonacci Vertical", "FibVertical"},
        {10201, "Fibonacci Angled", "FibAngled"},
        {10208, "Fibonacci arc", "FibArc"},
        {10209, "Fibonacci fan", "FibFan"},
        {10122, "Horizontal Line", "HorizontalLine"},
        {10123, "VerticalLine", "VerticalLine"},
        {10124, "Regr. Line", "RegrLine"},
        {10217, "Standard Deviation Channel", "StdDevChannels"},
        {10218, "Standard Error Channel", "StdErrChannels"},
        {10233, "Raff Regression Channel", "RaffRegrChannels"},
        {2026098, "Andrews Pitchfork", "AndrewsPitchFork"},
        {10234, "Gann Line", "GannLine"},
        {10235, "Gann Fan", "GannFan"},
        {20062, "Gann Grid", "GannGrid"},
    };
    return table;
}

Ttools::Ttools(int term, QAction* linked, TtoolsContainer_TTB* container, TGrFrameSet* body,
               const std::string& caption, const std::string& name, int image)
    : Linked(linked), ImageIndex(image), Name(name), Caption(TranslateById(term, caption)), Body(body),
      Container(container), Term(term) {}

TtoolsContainer_TTB::TtoolsContainer_TTB(QMenu* submenu) : submenu_(submenu) {}

TtoolsContainer_TTB::~TtoolsContainer_TTB() = default;

void TtoolsContainer_TTB::Add(std::unique_ptr<Ttools> tool) {
    tools_.push_back(std::move(tool));
}

void TtoolsContainer_TTB::RebuildMenu() {
    if (!submenu_)
        return;
    // Clearing drops the old actions; each tool's Item is then replaced by its new action in the
    // loop.
    submenu_->clear();
    for (auto& tool : tools_) {
        QAction* item =
            submenu_->addAction(ToolIcon(tool->ImageIndex), QString::fromStdString(tool->Caption));
        // The lambda captures the action so that ItemClick can match it against each tool's Item.
        connect(item, &QAction::triggered, this, [this, item] { ItemClick(item); });
        tool->Item = item;
    }
}

Ttools* TtoolsContainer_TTB::FindTool(const std::string& name) const {
    // The first tool whose name matches by SameText wins.
    for (const auto& tool : tools_)
        if (SameText(tool->Name, name))
            return tool.get();
    return nullptr;
}

void TtoolsContainer_TTB::SelectTool(const std::string& chosen) {
    // The copy matters because previous_ is overwritten on the next line. Reading chosen
    // afterwards would give the new value if it referred to previous_.
    const std::string name = chosen; // may be previous_ itself
    previous_ = current_;
    current_ = name;
    Ttools* tool = FindTool(name);
    // An unknown name still becomes current, but the picture, hint and check marks stay as they
    // were.
    if (!tool)
        return;
    hint_ = tool->Caption;
    image_ = tool->ImageIndex;
    if (submenu_) {
        submenu_->setToolTip(QString::fromStdString(hint_));
        submenu_->setIcon(ToolIcon(image_));
        submenu_->setTitle(QString::fromStdString(hint_));
    }
    // Every linked item is unchecked before the chosen one is checked, so at most one ends up
    // checked.
    for (const auto& entry : tools_)
        if (entry->Linked)
            entry->Linked->setChecked(false);
    if (tool->Linked)
        tool->Linked->setChecked(true);
}

void TtoolsContainer_TTB::ItemClick(QAction* sender) {
    for (auto& tool : tools_) {
        if (tool->Item != sender)
            continue;
        // Selection goes through the tool's own Container, which can be a different object from
        // this one.
        tool->Container->SelectTool(tool->Name);
        if (OnToolChosen)
            OnToolChosen(*this);
        return;
    }
}

} // namespace korvane
