/*
 * Edits the look of a candle, point-and-figure or Renko bar with one class whose layout and fields
 * depend on the kind: candles get two colour groups with a graphics colour and width below, the
 * box charts a drawing tab and a calc tab. A show function builds the dialog on the stack, loads
 * either the options tree in defaults mode or the bar's paint group and view, and runs it modally.
 * Closing validates and hands the result to TakeEdits, which saves defaults or writes the object;
 * written box charts are rebuilt only after the dialog has closed. The Default button saves the
 * options and broadcasts the kind's class name.
 */
#include "dialogs/ChartTypeParams.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/SeriesItem.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/ui/BorderLayout.h"
#include "core/ui/ColorButton.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/GroupBoxLayout.h"
#include "core/ui/PageControlLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/DialogPages.h"
#include "dialogs/EditTargets.h"
#include "alerts/ui/LineLookControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"
#include "market/InstrumentContainer.h"
#include "settings/ProgramOptions.h"
#include "settings/TreePrList.h"
#include "shell/WindowManager.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace korvane {

namespace {

// Walks every pane's logical layer sets and their views comparing only pointers, so a view that
// has left the body is found missing without being dereferenced.
bool BodyShowsView(const TGrFrameSet& body, const TGraphicsView* view) {
    for (int i = 0; i < body.GetPaneCount(); ++i)
        if (TLogicalLayerSet* sets = body.GetPane(i)->LogicalLayerSet())
            for (int s = 0; s < sets->Count(); ++s)
                for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                    if (sets->Items(s)->View(v) == view)
                        return true;
    return false;
}

// The class name the dialog's "Set as default" broadcasts.
const char* ClassName(TChartTypeDialog kind) {
    // E.g. PointFigure gives TPointFigure, passed on to the window manager's defaults notice.
    switch (kind) {
    case TChartTypeDialog::Candles:
        return "TGRcandle";
    case TChartTypeDialog::PointFigure:
        return "TPointFigure";
    case TChartTypeDialog::Renko:
        return "TGrRenko";
    }
    return "";
}

// Reads a colour option and converts it for the colour buttons.
QColor Color(TtreePrList& options, const char* name) {
    return ToQColor(options.GetColor(name));
}

} // namespace

// Builds the centre for the kind, docks the button panel at the bottom and wires the Default
// button; Execute localizes and lays out again once the mode has shown or hidden its parts.
TChartTypeParams::TChartTypeParams(TChartTypeDialog kind, bool defaultsMode, TGrFrameSet* body,
                                   TtreePrList* options, QWidget* owner)
    : TLayoutDialog(owner), kind_(kind), defaultsMode_(defaultsMode), body_(body), options_(options) {
    Buttons = BuildDialogButtons(*this);
    top_ = new TborderLayout(this);
    top_->Host = this;
    if (kind_ == TChartTypeDialog::Candles)
        BuildCandles();
    else
        BuildBoxChart();
    top_->SetRegion(TborderLayout::BottomRegion, Buttons.Panel, Buttons.Flow);
    connect(Buttons.Default, &QPushButton::clicked, this, [this] { SetAsDefault(); });
    // Laid out with their captions, measured again after every localisation.
    Localize();
    FinishLayout(top_);
}

