#pragma once
// A component that shows a message as a balloon window: title, icon, message, choices, a
// text box, a check box, a comment, a countdown bar and a row of buttons, and reports the
// user's choice through its events. It owns one window and shows it once; a new notice
// needs a new component. Five kinds: tips (1), suggestions (2), dialog balloons (5), notify
// balloons (6) and notify-click balloons (7). Main thread only.
#include "core/MessageBox.h"
#include "core/ui/BalloonForm.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace korvane {

class TBlnSpeedButton;

// What a dialog balloon shows and, after it closed, what was chosen.
struct TFrmBalloon {
    TFrmBalloon() = default;
    virtual ~TFrmBalloon() = default;
    QStringList Buttons; // at most 5 are shown
    QStringList Options;
    QString Comment;
    int ID = 0;
    int IconIndex = 0; // 0 warning, 1 error, 2 information, 3 confirmation, 4 custom picture
    int CloseDelay = 0;
    bool ShowIcon = true;
    QString Message;
    bool Separator = true;
    bool Modal = true;
    bool MultiLineTextBox = true;
    int TextBoxLines = 2;
    QString TextBoxText;
    bool TextBox = false;
    QString Title;
    int ChosenButton = -1;
    int ChosenOption = -1;
};

// A notify balloon's record adds where it points and its close button.
struct TNotifyForm : TFrmBalloon {
    QPoint Point;
    bool CloseButton = true;
    int Orientation = 7; // 0 automatic, 1..8
    int TimeOut = 0;
    QPointer<QWidget> TargetWindow;
};

// What a tip, suggestion or notify-click balloon shows; dialog and notify balloons take the
// same from their records.
struct TBalloonContent {
    int ID = 0;
    QPointer<QWidget> TargetWindow; // the tip points at it (see HandleOrientation)
    QPoint Point;                   // where the tip points without a target window
    int Orientation = 0;            // 0 automatic, 1..8
    int TimeOut = 0;                // ms until the balloon closes by itself; 0 never
    bool CheckBox = false;          // a tip's check box
    QString CheckBoxCaption;
    bool EditBox = false;
    QString EditBoxText;
    bool Progress = false;
    bool CloseButton = false;
    bool Separator = false;
    bool ShowIcon = false;
    int IconIndex = 0;
    // Standard buttons of a suggestion, bit 0 "Yes" to bit 10 "Help" (TMsgDlgBtn); a tip shows
    // one "OK" button for any non-zero mask.
    uint32_t ButtonMask = 0;
    QString Message;
    QString Title;
};

enum class TIconType { itDefaultSystem, itCustomSystem };
enum class TAgentObjectType { aoAgentControl, aoAgentServer, aoNone };

class TDlgBalloon : public QObject {
    Q_OBJECT
public:
    explicit TDlgBalloon(QObject* owner = nullptr, TShowEffect effect = TShowEffect::seNone);
    ~TDlgBalloon() override;

    // Restores every setting below and puts fresh records in place.
    void Reset();
    void SetTitle(const QString& text);
    void SetMessage(const QString& text) { message_ = text; }
    void SetComment(const QString& text) { comment_ = text; }
    QString Title() const { return title_; }
    QString Message() const { return message_; }
    QString Comment() const { return comment_; }

    void ShowDialogBalloon();
    void ShowNotifyBalloon();
    // A modeless tip, suggestion or notify-click balloon (kinds 1, 2 and 7); other kinds are
    // ignored.
    void ShowBalloon(TBalloonKind kind, const TBalloonContent& content);
    // Closes the window shown last.
    void Close();

    TFrmBalloon& FormBalloon() { return *formBalloon_; }
    TNotifyForm& NotifyForm() { return *notifyForm_; }
    TBalloonForm* Window() const { return window_; }
    QLabel* CommentLabel() const { return commentLabel_; }

    int BalloonWidth() const { return balloonWidth_; }
    void SetBalloonWidth(int w); // below 36 is refused
    int IconSize() const { return iconSize_; }
    void SetIconSize(int size); // 16 or 32 only
    // Strips of looks stacked from the top: 3 for buttons, 4 for choices and the close cross.
    void SetButtonPicture(const QPixmap& strip);
    void SetOptionPicture(const QPixmap& strip);
    void SetCloseButtonImage(const QPixmap& strip);
    // 48 px wide: four 32 px icons in the left columns, four 16 px icons at x 32, in the order
    // error, confirmation, warning, information.
    void SetCustomSysIcons(const QPixmap& strip);
    QList<QPixmap>& Icons32() { return icons32_; }
    QList<QPixmap>& Icons16() { return icons16_; }
    // Size of the row buttons while no button picture is given.
    QSize ButtonImageSize{75, 23};

