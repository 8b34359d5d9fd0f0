#pragma once
#include "core/ui/LayoutDialog.h"

#include <QStyle>
#include <string>
#include <vector>

class QLabel;

namespace korvane {

class TborderLayout;
class TflowLayout;
class TlayoutBitBtn;
class TlayoutLabel;

// A dialog with a caller's caption, message and button captions: one button a caption in
// "BottomPanel"; a click stores the button's index and closes the dialog. The result is that
// index, -1 when the dialog was closed another way. Main thread only.
class TButtonListDialog : public TLayoutDialog {
    Q_OBJECT
public:
    int PressedIndex() const { return pressed_; }
    const std::vector<TlayoutBitBtn*>& Buttons() const { return buttons_; }

    QWidget* BottomPanel = nullptr;
    QWidget* MPanel = nullptr;
    QLabel* Image = nullptr;
    TlayoutLabel* MsgLabel = nullptr;

protected:
    explicit TButtonListDialog(QWidget* owner);
    // Builds the layouts; `message` is the control beside the image ("MsgLabel" or a panel).
    void BuildLayouts(QWidget* message);
    void Fill(const std::string& caption, const std::string& text, int defaultIndex,
              const std::vector<std::string>& captions);
    // After the label has its text: the control beside the image takes its size.
    virtual void FitMessage() {}
    void showEvent(QShowEvent* event) override;

private:
    TborderLayout* border_ = nullptr;
    TflowLayout* buttonFlow_ = nullptr;
    TflowLayout* messageFlow_ = nullptr;
    std::vector<TlayoutBitBtn*> buttons_;
    int default_ = -1;
    int pressed_ = -1;
};

// A question with the caller's buttons beside a question picture.
class TQyeryWindow : public TButtonListDialog {
    Q_OBJECT
public:
    explicit TQyeryWindow(QWidget* owner = nullptr);
    void Prepare(const std::string& caption, const std::string& message, int defaultIndex,
                 const std::vector<std::string>& captions);
    static int Execute(const std::string& caption, const std::string& message, QWidget* owner,
                       int defaultIndex, const std::vector<std::string>& captions);
};

// A message with an icon of its kind: 0 warning, 1 error, 2 information, 3 question, 4 none.
class TMessageDialog : public TButtonListDialog {
    Q_OBJECT
public:
    explicit TMessageDialog(QWidget* owner = nullptr);
    void Prepare(int iconKind, const std::string& caption, int defaultIndex,
                 const std::vector<std::string>& captions, const std::string& message);
    static int Execute(int iconKind, const std::string& caption, QWidget* owner, int defaultIndex,
                       const std::vector<std::string>& captions, const std::string& message);

    QWidget* MsgPanel = nullptr; // "_Panel", holding the label

protected:
    void FitMessage() override;
};

} // namespace korvane