// The candle dialog makes no tab control; Execute tests ParamsPgControl before touching tabs, and
// Localize returns before naming any.
void TChartTypeParams::BuildCandles() {
    setObjectName(QStringLiteral("ChartParams"));
    ColorBoxUpBorder = NewColorBox("ColorBoxUpBorder");
    ColorBoxUpFill = NewColorBox("ColorBoxUpFill");
    ColorBoxDownBorder = NewColorBox("ColorBoxDownBorder");
    ColorBoxDownFill = NewColorBox("ColorBoxDownFill");
    ColorBox = NewColorBox("ColorBox");
    WidthsComboBoxEx = NewWidthsList();
    upBorderLabel_ = NewLayoutLabel("CloseBorderLabel");
    upFillLabel_ = NewLayoutLabel("CloseFillLabel");
    downBorderLabel_ = NewLayoutLabel("CloseDownBorderLabel");
    downFillLabel_ = NewLayoutLabel("CloseDownFillLabel");
    colorLabel_ = NewLayoutLabel("GraphicscolorLabel");
    widthLabel_ = NewLayoutLabel("LineWidthLabel");

    // Top: the two colour groups side by side; below them graphics colour and width.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("DrawPanel"));
    auto* column = new TgridLayout(this);
    column->Host = panel;
    column->SetColCount(1);
    column->SetRowCount(2);
    column->VerticalGap = 5;
    auto* topPanel = new QWidget(panel);
    auto* groups = new TgridLayout(this);
    groups->Host = topPanel;
    groups->SetColCount(2);
    groups->SetRowCount(1);
    groups->HorizontalGap = 5;
    groups->VerticalGap = 5;
    // Builds one colour group into column col; box is taken by reference so upGroup_ and
    // downGroup_ are set for Localize to give them titles.
    auto addGroup = [&](int col, const char* name, QGroupBox*& box, TlayoutLabel* border, TColorButton* borderBox,
                        TlayoutLabel* fill, TColorButton* fillBox) {
        box = new QGroupBox(topPanel);
        box->setObjectName(QLatin1String(name));
        auto* inner = new QWidget(box);
        // The label and colour grid sits in an inner widget, which the group-box layout places
        // inside the frame of the box.
        TgridLayout* grid = BuildLabelledGrid(*this, inner, {{border, borderBox}, {fill, fillBox}});
        grid->Host = inner;
        auto* frame = new TGroupBoxlayout(this);
        frame->SetGroupBox(box);
        frame->Font = box->font();
        frame->Item()->SetControl(inner)->SetLayout(grid);
        groups->SetCellControl(col, 0, box);
        groups->Cells(col, 0)->SetLayout(frame);
        groups->Cells(col, 0)->VerticalAlignment = 0;
    };
    addGroup(0, "CloseUpGroupBox", upGroup_, upBorderLabel_, ColorBoxUpBorder, upFillLabel_, ColorBoxUpFill);
    addGroup(1, "CloseDownGroupBox", downGroup_, downBorderLabel_, ColorBoxDownBorder, downFillLabel_,
             ColorBoxDownFill);
    auto* bottomPanel = new QWidget(panel);
    TgridLayout* bottom = BuildLabelledGrid(*this, bottomPanel, {{colorLabel_, ColorBox}, {widthLabel_, WidthsComboBoxEx}});
    bottom->Host = bottomPanel;
    column->SetCellControl(0, 0, topPanel);
    column->Cells(0, 0)->SetLayout(groups);
    column->SetCellControl(0, 1, bottomPanel);
    column->Cells(0, 1)->SetLayout(bottom);
    column->Cells(0, 1)->HorizontalAlignment = 0;
    top_->SetRegion(TborderLayout::CentreRegion, panel, column);
}

