#pragma once
#include "core/TreeBrowserObject.h"

#include <QIcon>
#include <QTreeView>

#include <functional>
#include <vector>

class QStandardItemModel;

namespace korvane {

// A tree view whose nodes carry TTreeBrowserObjects: it adds nodes for them, shows their
// caption and images, and turns mouse presses, clicks, double clicks and selection moves into
// the objects' callbacks (a node's OnChanging may veto leaving it). Main thread only; owned by
// its parent widget. Every handled event ends with AfterEvent when set.
class TBrowserTreeView : public QTreeView, public ITreeBrowserView {
    Q_OBJECT
public:
    explicit TBrowserTreeView(QWidget* parent = nullptr);

    TTreeNode* AddChildNode(TTreeNode* parent, const std::string& text, TTreeBrowserObject* data) override;
    void Clear();
    void SetImageList(std::vector<QIcon> images);
    const std::vector<QIcon>& ImageList() const { return images_; }

    TTreeNode* Selected() const;
    void Select(TTreeNode* node);
    // Every node in index order (parents before their children, siblings in order).
    std::vector<TTreeNode*> Nodes() const;
    QModelIndex IndexOf(TTreeNode* node) const;
    // True when the last mouse press or release was off the nodes.
    bool PressedOffNodes() const { return pressedOffNodes_; }

    std::function<void()> AfterEvent;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TTreeBrowserObject* ObjectAt(const QModelIndex& index) const;
    TTreeNode* NodeAt(const QModelIndex& index) const;
    bool AllowChange(const QModelIndex& from, const QModelIndex& to);
    void CurrentChanged(const QModelIndex& current);
    enum class THit { Nowhere, Button, Item };
    // What lies under the mouse: a node's expand button, the node itself, or neither.
    THit HitAt(QPoint pos, QModelIndex& index) const;
    void Toggle(const QModelIndex& index);
    // A press on a node chooses it, toggles it and reports the press to it (true); a press on an
    // expand button only toggles that node.
    bool PressOn(QMouseEvent* e, TShiftState extra);
    void Finish();

    class TSelectionModel;
    QStandardItemModel* model_;
    std::vector<QIcon> images_;
    bool pressedOffNodes_ = false;
    QPersistentModelIndex pressedNode_; // the node the last press chose
};

} // namespace korvane
