#include "core/ui/BrowserTreeView.h"

#include "core/ui/QtText.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPixmap>
#include <QStandardItemModel>

#include <utility>

namespace korvane {

namespace {

// A node of the view: an item of the Qt model that is also the TTreeNode handed to objects.
class TBrowserTreeItem : public QStandardItem, public TTreeNode {
public:
    TBrowserTreeItem(const std::string& text, TTreeBrowserObject* data, const TBrowserTreeView& view)
        : QStandardItem(ToQ(text)), data_(data), view_(view) {
        setEditable(false);
    }

    void SetImages(int32_t image, int32_t overlay, int32_t selected, int32_t state) override {
        image_ = image;
        overlay_ = overlay;
        selected_ = selected;
        state_ = state;
        emitDataChanged();
    }
    TTreeBrowserObject* Data() const override { return data_; }

    QVariant data(int role) const override {
        if (role != Qt::DecorationRole)
            return QStandardItem::data(role);
        const auto& images = view_.ImageList();
        auto valid = [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < images.size(); };
        if (images.empty())
            return {};
        if (!valid(image_)) { // keep captions aligned with siblings that have an image
            const QSize size = images.front().availableSizes().value(0, QSize(16, 16));
            QPixmap blank(size);
            blank.fill(Qt::transparent);
            return QIcon(blank);
        }
        QIcon icon = images[static_cast<size_t>(image_)];
        if (valid(selected_) && selected_ != image_) {
            icon = QIcon();
            for (const QSize& size : images[static_cast<size_t>(image_)].availableSizes())
                icon.addPixmap(images[static_cast<size_t>(image_)].pixmap(size), QIcon::Normal);
            for (const QSize& size : images[static_cast<size_t>(selected_)].availableSizes())
                icon.addPixmap(images[static_cast<size_t>(selected_)].pixmap(size), QIcon::Selected);
        }
        return icon;
    }

private:
    TTreeBrowserObject* data_;
    const TBrowserTreeView& view_;
    int32_t image_ = -1, overlay_ = -1, selected_ = -1, state_ = -1;
};

TShiftState ShiftOf(const QMouseEvent* e) {
    TShiftState s = 0;
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::ShiftModifier)
        s |= shift::Shift;
    if (mods & Qt::AltModifier)
        s |= shift::Alt;
    if (mods & Qt::ControlModifier)
        s |= shift::Ctrl;
    const Qt::MouseButtons buttons = e->buttons();
    if (buttons & Qt::LeftButton)
        s |= shift::Left;
    if (buttons & Qt::RightButton)
        s |= shift::Right;
    if (buttons & Qt::MiddleButton)
        s |= shift::Middle;
    return s;
}

TMouseButton ButtonOf(const QMouseEvent* e) {
    switch (e->button()) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

} // namespace

// Asks the node being left before the current node moves; a veto keeps current and selection.
class TBrowserTreeView::TSelectionModel : public QItemSelectionModel {
public:
    TSelectionModel(QAbstractItemModel* model, TBrowserTreeView& view)
        : QItemSelectionModel(model), view_(view) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        if (index != currentIndex() && !view_.AllowChange(currentIndex(), index))
            return;
        // Current first, so that the selection filter below sees the new node as current.
        QItemSelectionModel::setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (command != QItemSelectionModel::NoUpdate)
            select(index, command);
    }
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        // Single selection follows the current node: a selection of another node was vetoed.
        if (!selection.isEmpty() && !selection.contains(currentIndex()))
            return;
        QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;

private:
    TBrowserTreeView& view_;
};

TBrowserTreeView::TBrowserTreeView(QWidget* parent)
    : QTreeView(parent), model_(new QStandardItemModel(this)) {
    setModel(model_);
    setSelectionModel(new TSelectionModel(model_, *this));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Expansion follows the presses handled below, not Qt's own arrow and double-click handling.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CurrentChanged(current); });
}

TTreeNode* TBrowserTreeView::AddChildNode(TTreeNode* parent, const std::string& text,
                                          TTreeBrowserObject* data) {
    auto* item = new TBrowserTreeItem(text, data, *this);
    if (auto* parentItem = dynamic_cast<TBrowserTreeItem*>(parent))
        parentItem->appendRow(item);
    else
        model_->appendRow(item);
    return item;
}

void TBrowserTreeView::Clear() {
    model_->clear();
}

void TBrowserTreeView::SetImageList(std::vector<QIcon> images) {
    images_ = std::move(images);
    viewport()->update();
}