// Both box charts get up and down colours and a box size; point-and-figure adds a width on the
// drawing tab and the price field and reversal amount on the calc tab.
void TChartTypeParams::BuildBoxChart() {
    const bool pf = kind_ == TChartTypeDialog::PointFigure;
    setObjectName(pf ? QStringLiteral("PFParams") : QStringLiteral("RenkoParamsForm"));
    auto* pages = NewParamsPages(*this, ParamsPgControl);
    ColorBox = NewColorBox("ColorBox");
    ColorDownBox = NewColorBox("ColorDownBox");
    colorLabel_ = NewLayoutLabel("UpColorLabel");
    downColorLabel_ = NewLayoutLabel("DownColorLabel");
    boxSizeLabel_ = NewLayoutLabel("BoxSizeLabel");
    BoxSizeEdit = new TCurrencyMaskEditACT;
    BoxSizeEdit->setObjectName(QStringLiteral("BoxSizeEdit"));
    // The edit takes the first character of the current locale's decimal point as its separator.
    BoxSizeEdit->SetDcmSeparator(QLocale().decimalPoint().at(0));
    // Starts at 1 so the size is positive before any view supplies its own.
    BoxSizeEdit->SetValue(1);
    BoxSizeEdit->resize(90, BoxSizeEdit->sizeHint().height());
    std::vector<TLabelledRow> drawing{{colorLabel_, ColorBox}, {downColorLabel_, ColorDownBox}};
    std::vector<TLabelledRow> calc;
    if (pf) {
        WidthsComboBoxEx = NewWidthsList();
        widthLabel_ = NewLayoutLabel("LineWidthLabel");
        drawing.push_back({widthLabel_, WidthsComboBoxEx});
        PriceComboBox = new QComboBox;
        PriceComboBox->setObjectName(QStringLiteral("PriceComboBox"));
        // The item index is the view's price field, 0 Close to 3 High, read and written directly
        // by index.
        PriceComboBox->addItems({"Close", "Open", "Low", "High"});
        PriceComboBox->resize(90, PriceComboBox->sizeHint().height());
        priceLabel_ = NewLayoutLabel("PriceLabel");
        RevAmountSpinEdit = new QSpinBox;
        RevAmountSpinEdit->setObjectName(QStringLiteral("RevAmountSpinEdit"));
        // Zero can be typed so that OK can say why it is refused; it starts at one, as the
        // defaults mode hides the field and must pass its check.
        RevAmountSpinEdit->setRange(0, 10000);
        RevAmountSpinEdit->setValue(1);
        RevAmountSpinEdit->resize(90, RevAmountSpinEdit->sizeHint().height());
        reversalLabel_ = NewLayoutLabel("RevAmountLabel");
        calc = {{priceLabel_, PriceComboBox}, {boxSizeLabel_, BoxSizeEdit}, {reversalLabel_, RevAmountSpinEdit}};
    } else {
        calc = {{boxSizeLabel_, BoxSizeEdit}};
    }
    // Drawing becomes tab 0 and calc tab 1, the tab Execute hides in defaults mode.
    AddGridPage(*this, *ParamsPgControl, *pages, "DrawTabSheet", drawing);
    AddGridPage(*this, *ParamsPgControl, *pages, "CalcTabSheet", calc);
    top_->SetRegion(TborderLayout::CentreRegion, ParamsPgControl, pages);
}

// Keeps the object even in defaults mode, where Validate still skips the box size. Defaults mode
// reads colours and widths from options only, never box size, reversal or price, whose tab is
// hidden there.
void TChartTypeParams::LoadFromObject(TcAncestor* object) {
    object_ = object;
    if (defaultsMode_) {
        if (!options_)
            return;
        TtreePrList& o = *options_;
        switch (kind_) {
        case TChartTypeDialog::Candles:
            ColorBoxUpBorder->SetColor(Color(o, "CloseUp"));
            ColorBoxUpFill->SetColor(Color(o, "CloseUpFill"));
            ColorBoxDownBorder->SetColor(Color(o, "CloseDown"));
            ColorBoxDownFill->SetColor(Color(o, "CloseDownFill"));
            ColorBox->SetColor(Color(o, "CandlGraphics"));
            SelectWidth(*WidthsComboBoxEx, o.GetInt("CandlLineWidth"));
            break;
        case TChartTypeDialog::PointFigure:
            ColorBox->SetColor(Color(o, "pfGraphics"));
            ColorDownBox->SetColor(Color(o, "pfGraphicsDown"));
            SelectWidth(*WidthsComboBoxEx, o.GetInt("pfLineWidth"));
            break;
        case TChartTypeDialog::Renko:
            ColorBox->SetColor(Color(o, "RenkoUpColor"));
            ColorDownBox->SetColor(Color(o, "RenkoDownColor"));
            break;
        }
        return;
    }
    if (!object)
        return;
    // A bar without a paint group loads nothing, and ApplyToObject then writes nothing either.
    look_ = object->PaintGroup();
    // The view may be null: the calc fields then keep their starting values and are not written
    // back.
    view_ = dynamic_cast<TGraphicsView*>(object->View());
    if (!look_)
        return;
    switch (kind_) {
    case TChartTypeDialog::Candles:
        SelectWidth(*WidthsComboBoxEx, look_->CandleLineWidth);
        ColorBox->SetColor(ToQColor(look_->GetCandlGraphics()));
        ColorBoxUpBorder->SetColor(ToQColor(look_->GetCloseUp()));
        ColorBoxUpFill->SetColor(ToQColor(look_->GetCloseUpFill()));
        ColorBoxDownBorder->SetColor(ToQColor(look_->GetCloseDown()));
        ColorBoxDownFill->SetColor(ToQColor(look_->GetCloseDownFill()));
        break;
    case TChartTypeDialog::PointFigure:
        // Point-and-figure shares the candle's width field in the paint group.
        SelectWidth(*WidthsComboBoxEx, look_->CandleLineWidth);
        ColorBox->SetColor(ToQColor(look_->GetPFUpColor()));
        ColorDownBox->SetColor(ToQColor(look_->GetPFDownColor()));
        SetBoxSizeDigits();
        if (view_) {
            BoxSizeEdit->SetValue(view_->BoxSize);
            RevAmountSpinEdit->setValue(view_->ReversalAmount);
            // A field outside the list's range leaves the combo on the first item, which addItems
            // selected.
            if (view_->PriceField >= 0 && view_->PriceField < PriceComboBox->count())
                PriceComboBox->setCurrentIndex(view_->PriceField);
        }
        break;
    case TChartTypeDialog::Renko:
        ColorBox->SetColor(ToQColor(look_->GetRenkoUpColor()));
        ColorDownBox->SetColor(ToQColor(look_->GetRenkoDownColor()));
        SetBoxSizeDigits();
        if (view_)
            BoxSizeEdit->SetValue(view_->RenkoBoxSize);
        break;
    }
}

