#pragma once
#include "core/ActivityLogSink.h"
#include "grids/ActivityLogQueue.h"
#include "grids/MessageItems.h"
#include "shell/BaseWindow.h"

#include <QWidget>
#include <pugixml.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;

namespace korvane {

class TMessageWindowFrame;

// The Activity Log window: one managed window for the whole program, created on the main thread at start-up.
// Any thread adds a line with AddMessage (the program's Activity Log sink reaches it there);
// the lines are taken over on the main thread, shown in the grid, and can be saved to a text
// file, copied to the clipboard and cleared. Everything but AddMessage is main thread only.
class TMessagesWindow : public TBase_Window, public IActivityLogSink, private IPlacementExtension {
    Q_OBJECT
public:
    // Publishes the window's queue as the program's Activity Log sink.
    explicit TMessagesWindow(QWidget* parent = nullptr);
    ~TMessagesWindow() override;

    // Any thread; never raises.
    void AddMessage(MessageKind kind, uint8_t actionIndex, const std::vector<std::string>& texts,
                    TDateTime time) override;
    // Takes the queued lines over into the log and the grid (the queue's main-thread post):
    // thousands at once (a big batch of trades) a slice a turn, the rest in later turns.
    void TakeNewItems();
    static constexpr size_t LinesPerTurn = 2000;
    // Forgets every line ("Clear Log", and the login before it logs in).
    void ClearLog();
    // Writes every row in display order; false when the file cannot be written.
    bool SaveLogToFile(const std::string& path) const;
    // Asks for a file and saves to it; failures are silent.
    void SaveLog();
    // The selected rows in display order, each line ended by CR LF, onto the clipboard.
    void CopySelected() const;
    void SelectAll();
    void Localize() override;

    // The window's part of its desktop node: column widths and the header's sort.
    void SavePlacement(pugi::xml_node node) const;
    void LoadPlacement(pugi::xml_node node);
    IPlacementExtension* GetPlacementExtension1() override { return this; }

    TMessageWindowFrame* Frame() const { return frame_; }
    const TmsgItemsList& Lines() const { return lines_; }
    QMenu* PopupMenu() const { return popup_; }

    // How a new line brings the hidden window to the front: by default it is registered with the
    // window manager again, shown, raised and activated.
    std::function<void(QWidget&)> ShowInFront;

private:
    void SaveToNode(pugi::xml_node node) override { SavePlacement(node); }
    void LoadFromNode(const pugi::xml_node& node) override { LoadPlacement(node); }

    std::shared_ptr<TActivityLogQueue> queue_;
    std::deque<TMessageWindowDataModel> backlog_; // taken from the queue, not shown yet
    bool backlogQueued_ = false;                  // a later turn shows more of it
    TmsgItemsList lines_;
    TMessageWindowFrame* frame_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* miClearLog_ = nullptr;
    QAction* miSaveLog_ = nullptr;
    QAction* miSelectAll_ = nullptr;
    QAction* miCopy_ = nullptr;
};

} // namespace korvane