TTreeNode* TBrowserTreeView::NodeAt(const QModelIndex& index) const {
    return index.isValid() ? dynamic_cast<TBrowserTreeItem*>(model_->itemFromIndex(index)) : nullptr;
}

TTreeBrowserObject* TBrowserTreeView::ObjectAt(const QModelIndex& index) const {
    TTreeNode* node = NodeAt(index);
    return node ? node->Data() : nullptr;
}

TTreeNode* TBrowserTreeView::Selected() const {
    return NodeAt(currentIndex());
}

QModelIndex TBrowserTreeView::IndexOf(TTreeNode* node) const {
    auto* item = dynamic_cast<TBrowserTreeItem*>(node);
    return item ? item->index() : QModelIndex();
}

void TBrowserTreeView::Select(TTreeNode* node) {
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

std::vector<TTreeNode*> TBrowserTreeView::Nodes() const {
    std::vector<TTreeNode*> nodes;
    std::function<void(QStandardItem*)> walk = [&](QStandardItem* parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            QStandardItem* child = parent->child(row);
            if (auto* node = dynamic_cast<TBrowserTreeItem*>(child))
                nodes.push_back(node);
            walk(child);
        }
    };
    walk(model_->invisibleRootItem());
    return nodes;
}

bool TBrowserTreeView::AllowChange(const QModelIndex& from, const QModelIndex& to) {
    bool allow = true;
    if (TTreeBrowserObject* leaving = ObjectAt(from)) {
        leaving->DoLeave(*this);
        leaving->DoChanging(*this, NodeAt(to), allow);
    }
    Finish();
    return allow;
}

void TBrowserTreeView::CurrentChanged(const QModelIndex& current) {
    if (TTreeBrowserObject* obj = ObjectAt(current))
        obj->DoChange(*this, NodeAt(current));
    Finish();
}

TBrowserTreeView::THit TBrowserTreeView::HitAt(QPoint pos, QModelIndex& index) const {
    index = indexAt(pos);
    if (!index.isValid())
        return THit::Nowhere;
    // The node's expand button sits in the last indentation step before its picture and caption.
    const QRect item = visualRect(index);
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const int before = leftToRight ? item.left() - pos.x() : pos.x() - item.right();
    if (before <= 0)
        return THit::Item;
    return before <= indentation() && model_->hasChildren(index) ? THit::Button : THit::Nowhere;
}

void TBrowserTreeView::Toggle(const QModelIndex& index) {
    if (isExpanded(index))
        collapse(index);
    else if (model_->hasChildren(index))
        expand(index);
}

bool TBrowserTreeView::PressOn(QMouseEvent* e, TShiftState extra) {
    const QPoint pos = e->position().toPoint();
    QModelIndex hit;
    const THit where = HitAt(pos, hit);
    pressedNode_ = QPersistentModelIndex();
    pressedOffNodes_ = where != THit::Item;
    if (where == THit::Button) {
        // An expand button only opens or closes its node: the node is not chosen.
        Toggle(hit);
        return false;
    }
    // The press chose the node unless the node being left kept the selection.
    if (where == THit::Nowhere || currentIndex() != hit)
        return false;
    pressedNode_ = hit;
    Toggle(hit);
    if (TTreeBrowserObject* obj = ObjectAt(hit))
        obj->DoMouseDown(*this, ButtonOf(e), pos.y(), pos.x(), ShiftOf(e) | extra);
    return true;
}

void TBrowserTreeView::mousePressEvent(QMouseEvent* e) {
    QModelIndex hit;
    if (HitAt(e->position().toPoint(), hit) != THit::Button)
        QTreeView::mousePressEvent(e); // moves the selection first
    PressOn(e, 0);
    Finish();
}

void TBrowserTreeView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    QModelIndex hit;
    const QModelIndex pressed = std::exchange(pressedNode_, QPersistentModelIndex());
    pressedOffNodes_ = HitAt(e->position().toPoint(), hit) != THit::Item;
    Finish();
    if (e->button() != Qt::LeftButton)
        return;
    // The click belongs to the node the press chose, released on that node; the press already
    // toggled its expansion, so it is not toggled twice.
    if (TTreeBrowserObject* obj = ObjectAt(pressed); obj && hit == pressed && !pressedOffNodes_)
        obj->DoClick(*this);
    Finish();
}

void TBrowserTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
    const bool onNode = PressOn(e, shift::Double);
    Finish();
    if (TTreeBrowserObject* obj = onNode ? ObjectAt(pressedNode_) : nullptr)
        obj->DoDblClick(*this);
    Finish();
}

void TBrowserTreeView::Finish() {
    if (AfterEvent)
        AfterEvent();
}

} // namespace korvane