// Takes the digits after and before the point from the view's instrument; with no view or no
// instrument found the edit keeps its current digits.
void TChartTypeParams::SetBoxSizeDigits() {
    const TInstrumentModel* instrument = view_ ? InstrumentContainer().FindById(view_->InstrumentId) : nullptr;
    if (!instrument)
        return;
    BoxSizeEdit->SetAfterPoint(instrument->Digits());
    BoxSizeEdit->SetBeforePoint(instrument->IntegerDigits());
}

void TChartTypeParams::Localize() {
    ApplyDialogFont(this);
    LocalizeDialogButtons(Buttons);
    // Null boxes are skipped: candles have no down box, the box charts none of the four candle
    // boxes.
    for (TColorButton* box : {ColorBoxUpBorder, ColorBoxUpFill, ColorBoxDownBorder, ColorBoxDownFill, ColorBox,
                              ColorDownBox})
        if (box)
            box->SetOtherCaption(Term("OtherBtnCaption", "Other"));
    // Candles use string term keys and have no tabs, so they return before the tab texts.
    if (kind_ == TChartTypeDialog::Candles) {
        setWindowTitle(Term(40105, "Chart drawing properties"));
        upGroup_->setTitle(Term("ChartParams.CloseUpGroupBox", "Close Up color"));
        downGroup_->setTitle(Term("ChartParams.CloseDownGroupBox", "Close Down color"));
        for (TlayoutLabel* label : {upBorderLabel_, downBorderLabel_})
            label->SetCaption(Term("ChartParams.CloseBorderLabel", "Border"));
        for (TlayoutLabel* label : {upFillLabel_, downFillLabel_})
            label->SetCaption(Term("ChartParams.CloseFillLabel", "Fill"));
        colorLabel_->SetCaption(Term("ChartParams.GraphicscolorLabel", "Graphics Color"));
        widthLabel_->SetCaption(Term("ChartParams.LineWidthLabel", "Line width"));
        return;
    }
    const bool pf = kind_ == TChartTypeDialog::PointFigure;
    setWindowTitle(pf ? Term(40152, "Point & Figure chart properties") : QStringLiteral("Renko properties"));
    ParamsPgControl->setTabText(0, Term(40153, "Drawing properties"));
    ParamsPgControl->setTabText(1, Term(40154, "Calc properties"));
    colorLabel_->SetCaption(Term(40181, "Up Color"));
    downColorLabel_->SetCaption(Term(40182, "Down Color"));
    boxSizeLabel_->SetCaption(Term(40158, "Box size"));
    if (pf) {
        widthLabel_->SetCaption(Term(40156, "Line width"));
        priceLabel_->SetCaption(Term(40157, "Price"));
        reversalLabel_->SetCaption(Term(40159, "Reversal Amount"));
    }
}