    QPixmap IconPicture;
    TIconType IconType = TIconType::itCustomSystem;
    QFont Font;
    QColor ForeColor{0, 0, 0};
    QColor BackColor;
    QColor BorderColor{0, 0, 0};
    QColor LineColor{224, 224, 224};
    QColor TextBoxColor{255, 255, 255};
    QColor FrontLineColor{255, 255, 204};
    bool UserMove = true;
    TShowEffect ShowEffect = TShowEffect::seNone;
    THandleOrientation HandleOrientation = THandleOrientation::hoCenter;
    int BalloonX = 0, BalloonY = 0;
    bool CheckBoxOn = false;
    QString CheckBoxText;
    bool CheckBoxChecked = false;
    int TimeOut = 0;
    int ProgressBarMin = 0, ProgressBarMax = 100, ProgressBarPos = 0;
    QColor ProgressBarColor{0, 0, 128}, ProgressBarBgColor{255, 255, 255};
    bool ProgressBarSmooth = false;
    QProgressBar* ProgressBarHandle = nullptr;
    bool ClosingByProgress = false; // stored only; the window's own flag decides
    bool CloseOnClick = false;
    TMsgDlgType Icon = TMsgDlgType::mtWarning;
    // Picture and shape of a suggestion balloon.
    QPixmap SuggestPicture;
    QPixmap BackgroundImage;

    // Kept for those who set them; building reads none of them.
    TAgentObjectType AgentObjectType = TAgentObjectType::aoAgentControl;
    QString URLButtonPicture, URLOptionPicture, URLCloseButtonImage, URLSuggestPicture, URLBackgroundImage,
        URLIconPicture;
    QColor MaskColor{255, 0, 255};
    bool BorderFocus = false;
    int Style = 1;
    QPixmap LinkMouseIcon;
    int MoveStyle = 0;
    int BalloonDistanceX = 0, BalloonDistanceY = 0;
    bool SpeakingAllMsg = false;
    int Speed = 0, Pitch = 0;
    QString TitleFontName, MessageFontName, OptionsFontName, CommentFontName, ButtonsFontName;

    TBalloonForm::IndexEvent OnFrmBlnOptionClick, OnFrmBlnButtonClick, OnNotiBlnOptionClick,
        OnNotiBlnButtonClick;
    TBalloonForm::KeyEvent OnFrmBlnTBoxKeyPress, OnNotiBlnTBoxKeyPress;
    std::function<void(TBalloonForm*, int& id)> OnNotifyClick;
    std::function<void(TBalloonForm*, int& id)> OnSuggestClick;
    std::function<void(TBalloonForm*, int& id, bool& checkBoxValue)> OnTipClose;

protected:
    virtual void CloseBalloon();
    virtual void DoFrmOptionClick(TBalloonForm* sender, int index, const QString& text);
    virtual void DoFrmButtonClick(TBalloonForm* sender, int index, const QString& text);
    virtual void DoFrmTBoxKeyPress(TBalloonForm* sender, int id, int& key);
    virtual void DoNotiTBoxKeyPress(TBalloonForm* sender, int id, int& key);
    virtual void DoNotiOptionClick(TBalloonForm* sender, int index, const QString& text);
    virtual void DoNotiButtonClick(TBalloonForm* sender, int index, const QString& text);
    // The window's close handler; may ask for the window to be freed.
    virtual void DoBalloonClose(TBalloonForm* sender, bool& freeWindow);

private:
    struct TBuild; // the window being filled and its running width and bottom
    // Fills the window; `record` is the dialog or notify record for kinds 5 and 6.
    void Build(int kind, const TBalloonContent& content, TFrmBalloon* record);
    void ApplySettings(TBuild& b, int kind, int id);
    void AddHeader(TBuild& b, const TBalloonContent& c, bool closeButton);
    void AddChoices(TBuild& b, const TFrmBalloon& record);
    void WireKind(TBuild& b, int kind, const TBalloonContent& c);
    void AddTipControls(TBuild& b, const TBalloonContent& c);
    void AddCommonPart(TBuild& b, const TBalloonContent& c, const TFrmBalloon& record);
    void AddStandardButtons(TBuild& b, uint32_t mask);
    void AddCloseButton(TBuild& b);
    // A centred row of buttons at the running bottom; widens the window to hold it.
    QList<TBlnSpeedButton*> AddButtonRow(TBuild& b, const QStringList& captions, const QStringList& names,
                                         const std::function<void(int index)>& clicked);
    TBalloonContent RecordContent(const TFrmBalloon& record) const;
    QPoint TipPoint(const QWidget* target, QPoint point) const;
    QPixmap IconFor(int index) const;
    void Show(bool modal, int closeDelay);

    QPointer<TBalloonForm> window_;
    QPointer<TBalloonForm> current_;
    QTimer closeTimer_;
    std::unique_ptr<TFrmBalloon> formBalloon_;
    std::unique_ptr<TNotifyForm> notifyForm_;
    QList<QPixmap> buttonImages_, optionImages_, closeImages_, icons32_, icons16_;
    QPointer<QLabel> commentLabel_;
    QString title_, message_, comment_;
    int balloonWidth_ = 280;
    int iconSize_ = 32;
};

} // namespace korvane
