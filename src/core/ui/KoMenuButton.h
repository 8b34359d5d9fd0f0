#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>

#include <QMenu>

namespace korvane {

// A push button that drops down a menu below itself, marked by a small arrow at its right.
// A left press (or a click from the keyboard) opens the menu at the button's bottom-left
// corner; the press that closes an open menu does not open it again. Without a menu it is a
// plain button. The button forgets a menu that is destroyed. Main thread.
class TKoMenuButton : public QPushButton {
    Q_OBJECT
public:
    explicit TKoMenuButton(const QString& text = {}, QWidget* parent = nullptr);

    QMenu* DropDownMenu() const { return menu_; }
    void SetDropDownMenu(QMenu* menu);
    bool DefaultStyle() const { return defaultStyle_; }
    void SetDefaultStyle(bool on);
    bool MenuShown() const { return menuShown_; }

    void DropDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MenuClosed();

    QPointer<QMenu> menu_;
    bool defaultStyle_ = false;
    bool menuShown_ = false;
    QElapsedTimer sinceClose_; // invalid: no recent close
};

} // namespace korvane
