#pragma once
#include "core/ui/LayoutDialog.h"

#include <QListWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvane {

// A list of a customisation dialog: entries dragged from it or dropped on it are handed to
// the dialog (Qt moves nothing by itself). `AcceptsOnlyOverEntry` lists take drops only on an
// existing entry. Main thread.
class TItemListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TItemListBox(QWidget* parent = nullptr);
    bool AcceptsOnlyOverEntry = false;
    // (source list, dragged row, row dropped on or -1)
    std::function<void(TItemListBox* source, int from, int to)> OnDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Accepts(const QDropEvent* event) const;
};

// What the toolbar and tray menu customisation dialogs share: available entries at the left,
// current entries at the right, add and remove between them, move up and down, drags between
// and within the lists, and a close button that ends with OK (the close box cancels). The
// dialogs fill the lists and do the editing; entries carry their name in Qt::UserRole.
class TItemListsForm : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TItemListsForm(QWidget* owner = nullptr);

    TItemListBox* AvailableListBox = nullptr;
    TItemListBox* CurrentListBox = nullptr;
    QLabel* AvailLabel = nullptr;
    QLabel* CurrentLabel = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* MoveUpButton = nullptr;
    QPushButton* MoveDownButton = nullptr;
    QPushButton* CloseButton = nullptr;

    // The names of the entries of a list, in order.
    static std::vector<std::string> Names(const QListWidget& list);

protected:
    // Puts the buttons of the right column at its top and at its bottom.
    void PlaceButtons(const std::vector<QWidget*>& north, const std::vector<QWidget*>& south);
    // Entry height: the larger of the text height of "Wg" and the image height, + 4 each.
    void SetEntryHeight(int imageHeight);
    QListWidgetItem* NewEntry(const QString& text, const QString& name, const QIcon& icon) const;
    // The list's selection at the index, limited to the list; none when it is empty.
    static void SelectLimited(QListWidget& list, int index);

    virtual void AddEntry() = 0;
    virtual void RemoveEntry() = 0;
    // Takes the current entry out at `from` and puts it in at `to`, selected.
    virtual void MoveEntry(int from, int to) = 0;

private:
    void Dropped(TItemListBox* target, TItemListBox* source, int from, int to);

    QVBoxLayout* north_ = nullptr;
    QVBoxLayout* south_ = nullptr;
    int entryHeight_ = 0;
};

} // namespace korvane
