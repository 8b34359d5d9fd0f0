/*
 * Wraps the output editor frame in a modal OK/Cancel dialog for one output descriptor. The
 * constructor loads the point into the frame. On OK, done asks the frame to save and stays open if
 * it refuses. EditPoint and EditPointEx build the dialog, set the visible pages and name read-only
 * state, run it, and report whether the point changed.
 */
#include "alerts/ui/TradingSystemProperties.h"

#include "alerts/TradingSystemOutputs.h"
#include "alerts/ui/OkCancelButtons.h"
#include "alerts/ui/TradingSystemPropertiesFrame.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "script/Signal.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

// The title joins the definition's name (empty when null) and the point's display name. Localize
// runs before the frame loads the point, so the frame's captions are set first.
TTradingSystemProperties::TTradingSystemProperties(TTradingSystemPointDescriptor& point,
                                                   const TSignal* definition, QWidget* owner)
    : TLayoutDialog(owner), point_(point), definition_(definition) {
    setObjectName(QStringLiteral("TradingSystemProperties"));
    Frame = new TTradingSystemPropertiesFrame(this);
    Frame->SetVisiblePages(TTradingSystemPropertiesFrame::AllPages);
    const TOkCancelButtons buttons = MakeOkCancelButtons(*this);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Frame, 1);
    root->addLayout(OkCancelRow(buttons, 30));
    Localize();
    Frame->LoadFromPoint(point);
    setWindowTitle(ToQ((definition ? definition->GetName() : std::string()) + " / " + point.DisplayName));
}

void TTradingSystemProperties::Localize() {
    ApplyDialogFont(this);
    Frame->Localize();
}

// Runs at every show, after EditPointEx has set the visible pages.
void TTradingSystemProperties::showEvent(QShowEvent* event) {
    // The label is not edited here: the point keeps its own.
    Frame->HideLabelControls();
    TLayoutDialog::showEvent(event);
}

// changed_ is updated only by a successful OK, so it stays false after Cancel or a refused save.
void TTradingSystemProperties::done(int result) {
    if (result == mrOk) {
        if (!Frame->SaveToPoint(point_, definition_))
            return;
        changed_ = Frame->Changed();
    }
    TLayoutDialog::done(result);
}

int TTradingSystemProperties::EditPoint(TTradingSystemPointDescriptor& point, const TSignal* definition,
                                        bool& changed) {
    return EditPointEx(point, definition, TTradingSystemPropertiesFrame::AllPages, false, changed);
}

int TTradingSystemProperties::EditPointEx(TTradingSystemPointDescriptor& point, const TSignal* definition,
                                          int pages, bool namesReadOnly, bool& changed) {
    TTradingSystemProperties dialog(point, definition);
    // These pages replace the AllPages set in the constructor.
    dialog.Frame->SetVisiblePages(pages);
    dialog.Frame->SetNamesReadOnly(namesReadOnly);
    const int result = dialog.exec();
    // Written on Cancel too, and false then.
    changed = dialog.Changed();
    return result;
}

} // namespace korvane
