#pragma once
#include <QListWidget>

#include <functional>

namespace korvane {

// A list box whose selection changes can be vetoed: SetItemIndex asks onChandeIndex first, and
// every left mouse press or key press asks onBeforeSellChanged and is dropped when refused.
// Main thread.
class TAdvListBox : public QListWidget {
public:
    explicit TAdvListBox(QWidget* parent = nullptr) : QListWidget(parent) {}

    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    std::function<void(TAdvListBox* sender, int oldIndex, int newIndex, bool& canChande)> onChandeIndex;
    std::function<void(TAdvListBox* sender, bool& canChande)> onBeforeSellChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool MayChangeSelection();
};

} // namespace korvane
