#pragma once
#include "core/DateTime.h"
#include "core/ui/LayoutDialog.h"
#include "dialogs/DialogButtons.h"

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace korvane {

class IPrimitivProtertyCorrector;
class TBg;
class TBgWithAlert;
class TColorButton;
class TGrFrameSet;
class TborderLayout;
class TlayoutCheckBox;
class TlayoutLabel;
class TlayoutRadioButton;
class TtreePrList;

// Which rows a line tool's dialog has besides colour, width and pen style.
struct TLineToolRows {
    bool Run = false, Rise = false;           // Gann tools
    bool Begin = true, End = false;           // value and date of a vertex (object mode only)
    bool BeginValue = true, BeginDate = true; // which of the first vertex's two rows
    int BeginValueTerm = 40216, BeginDateTerm = 40217;
    const char* BeginValueText = "Begin Value";
    const char* BeginDateText = "Begin Date";
    bool ExtendBegin = false, ExtendEnd = false; // ray check boxes
};

// The shared body of the two-vertex tool dialogs: a "Drawing properties" page (colour, width,
// pen style, the tool's rows, its ray check boxes) and an "Alerts" page, the button row, the
// checks on OK in the order width, run, rise, begin value, begin date, end value, end date, and
// "Set as default". Object mode converts vertex times through the chart body's price view;
// defaults mode shows no position rows and no "Set as default". The member dialogs load and
// write their object and their option keys. Main thread.
class TLineToolParams : public TLayoutDialog {
    Q_OBJECT
public:
    TLineToolParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, const char* name,
                    const TLineToolRows& rows);
    ~TLineToolParams() override;

    // "Set as default" only in object mode; captions, layout, then the modal loop.
    int Execute();

    QTabWidget* ParamsPgControl = nullptr;
    TColorButton* ColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PSComboBoxEx = nullptr;
    QSpinBox* RunSpinEdit = nullptr;
    QLineEdit* RiseEdit = nullptr;
    QLineEdit* BeginValueEdit = nullptr;
    QLineEdit* BeginDateEdit = nullptr;
    QLineEdit* EndValueEdit = nullptr;
    QLineEdit* EndDateEdit = nullptr;
    TlayoutCheckBox* ExtendBeginCheckBox = nullptr;
    TlayoutCheckBox* ExtendEndCheckBox = nullptr;
    TlayoutRadioButton* NoneAlertRadioButton = nullptr;
    TlayoutRadioButton* IntrabarAlertRadioButton = nullptr;
    TlayoutRadioButton* CloseAlertRadioButton = nullptr;
    TDialogButtons Buttons;

protected:
    // OK: the checks, then the object or the defaults take the controls.
    void done(int result) override;

    // The caption and the texts a member localises beyond the shared ones.
    virtual void LocalizeOwn() = 0;
    // Controls into the object (object mode) or into the option keys, applied (defaults mode).
    virtual void WriteObject() = 0;
    virtual void WriteDefaults(TtreePrList& root) = 0;
    // What NotifyDefaultsChanged names.
    virtual const char* ClassName() const = 0;

    bool DefaultsMode() const { return defaultsMode_; }
    TGrFrameSet* Body() const { return body_; }
    TtreePrList* Options() const { return options_; }
    TBgWithAlert* Object() const { return object_; }
    void SetObject(TBgWithAlert* object) { object_ = object; }

    // Width, colour, pen style and alert block of a loaded tool.
    void ShowLook(int width, int32_t color, int penStyle, int alertMode);
    // The same from the option keys prefix + "Width", "Color" and "PS".
    void ShowDefaultLook(TtreePrList& options, const std::string& prefix, int alertMode);
    void ShowVertex(QLineEdit* value, QLineEdit* date, double price, double x) const;
    int AlertValue() const;
    // The edited width, colour and pen style (a style only when one is selected) into the tool.
    void WriteLook(TBg& tool) const;
    // The same into the option keys prefix + "Color", "Width" and the style's suffix.
    void WriteDefaultLook(TtreePrList& root, const std::string& prefix, const char* styleSuffix = "PS") const;
    // The typed values, checked before by done().
    double TypedPrice(const QLineEdit* edit) const;
    double TypedX(const QLineEdit* edit) const;
    // Writes the edited values and applies them to the drawing globals and the chart.
    void SaveDefaults();
    // The order OK checks the position rows in: both values, then both dates, or vertex by
    // vertex (value, then date).
    virtual bool ValuesBeforeDates() const { return false; }
    // Localises the alert page with the dictionary's terms (else its captions stay English).
    bool LocalizeAlerts = false;

private:
    void Localize();
    void SetAsDefault();
    void WidthChanged();
    // Width, run, then the position rows in their order (ValuesBeforeDates): the first bad one is
    // told and focused.
    bool CheckEdits();
    bool Refuse(QWidget* control, const QString& message);

    bool defaultsMode_;
    TLineToolRows rows_;
    TGrFrameSet* body_;
    TtreePrList* options_;
    TBgWithAlert* object_ = nullptr;
    std::unique_ptr<IPrimitivProtertyCorrector> converter_;
    TborderLayout* top_ = nullptr;
    TlayoutLabel* colorLabel_ = nullptr;
    TlayoutLabel* widthLabel_ = nullptr;
    TlayoutLabel* styleLabel_ = nullptr;
    TlayoutLabel* runLabel_ = nullptr;
    TlayoutLabel* riseLabel_ = nullptr;
    TlayoutLabel* beginValueLabel_ = nullptr;
    TlayoutLabel* beginDateLabel_ = nullptr;
    TlayoutLabel* endValueLabel_ = nullptr;
    TlayoutLabel* endDateLabel_ = nullptr;
};

// A price as the tool dialogs show and store it: rounded to 4 decimals, ties to even.
double RoundToTenThousandths(double price);
// "yyyy/mm/dd hh:nn:ss"; false for any other text or an impossible date.
bool ParseToolDate(const QString& text, TDateTime& value);

} // namespace korvane