// In object mode the Default button shows and the dialog opens on the calc tab; in defaults mode
// the calc tab is hidden and the drawing tab opens, so box size, price and reversal are never
// edited there.
int TChartTypeParams::Execute() {
    ShowDefaultButton(Buttons, !defaultsMode_);
    if (ParamsPgControl) {
        ParamsPgControl->setTabVisible(1, !defaultsMode_);
        ParamsPgControl->setCurrentIndex(defaultsMode_ ? 0 : 1);
    }
    // Localized and laid out again because button and tab visibility just changed.
    Localize();
    RelayoutKeepingMinimum(top_);
    return ShowModal();
}

// List index 0 is width 1, e.g. index 2 gives 3; no selection gives 0, and so does the Renko
// dialog, which has no list.
int TChartTypeParams::Width() const {
    return WidthsComboBoxEx ? WidthsComboBoxEx->currentIndex() + 1 : 0;
}

// Shows a modal warning titled like the dialog, then moves the focus to the field at fault when
// one is given.
void TChartTypeParams::Refuse(const QString& text, QWidget* focus) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
    if (focus)
        focus->setFocus();
}

// Refuses only when a width list exists and nothing in it is selected.
bool TChartTypeParams::CheckWidth() {
    if (WidthsComboBoxEx && WidthsComboBoxEx->currentIndex() < 0) {
        Refuse(Term("badLineWidthError", "Line width mast be in 0..10"), WidthsComboBoxEx);
        return false;
    }
    return true;
}

// Checks run as width, reversal, box size and stop at the first refusal, with its message shown.
bool TChartTypeParams::Validate() {
    if (!CheckWidth())
        return false;
    if (RevAmountSpinEdit && RevAmountSpinEdit->value() < 1) {
        Refuse(Term(40160, "Reversal Amount mast be greater than zero"), RevAmountSpinEdit);
        return false;
    }
    // Box size is checked only where it gets written: object mode, an object, and a box edit,
    // which candles lack.
    if (defaultsMode_ || !object_ || !BoxSizeEdit)
        return true;
    // A box of no size would never close a column or a brick.
    const double size = BoxSizeEdit->Value();
    // The negated comparison also refuses a NaN, for which every comparison is false.
    if (BoxSizeEdit->Invalid() || !(size > 0)) {
        Refuse(kind_ == TChartTypeDialog::PointFigure ? Term(40161, "Pleas enter valid bos size")
                                                      : Term(40161, "Please enter valid box size"),
               BoxSizeEdit);
        return false;
    }
    // ApplyToObject writes this stored size, not the edit's current text.
    boxSize_ = size;
    return true;
}

void TChartTypeParams::done(int result) {
    // The candles want a width on every close; the list is always there to pick one from.
    if (kind_ == TChartTypeDialog::Candles && result != mrOk && !CheckWidth())
        return;
    // TakeEdits gets the mode and three callbacks; the base done runs only when it returns true,
    // otherwise the dialog stays open.
    if (TakeEdits(result, {.DefaultsMode = defaultsMode_,
                           .Check = [this] { return Validate(); },
                           .SaveDefaults = [this] { SaveDefaults(); },
                           .WriteObject = [this] { ApplyToObject(); }}))
        TLayoutDialog::done(result);
}

// Writes the look and, for box charts with a view, the calculation fields; candles return at once,
// as they schedule no rebuild.
void TChartTypeParams::ApplyToObject() {
    if (!object_ || !look_)
        return;
    switch (kind_) {
    case TChartTypeDialog::Candles:
        look_->CandleLineWidth = Width();
        look_->CandlGraphics = FromQColor(ColorBox->Color());
        look_->CloseUp = FromQColor(ColorBoxUpBorder->Color());
        look_->CloseUpFill = FromQColor(ColorBoxUpFill->Color());
        look_->CloseDown = FromQColor(ColorBoxDownBorder->Color());
        look_->CloseDownFill = FromQColor(ColorBoxDownFill->Color());
        return;
    case TChartTypeDialog::PointFigure:
        look_->CandleLineWidth = Width();
        look_->PFUpColor = FromQColor(ColorBox->Color());
        look_->PFDownColor = FromQColor(ColorDownBox->Color());
        if (view_) {
            view_->BoxSize = boxSize_;
            view_->ReversalAmount = RevAmountSpinEdit->value();
            // With no price selected the view's field stays as it was.
            if (PriceComboBox->currentIndex() >= 0)
                view_->PriceField = PriceComboBox->currentIndex();
        }
        break;
    case TChartTypeDialog::Renko:
        look_->RenkoUpColor = FromQColor(ColorBox->Color());
        look_->RenkoDownColor = FromQColor(ColorDownBox->Color());
        if (view_)
            view_->RenkoBoxSize = boxSize_;
        break;
    }
    // The chart is built again once the dialog has closed and its caller has taken the result.
    if (!view_ || !body_)
        return;
    // The QPointer notices a body destroyed before the timer fires, and singleShot with body_ as
    // context drops the call then too; the raw view pointer is used only once BodyShowsView finds
    // it still in the body.
    QPointer<TGrFrameSet> body(body_);
    TGraphicsView* view = view_;
    QTimer::singleShot(0, body_, [body, view] {
        if (!body || !BodyShowsView(*body, view))
            return;
        view->RebuildBoxChart();
        body->RefreshDefault();
    });
}

