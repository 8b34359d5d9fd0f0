#pragma once
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QAction;

namespace korvane {

class TGrFrameSet;
class TtoolsContainer_TTB;

// One drawing tool of the selector's list.
struct TToolEntry {
    int Term = 0;
    const char* Caption = "";
    const char* Name = "";
};
// The 22 tools in menu order.
const std::vector<TToolEntry>& DrawingToolTable();

// One tool in the selector: its menu item, the toolbar item linked to it (only the zoom tool
// has one), its picture and captions.
class Ttools {
public:
    Ttools(int term, QAction* linked, TtoolsContainer_TTB* container, TGrFrameSet* body,
           const std::string& caption, const std::string& name, int image);

    QAction* Item = nullptr;   // made by RebuildMenu
    QAction* Linked = nullptr; // a checkable toolbar item
    int ImageIndex = -1;
    std::string Name;
    std::string Caption;
    TGrFrameSet* Body;
    TtoolsContainer_TTB* Container;
    int Term;
};

// The drawing-tool selector of a chart body: fills the submenu with the tools, shows the current
// one as the submenu's picture and hint, keeps the zoom toolbar item checked exactly while the
// zoom tool is current, and fires OnToolChosen when the user picks one. Main thread.
class TtoolsContainer_TTB : public QObject {
public:
    explicit TtoolsContainer_TTB(QMenu* submenu);
    ~TtoolsContainer_TTB() override;

    void Add(std::unique_ptr<Ttools> tool);
    void RebuildMenu();
    Ttools* FindTool(const std::string& name) const;
    void SelectTool(const std::string& name);
    void ItemClick(QAction* sender);
    const std::string& Current() const { return current_; }
    // The tool that was current before the last selection.
    const std::string& Previous() const { return previous_; }
    int Count() const { return static_cast<int>(tools_.size()); }
    Ttools& Tool(int index) const { return *tools_.at(static_cast<size_t>(index)); }
    QMenu* Submenu() const { return submenu_; }
    // The picture and hint the selector shows now.
    const std::string& Hint() const { return hint_; }
    int Image() const { return image_; }

    std::function<void(TtoolsContainer_TTB&)> OnToolChosen;

private:
    QMenu* submenu_;
    std::vector<std::unique_ptr<Ttools>> tools_;
    std::string current_, previous_;
    std::string hint_;
    int image_ = -1;
};

} // namespace korvane
