/*
 * Edits the look of a trading line: an order, a position, an alert or an indicator order. KeysOf
 * picks the option names and caption from the object's dynamic type, and IsPosition adds the two
 * loss-colour rows. The constructor builds labels and boxes, then buttons, then localises, lays
 * out and loads the controls, in that order since each step uses the widgets made before it. On
 * OK, done hands the width check and either SaveDefaults or WriteObject to TakeEdits; "Set as
 * default" saves the options, tells other windows and drops the object's own look.
 */
#include "dialogs/OrdParams.h"

#include "alerts/ui/LineLookControls.h"
#include "chart/LabeledLines.h"
#include "chart/OrderLineOptions.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"
#include "dialogs/EditTargets.h"
#include "dialogs/FontSampleRow.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "settings/TreePrList.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace korvane {

// The class's option names (the loss colours only for positions) and its caption.
struct TOrdParams::TKeys {
    // The fields are in the order that PositionKeys and KeysOf fill them by aggregate
    // initialisation; Down and DownBorder stay empty for non-positions.
    std::string ClassName;
    std::string Color, Width, LabelBackground, Font, LabelColor, Down, DownBorder;
    QString Caption;
};

namespace {

// Option names are the prefix plus fixed suffixes: with "summary" the width key is
// "summaryLineWidth" and the loss colour key is "summarymyLBdownColor".
TOrdParams::TKeys PositionKeys(const char* className, const std::string& p, QString caption) {
    return {className,          p + "Color",         p + "LineWidth",      p + "TxtBkClr", p + "Font",
            p + "TxtLBcolor",   p + "myLBdownColor", p + "myLBdownBColor", std::move(caption)};
}

// An order line takes the kind of its own order; without one, the kind given.
char OrderKind(const Torder& order, const std::string& given) {
    std::string type = order.GetOrderType();
    if (type.empty())
        type = given;
    // An empty kind or one longer than a character falls back to 'E': order type "" with given "S"
    // gives 'S', and "SL" gives 'E'.
    return type.size() == 1 ? type[0] : 'E';
}

// Tested most derived first.
TOrdParams::TKeys KeysOf(const TBg& object, const std::string& kind) {
    if (dynamic_cast<const TsummaryPosition*>(&object))
        return PositionKeys("TsummaryPosition", "summary", Term(40209, "Summary Position property"));
    if (dynamic_cast<const TPAMPosition*>(&object))
        return PositionKeys("TPAMPosition", "pam", Term(40260, "Consolidated Position property"));
    if (dynamic_cast<const TPosition*>(&object))
        return PositionKeys("TPosition", "Position", Term("OrdParams.CaptionP", "Position property"));
    if (const auto* order = dynamic_cast<const Torder*>(&object)) {
        // Within the order branch, a TPAMOrder changes only the class name and caption; the keys
        // come from the order kind either way.
        const bool pam = dynamic_cast<const TPAMOrder*>(&object) != nullptr;
        const TOrderLineKeys k = OrderLineKeys(OrderKind(*order, kind));
        return {pam ? "TPAMOrder" : "Torder",
                k.Color,
                k.Width,
                k.LabelBackground,
                k.Font,
                k.LabelColor,
                {},
                {},
                pam ? Term("PAMOrdParams.CaptionPAMO", "Consolidated Order property")
                    : Term("OrdParams.CaptionO", "Order property")};
    }
    if (dynamic_cast<const TGrAlert*>(&object))
        return {"TGrAlert",     "AlertColor", "AlertLineWidth", "AlertTxtBkClr", "AlertFont", "AlertLBcolor", {}, {},
                Term("OrdParams.CaptionA", "Alert property")};
    // Any other object falls back to the indicator order's keys.
    return {"TGrIndicatorOrder",    "oIndicators_Color", "oIndicators_LineWidth", "oIndicators_TxtBkClr",
            "oIndicators_Font",     "oIndicators_LBcolor", {}, {}, Term("OrdParams.CaptionO", "Order property")};
}

TColorButton* NewSmallColorBox(const char* name) {
    TColorButton* box = NewColorBox(name);
    // Capped, or the grid stretches it to the width list's width.
    box->setMinimumWidth(std::min(box->minimumWidth(), 50));
    box->setMaximumWidth(50);
    return box;
}

} // namespace

bool IsTradingLineLook(const TBg& object) {
    // True when the object casts to an order, a price alert or an indicator order.
    return dynamic_cast<const Torder*>(&object) || dynamic_cast<const TGrAlert*>(&object) ||
           dynamic_cast<const TGrIndicatorOrder*>(&object);
}

