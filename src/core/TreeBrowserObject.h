#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

// An object shown as a node of the navigator and options trees: it knows its caption and
// images, adds itself under a parent node and answers its name; the tree frame calls its
// callbacks on the main thread. The tree never owns the objects: whoever adds them keeps them
// alive while they are shown. The tree itself is reached through the small interfaces below,
// implemented by the tree frame's view (core/ui).

class TTreeBrowserObject;

// One node of a browser tree, owned by its tree.
class TTreeNode {
public:
    virtual ~TTreeNode() = default;
    virtual void SetImages(int32_t image, int32_t overlay, int32_t selected, int32_t state) = 0;
    virtual TTreeBrowserObject* Data() const = 0;
};

// The tree a browser object adds itself to; a null parent adds a top-level node.
class ITreeBrowserView {
public:
    virtual ~ITreeBrowserView() = default;
    virtual TTreeNode* AddChildNode(TTreeNode* parent, const std::string& text, TTreeBrowserObject* data) = 0;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = uint32_t;
namespace shift {
constexpr TShiftState Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32, Double = 64;
}

class TTreeBrowserObject {
public:
    using TChangeEvent = std::function<void(ITreeBrowserView&, TTreeNode*)>;
    using TChangingEvent = std::function<void(ITreeBrowserView&, TTreeNode*, bool& allowChange)>;
    using TViewEvent = std::function<void(ITreeBrowserView&)>;
    using TMouseDownEvent = std::function<void(ITreeBrowserView&, TMouseButton, int y, int x, TShiftState)>;

    TTreeBrowserObject() = default;
    virtual ~TTreeBrowserObject() = default;
    TTreeBrowserObject(const TTreeBrowserObject&) = delete; // nodes refer to it by identity
    TTreeBrowserObject& operator=(const TTreeBrowserObject&) = delete;

    virtual void Notify() {}
    // The name used for lookups; the base leaves the text unchanged.
    virtual void GetName(std::string& name) const { (void)name; }
    // Adds a child of parent with the caption as text and this object as data; returns the node.
    virtual TTreeNode* AddToTree(ITreeBrowserView& view, TTreeNode* parent);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }

    int32_t ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t v) { imageIndex_ = v; }
    int32_t OverlayIndex() const { return overlayIndex_; }
    void SetOverlayIndex(int32_t v) { overlayIndex_ = v; }
    int32_t SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int32_t v) { selectedIndex_ = v; }
    int32_t StateIndex() const { return stateIndex_; }
    void SetStateIndex(int32_t v) { stateIndex_ = v; }

    TChangeEvent OnChange;
    TChangingEvent OnChanging;
    TViewEvent OnClick;
    TViewEvent OnDblClick;
    TViewEvent OnLeave;
    TMouseDownEvent OnMouseDown;

    // Callback triggers: each calls its callback only when it is set.
    void DoChange(ITreeBrowserView& view, TTreeNode* node);
    void DoChanging(ITreeBrowserView& view, TTreeNode* node, bool& allowChange);
    void DoClick(ITreeBrowserView& view);
    void DoDblClick(ITreeBrowserView& view);
    void DoLeave(ITreeBrowserView& view);
    void DoMouseDown(ITreeBrowserView& view, TMouseButton button, int y, int x, TShiftState shiftState);

private:
    int32_t imageIndex_ = 0, overlayIndex_ = 0, selectedIndex_ = 0, stateIndex_ = 0;
    std::string caption_ = "no name";
};

// A node that runs an action when clicked (nothing when it has none).
class TActionInTree : public TTreeBrowserObject {
public:
    TActionInTree(std::function<void()> action, const std::string& caption);
    virtual void Execute();

private:
    std::function<void()> action_;
};

// A node that calls a command with its caption when clicked.
class TActionInTreeExt : public TActionInTree {
public:
    TActionInTreeExt(const std::string& caption, std::function<void(const std::string&)> callback);
    void Execute() override;

private:
    std::function<void(const std::string&)> callback_;
};

} // namespace korvane
