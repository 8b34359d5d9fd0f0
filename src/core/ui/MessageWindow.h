#pragma once
#include "core/ui/LayoutDialog.h"

#include <QStyle>

class QLabel;
class QWidget;

namespace korvane {

class TborderLayout;
class TflowLayout;
class TgridLayout;
class TlayoutBitBtn;
class TlayoutLabel;

// The common frame of the small message windows: "MPanel" with the picture "Image" and the
// label "MsgLabel" in a two-column grid, over "BottomPanel" with "OkBitBtn" (and
// "CancelBitBtn") in a centred row. The window sizes itself to its text and captions; the
// label keeps within half the screen width and wraps there. Main thread only.
class TMessageWindowBase : public TLayoutDialog {
    Q_OBJECT
public:
    struct Design {
        bool cancelButton = true;
        bool flagImage = false; // the image cell is re-measured too
        int okResult = mrOk;
        int cancelResult = mrCancel;
        QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    };
    TMessageWindowBase(QWidget* owner, const Design& design);

    // Puts the text in, localises, lays out and keeps resizing forwarded to the layout.
    void SetText(const QString& text);
    QString Text() const;

    QWidget* BottomPanel = nullptr;
    TlayoutBitBtn* OkBitBtn = nullptr;
    TlayoutBitBtn* CancelBitBtn = nullptr; // null without a cancel button
    QWidget* MPanel = nullptr;
    QLabel* Image = nullptr;
    TlayoutLabel* MsgLabel = nullptr;

protected:
    // Window and button captions (font and dictionary texts).
    virtual void Localise() = 0;
    // The text the label shows for a message.
    virtual QString LabelText(const QString& text) const { return text; }
    // Puts the label text in and lays the window out again (no localising).
    void ShowLabelText(const QString& labelText, bool localise);

    TborderLayout* Border = nullptr;
    TflowLayout* ButtonFlow = nullptr;
    TgridLayout* MessageGrid = nullptr;
};

// The label's maximum width in every message window: half the screen.
int HalfScreenWidth(const QWidget* w);

} // namespace korvane
