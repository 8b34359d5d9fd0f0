#pragma once
#include <QAction>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include <memory>
#include <vector>

class QMenu;

namespace korvane {

// Extra display options of toolbar and menu items.
enum TTBItemOptionEh : unsigned {
    tboSmallSizeEh = 1u << 0,         // compact size in toolbars
    tboSystemFontInPopupEh = 1u << 1, // the item's popup uses the system menu font
    tboNoPopupWindow = 1u << 2,       // a submenu item that is clicked instead of opening
};
using TTBItemOptionsEh = unsigned; // a set of TTBItemOptionEh bits

// What the compact size of a toolbar item depends on.
struct TCompactSizeInput {
    bool CaptionShown = true;
    QSize Text{};         // caption width and height in the item's font
    bool Rotated = false; // caption drawn vertically (vertical toolbar)
    bool ImageShown = false;
    QSize Image{};
    bool ImageBesideCaption = true; // else above it
    bool Submenu = false;
    bool Combo = false;
    bool VerticalView = false;
};
// The size of an item with tboSmallSizeEh in a toolbar: 2 plus the caption (+ 6 along the
// text), the image beside or above it (+ 1), and 11 for a combo or 8 for a drop-down arrow.
QSize CompactToolbarItemSize(const TCompactSizeInput& in);

// A toolbar or menu item with extra display options. In toolbars it shows as a
// TTBItemViewerEh; changing tboSmallSizeEh tells the views (QAction::changed) so they lay
// themselves out again. Main thread.
class TTBItemEh : public QWidgetAction {
public:
    explicit TTBItemEh(const QString& text, QObject* parent = nullptr);
    TTBItemOptionsEh OptionsEh() const { return options_; }
    void SetOptionsEh(TTBItemOptionsEh options);

protected:
    QWidget* createWidget(QWidget* parent) override; // a button in toolbars, the plain item in menus

private:
    TTBItemOptionsEh options_ = 0;
};

// The toolbar button of a TTBItemEh: compact when the item has tboSmallSizeEh, the style's
// size otherwise.
class TTBItemViewerEh : public QToolButton {
public:
    TTBItemViewerEh(TTBItemEh* item, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    TTBItemEh* item_;
};

// A submenu item with the same options: with tboSystemFontInPopupEh its menu takes the system
// menu font; with tboNoPopupWindow opening it triggers the item instead and shows no menu,
// recording where the menu would have opened. Main thread.
class TTBSubmenuItemEh : public QAction {
public:
    explicit TTBSubmenuItemEh(const QString& text, QObject* parent = nullptr);
    ~TTBSubmenuItemEh() override;

    TTBItemOptionsEh OptionsEh() const { return options_; }
    void SetOptionsEh(TTBItemOptionsEh options);
    QMenu* Menu() const { return menu_.get(); }
    // Opens the submenu at a screen point (below the item's view), or triggers the item.
    void Popup(const QPoint& screenPos);
    QPoint PopupPoint() const { return popupPoint_; }

private:
    TTBItemOptionsEh options_ = 0;
    std::unique_ptr<QMenu> menu_;
    QPoint popupPoint_;
};

// The options of any item: empty for items that have none.
TTBItemOptionsEh OptionsEhOf(const QObject* item);

class TTBGridItemViewerEh;

// A small table shown inside a menu or toolbar: rows × columns texts and one width per column.
// Row 0 is the bold header; column 1 is right-aligned. Every live view repaints when a cell
// changes. Main thread.
class TTBGridItemEh : public QWidgetAction {
public:
    explicit TTBGridItemEh(QObject* parent = nullptr);
    ~TTBGridItemEh() override;

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    void SetColCount(int n); // keeps the texts that still fit, new cells empty
    void SetRowCount(int n);
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    const std::vector<TTBGridItemViewerEh*>& Viewers() const { return viewers_; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    friend class TTBGridItemViewerEh;
    void Resize(int cols, int rows);

    int cols_ = 0;
    int rows_ = 0;
    QStringList cells_; // row by row
    std::vector<int> widths_;
    std::vector<TTBGridItemViewerEh*> viewers_;
};

// One view of a grid item; it keeps the rectangle it was last painted in.
class TTBGridItemViewerEh : public QWidget {
public:
    TTBGridItemViewerEh(TTBGridItemEh* item, QWidget* parent);
    ~TTBGridItemViewerEh() override;

    QSize sizeHint() const override;
    int RowHeight() const; // text height of "Wg" + 2
    QRect LastPaintRect() const { return lastPaint_; }
    void Detach() { item_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTBGridItemEh* item_;
    QRect lastPaint_;
};

} // namespace korvane