TOrdParams::TOrdParams(bool defaultsMode, TGrFrameSet* body, const std::string& kind, TBg& object,
                       TtreePrList* options, QWidget* owner)
    : TLayoutDialog(owner), defaultsMode_(defaultsMode), body_(body), options_(options), object_(&object),
      keys_(std::make_unique<TKeys>(KeysOf(object, kind))) {
    setObjectName(QStringLiteral("OrdParams"));
    colorLabel_ = NewLayoutLabel("linecolorLabel");
    labelColorLabel_ = NewLayoutLabel("labelcolorLabel");
    labelBorderLabel_ = NewLayoutLabel("LBcolorLabel");
    widthLabel_ = NewLayoutLabel("lineWidthLabel");
    fontLabel_ = NewLayoutLabel("LabelFontLabel");
    ColorBox = NewSmallColorBox("ColorBox");
    LCColorBox = NewSmallColorBox("LCColorBox");
    LBcolorColorBox = NewSmallColorBox("LBcolorColorBox");
    WidthsComboBoxEx = NewWidthsList();
    FPanel = new TFontSampleRow;
    FPanel->Sample->setMaximumSize(100, 50);
    // Rows run in this order: line colour, label colour, label border, the loss colours for
    // positions, width, then font.
    std::vector<TLabelledRow> rows{{colorLabel_, ColorBox}, {labelColorLabel_, LCColorBox},
                                   {labelBorderLabel_, LBcolorColorBox}};
    // The loss colours only for positions.
    if (IsPosition()) {
        // These labels and boxes exist only here, so Localize, LoadFromObject, WriteObject and
        // SaveDefaults test IsPosition or a null LBdownColorBox before touching them.
        downColorLabel_ = NewLayoutLabel("LBdownColorLabel");
        downBorderLabel_ = NewLayoutLabel("LBdownBColorLabel");
        LBdownColorBox = NewSmallColorBox("LBdownColorBox");
        LBdownBColorBox = NewSmallColorBox("LBdownBColorBox");
        rows.emplace_back(downColorLabel_, LBdownColorBox);
        rows.emplace_back(downBorderLabel_, LBdownBColorBox);
    }
    rows.emplace_back(widthLabel_, WidthsComboBoxEx);
    rows.emplace_back(fontLabel_, FPanel);
    // The buttons are made before Localize, which captions them, and before BuildGridDialog, which
    // places them.
    Buttons = BuildDialogButtons(*this);
    Localize();
    top_ = BuildGridDialog(*this, rows, Buttons);
    FinishLayout(top_);
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    // Loading comes last, once every box it fills exists.
    LoadFromObject();
}

TOrdParams::~TOrdParams() = default;

bool TOrdParams::IsPosition() const {
    return dynamic_cast<const TPosition*>(object_) != nullptr;
}

void TOrdParams::LoadFromObject() {
    const TKeys& k = *keys_;
    // Defaults mode with an option tree reads the class's keys; without a tree it falls through to
    // the object, which is then a scratch line of the class.
    if (defaultsMode_ && options_) {
        ColorBox->SetColor(ToQColor(options_->GetColor(k.Color)));
        SelectWidth(*WidthsComboBoxEx, options_->GetInt(k.Width));
        LCColorBox->SetColor(ToQColor(options_->GetColor(k.LabelBackground)));
        LBcolorColorBox->SetColor(ToQColor(options_->GetColor(k.LabelColor)));
        FPanel->SetFont(options_->GetFont(k.Font));
        if (LBdownColorBox) {
            LBdownColorBox->SetColor(ToQColor(options_->GetColor(k.Down)));
            LBdownBColorBox->SetColor(ToQColor(options_->GetColor(k.DownBorder)));
        }
        return;
    }
    // LCColorBox shows the object's text colour and LBcolorColorBox its label colour; WriteObject
    // writes them back to the same fields.
    SelectWidth(*WidthsComboBoxEx, object_->LineWidth);
    ColorBox->SetColor(ToQColor(object_->GetColor()));
    LCColorBox->SetColor(ToQColor(object_->GetTextColor()));
    LBcolorColorBox->SetColor(ToQColor(object_->GetLabelColor()));
    FPanel->SetFont(object_->Font);
    if (LBdownColorBox) {
        LBdownColorBox->SetColor(ToQColor(object_->GetLabelDownColor()));
        LBdownBColorBox->SetColor(ToQColor(object_->GetLabelDownBkColor()));
    }
}

void TOrdParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    setWindowTitle(keys_->Caption);
    colorLabel_->SetCaption(Term("OrdParams.linecolorLabel.Caption", "Color "));
    widthLabel_->SetCaption(Term("OrdParams.lineWidthLabel.Caption", "Line Width"));
    fontLabel_->SetCaption(Term("OrdParams.LabelFontLabel.Caption", "Font"));
    for (TColorButton* box : {ColorBox, LCColorBox, LBcolorColorBox, LBdownColorBox, LBdownBColorBox})
        if (box)
            box->SetOtherCaption(Term("OtherBtnCaption", "Other"));
    // Positions caption the label rows as up colours beside their down rows; other lines keep
    // plain label captions.
    if (IsPosition()) {
        labelColorLabel_->SetCaption(Term(40108, "Up Color"));
        labelBorderLabel_->SetCaption(Term(40109, "Up Border"));
        downColorLabel_->SetCaption(Term(40110, "Down Color"));
        downBorderLabel_->SetCaption(Term(40111, "Down Border"));
    } else {
        labelColorLabel_->SetCaption(Term("OrdParams.labelcolorLabel.Caption", "Label Color"));
        labelBorderLabel_->SetCaption(Term(40106, "Label Border"));
    }
}

// The dialog is localised again after the default button's visibility is set, then relaid out so
// the grid fits the controls shown.
int TOrdParams::Execute() {
    ShowDefaultButton(Buttons, !defaultsMode_);
    Localize();
    RelayoutKeepingMinimum(top_);
    Buttons.OK->setFocus();
    return ShowModal();
}

void TOrdParams::done(int result) {
    const auto check = [this] {
        // An index of -1 means no width is chosen; a warning is then shown, focus moves to the
        // list and false is returned to TakeEdits.
        if (WidthsComboBoxEx->currentIndex() >= 0)
            return true;
        QMessageBox box(QMessageBox::Warning, windowTitle(), Term("badLineWidthError", "Line width mast be in 0..10"),
                        QMessageBox::Ok, this);
        box.exec();
        WidthsComboBoxEx->setFocus();
        return false;
    };
    // The base done runs, closing the dialog, only when TakeEdits returns true.
    if (TakeEdits(result, {.DefaultsMode = defaultsMode_,
                           .HasTarget = object_ != nullptr,
                           .Check = check,
                           .SaveDefaults = [this] { SaveDefaults(); },
                           .WriteObject = [this] { WriteObject(); }}))
        TLayoutDialog::done(result);
}

void TOrdParams::WriteObject() {
    // Index 0 is width 1, so the list's positions map to widths from 1 upward.
    object_->LineWidth = WidthsComboBoxEx->currentIndex() + 1;
    object_->Color = FromQColor(ColorBox->Color());
    object_->TextColor = FromQColor(LCColorBox->Color());
    object_->Font = FPanel->Font();
    object_->LabelColor = FromQColor(LBcolorColorBox->Color());
    if (LBdownColorBox) {
        object_->LabelDownColor = FromQColor(LBdownColorBox->Color());
        object_->LabelDownBkColor = FromQColor(LBdownBColorBox->Color());
    }
}

void TOrdParams::SaveDefaults() {
    // Without an option tree there is nothing to save, and nothing is applied or repainted.
    if (!options_)
        return;
    const TKeys& k = *keys_;
    // Found without regard to case: "oPricechanged_LBcolor" is the option "oPricechanged_Lbcolor".
    SetEditedColor(*options_, k.Color.c_str(), FromQColor(ColorBox->Color()));
    // The width is written only when one is selected; the other keys always are, and the setters
    // skip any key not in the tree.
    if (WidthsComboBoxEx->currentIndex() >= 0)
        SetEditedInt(*options_, k.Width.c_str(), WidthsComboBoxEx->currentIndex() + 1);
    SetEditedColor(*options_, k.LabelBackground.c_str(), FromQColor(LCColorBox->Color()));
    SetEditedColor(*options_, k.LabelColor.c_str(), FromQColor(LBcolorColorBox->Color()));
    SetEditedFont(*options_, k.Font.c_str(), FPanel->Font());
    if (LBdownColorBox) {
        SetEditedColor(*options_, k.Down.c_str(), FromQColor(LBdownColorBox->Color()));
        SetEditedColor(*options_, k.DownBorder.c_str(), FromQColor(LBdownBColorBox->Color()));
    }
    // The keys are applied once, after all of them are set, and then the chart is repainted.
    ApplyEditedOptions(*options_);
    if (body_)
        body_->RepaintPanes();
}

void TOrdParams::SetAsDefault() {
    // Declining the confirmation changes nothing.
    if (!ConfirmNewDefaults(this))
        return;
    SaveDefaults();
    // Other windows are told by class name; the object then drops its own look, and the body
    // repaints.
    WindowManager().NotifyDefaultsChanged(keys_->ClassName);
    object_->SetOwnLook(false);
    if (body_)
        body_->RepaintPanes();
}

int ShowOrdParams(bool defaultsMode, TGrFrameSet* body, const std::string& kind, TBg* object,
                  TtreePrList* options) {
    // A null object returns mrCancel without building a dialog; otherwise the dialog lives on the
    // stack only for the modal loop.
    if (!object)
        return mrCancel;
    TOrdParams dialog(defaultsMode, body, kind, *object, options);
    return dialog.Execute();
}

} // namespace korvane