// Writes the same keys LoadFromObject reads in defaults mode, applies the edited options and
// refreshes the body; Renko stores no width.
void TChartTypeParams::SaveDefaults() {
    if (!options_)
        return;
    TtreePrList& root = *options_;
    switch (kind_) {
    case TChartTypeDialog::Candles:
        SetEditedColor(root, "CloseUp", FromQColor(ColorBoxUpBorder->Color()));
        SetEditedColor(root, "CloseUpFill", FromQColor(ColorBoxUpFill->Color()));
        SetEditedColor(root, "CloseDown", FromQColor(ColorBoxDownBorder->Color()));
        SetEditedColor(root, "CloseDownFill", FromQColor(ColorBoxDownFill->Color()));
        SetEditedColor(root, "CandlGraphics", FromQColor(ColorBox->Color()));
        SetEditedInt(root, "CandlLineWidth", Width());
        break;
    case TChartTypeDialog::PointFigure:
        SetEditedColor(root, "pfGraphics", FromQColor(ColorBox->Color()));
        SetEditedColor(root, "pfGraphicsDown", FromQColor(ColorDownBox->Color()));
        SetEditedInt(root, "pfLineWidth", Width());
        break;
    case TChartTypeDialog::Renko:
        SetEditedColor(root, "RenkoUpColor", FromQColor(ColorBox->Color()));
        SetEditedColor(root, "RenkoDownColor", FromQColor(ColorDownBox->Color()));
        break;
    }
    ApplyEditedOptions(root);
    if (body_)
        body_->RefreshDefault();
}

// Candles and point-and-figure ask first; after saving, the class name goes to the window manager,
// and for those two kinds the bar's own look is switched off.
void TChartTypeParams::SetAsDefault() {
    // Renko's defaults change without asking, and its bar keeps its own look.
    const bool renko = kind_ == TChartTypeDialog::Renko;
    if (!renko && !ConfirmNewDefaults(this))
        return;
    SaveDefaults();
    WindowManager().NotifyDefaultsChanged(ClassName(kind_));
    if (!renko && look_)
        look_->SetOwnLook(false);
    if (body_)
        body_->RefreshDefault();
}

namespace {

// The stack-built dialog loads the object before Execute adapts to the mode and runs modally.
int Show(TChartTypeDialog kind, bool defaultsMode, TGrFrameSet* body, TcAncestor* object, TtreePrList* options) {
    TChartTypeParams dialog(kind, defaultsMode, body, options);
    dialog.LoadFromObject(object);
    return dialog.Execute();
}

} // namespace

// The three entry points differ only in the kind they pass on.
int ShowCandleChartParams(bool defaultsMode, TGrFrameSet* body, TcAncestor* object, TtreePrList* options) {
    return Show(TChartTypeDialog::Candles, defaultsMode, body, object, options);
}

int ShowPFParams(bool defaultsMode, TGrFrameSet* body, TcAncestor* object, TtreePrList* options) {
    return Show(TChartTypeDialog::PointFigure, defaultsMode, body, object, options);
}

int ShowRenkoParams(bool defaultsMode, TGrFrameSet* body, TcAncestor* object, TtreePrList* options) {
    return Show(TChartTypeDialog::Renko, defaultsMode, body, object, options);
}

} // namespace korvane
