/*
 * Builds the "Scale options" dialog for one chart pane and applies what it accepts. The
 * constructor fills the two price edits from the price axis of the pane's first graphics set, and
 * the 1:1 box from an integer property of the pane's body. accept() reads both edits through Price
 * and shows a warning on bad input, leaving the dialog open. Otherwise it writes the 1:1 property,
 * calls Scale11Trigger and, when 1:1 is off, applies the typed range and repaints.
 * TScaleOptionsDialog::ShowScaleOptions runs the dialog modally over the pane.
 */
#include "dialogs/ScaleOptions.h"

#include "chart/GraphicsSet.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ui/QtText.h"
#include "market/InstrumentContainer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace korvane {

namespace {

// Index into the body's Properties().Integers; it is read when the dialog is built and written on
// OK, and any nonzero value checks the 1:1 box.
constexpr int ScaleFixOneToOne = 203;

// An invalid_argument from the parser becomes nullopt, so empty or non-numeric text is refused by
// accept(); any other exception passes through to the caller.
std::optional<double> Price(const QLineEdit& edit) {
    try {
        return StrToFloatAnySep(edit.text().trimmed().toStdString());
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// Serves two cases: an unreadable min, and a min above the max.
std::string MinValueError() {
    return Dictionary().GetText("minValueError", "Pleas input valid min value");
}

} // namespace

TScaleOpt::TScaleOpt(TGrFrame& pane, QWidget* parent) : QDialog(parent), pane_(pane) {
    setObjectName(QStringLiteral("ScaleOpt"));
    setWindowTitle(ToQ(Dictionary().GetText("ScaleOpt.Caption", "Scale options")));
    oneToOne_ = new QCheckBox(ToQ(Dictionary().TextById(40249, "Scale Fix One to One")), this);
    oneToOne_->setObjectName(QStringLiteral("ScaleFixOneToOneSelector"));
    max_ = new QLineEdit(this);
    max_->setObjectName(QStringLiteral("MaxEdit"));
    min_ = new QLineEdit(this);
    min_->setObjectName(QStringLiteral("MinEdit"));
    auto* grid = new QFormLayout;
    grid->addRow(ToQ(Dictionary().GetText("ScaleOpt.maxLabel.Caption", "Max value")), max_);
    grid->addRow(ToQ(Dictionary().GetText("ScaleOpt.minLabel.Caption", "Min value")), min_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(ToQ(Dictionary().GetText("ButtonOK", "OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(ToQ(Dictionary().GetText("ButtonCancel", "Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &TScaleOpt::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TScaleOpt::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(oneToOne_);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The 1:1 scale decides the prices itself.
    connect(oneToOne_, &QCheckBox::toggled, this, [this](bool on) {
        max_->setEnabled(!on);
        min_->setEnabled(!on);
    });
    // Without a graphics set both edits stay empty, and OK then refuses until a price is typed.
    if (TGraphicsSet* set = pane_.FirstGraphicsSet())
        LoadFromAxis(set->PriceAxis());
    // This runs after the toggled connection, so a stored nonzero value greys both edits as soon
    // as the dialog opens.
    if (TGrFrameSet* body = pane_.Body())
        oneToOne_->setChecked(body->Properties().Integers[ScaleFixOneToOne] != 0);
}

void TScaleOpt::LoadFromAxis(const TVGridDescr& axis) {
    // Four decimals unless the window's instrument is found by its id.
    int digits = 4;
    const TGrFrameSet* body = pane_.Body();
    const TGraphBase_Window* window = body ? body->OwnerWindow() : nullptr;
    if (window)
        if (const TInstrumentModel* instrument = InstrumentContainer().FindById(window->InstrumentId()))
            digits = instrument->Digits();
    // The top of the axis is Origin plus Span; for example, origin 1.2000 and span 0.0500 show
    // 1.2500 here and 1.2000 below.
    max_->setText(ToQ(FormatFixed(axis.Origin() + axis.Span(), 15, digits)));
    min_->setText(ToQ(FormatFixed(axis.Origin(), 15, digits)));
}

void TScaleOpt::Refuse(const std::string& text) {
    QMessageBox::warning(this, {}, ToQ(text));
}

void TScaleOpt::accept() {
    TGrFrameSet* body = pane_.Body();
    // Without a body, OK does nothing and the dialog stays open.
    if (!body)
        return;
    // Both edits are read even while 1:1 greys them, so an unreadable greyed price still blocks
    // OK; min is checked first.
    const std::optional<double> min = Price(*min_);
    if (!min) {
        Refuse(MinValueError());
        return;
    }
    const std::optional<double> max = Price(*max_);
    if (!max) {
        Refuse(Dictionary().GetText("maxValueError", "Pleas input valid max value"));
        return;
    }
    // A range of no height, or upside down, leaves the axis nothing to divide by.
    const bool fixed = oneToOne_->isChecked();
    if (!fixed && BoundsAreOnePrice(*max, *min)) {
        Refuse(MinMaxEqualsText());
        return;
    }
    if (!fixed && *min > *max) {
        Refuse(MinValueError());
        return;
    }
    // Steps run in this order: leave the default settings, store the switch, trigger the 1:1
    // handling, and only without 1:1 apply the range and repaint.
    body->DefaultSettings = false;
    body->Properties().Integers[ScaleFixOneToOne] = fixed ? 1 : 0;
    body->Scale11Trigger();
    if (!fixed) {
        ApplyPriceRange(pane_, *max, *min);
        pane_.FullRepaint();
    }
    // The dialog closes only here; every refusal above returns first.
    QDialog::accept();
}

void TScaleOptionsDialog::ShowScaleOptions(TGrFrame& pane) {
    // The dialog lives on the stack, parented to the pane, and exec() blocks until it closes; the
    // result is not used.
    TScaleOpt dialog(pane, &pane);
    dialog.exec();
}

} // namespace korvane
