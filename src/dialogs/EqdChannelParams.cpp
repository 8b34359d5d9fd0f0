/*
 * The equidistant-channel dialog, built on the shared line-tool dialog. The loader shows one
 * channel's look and rays, and in object mode also the two vertices of its main line. WriteObject
 * copies the controls back to that channel, and WriteDefaults copies them to the option tree.
 * ShowEqdChannelParams builds, loads and runs the dialog on the stack, so the dialog is freed as
 * soon as Execute returns.
 */
#include "dialogs/EqdChannelParams.h"

#include "chart/EquidistantChannel.h"
#include "core/ui/ColorButton.h"
#include "core/ui/SelfSizingControls.h"
#include "dialogs/OptionEdits.h"
#include "gridbase/GridFonts.h"

#include <QComboBox>

namespace korvane {

namespace {

// The base dialog gets the end-vertex row and both extension rows; the other rows keep their
// defaults.
TLineToolRows ChannelRows() {
    TLineToolRows rows;
    rows.End = true;
    rows.ExtendBegin = rows.ExtendEnd = true;
    return rows;
}

} // namespace

TEqdChannelParams::TEqdChannelParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options)
    : TLineToolParams(defaultsMode, body, options, "EqdChannelParams", ChannelRows()) {
    LocalizeAlerts = true;
}

TEquidistantChannel* TEqdChannelParams::Channel() const {
    return static_cast<TEquidistantChannel*>(Object());
}

// SetObject is called even with null, so Object() and Channel() are null afterwards and the
// controls keep their initial state.
void TEqdChannelParams::LoadFromObject(TEquidistantChannel* channel) {
    SetObject(channel);
    if (!channel)
        return;
    // The scratch channel of defaults mode carries the class defaults already.
    ShowLook(channel->LineWidth, channel->GetColor(), int(channel->PenStyle), channel->AlertMode);
    ExtendBeginCheckBox->setChecked(channel->Ray0);
    ExtendEndCheckBox->setChecked(channel->Ray1);
    // In defaults mode the vertex edits are left as they are.
    if (DefaultsMode())
        return;
    ShowVertex(BeginValueEdit, BeginDateEdit, channel->Vertices[0].y, channel->Vertices[0].x);
    ShowVertex(EndValueEdit, EndDateEdit, channel->Vertices[1].y, channel->Vertices[1].x);
}

void TEqdChannelParams::LocalizeOwn() {
    setWindowTitle(Term(40253, "Equidistant Channel properties"));
}

void TEqdChannelParams::WriteObject() {
    TEquidistantChannel& channel = *Channel();
    WriteLook(channel);
    channel.Ray0 = ExtendBeginCheckBox->isChecked();
    channel.Ray1 = ExtendEndCheckBox->isChecked();
    // The old vertices are kept to work out how far each one moved. For example, if the begin
    // vertex moves from (10, 1.20) to (12, 1.25), the channel line's begin vertex shifts by +2 in
    // x and +0.05 in y.
    const TFPoint before[2] = {channel.Vertices[0], channel.Vertices[1]};
    channel.Vertices[0].y = TypedPrice(BeginValueEdit);
    channel.Vertices[0].x = TypedX(BeginDateEdit);
    channel.Vertices[1].y = TypedPrice(EndValueEdit);
    channel.Vertices[1].x = TypedX(EndDateEdit);
    // The channel line moves as the main line did, so the channel keeps its width.
    auto& parallel = channel.ChannelLine().Vertices;
    for (int i = 0; i < 2; ++i) {
        parallel[i].x += channel.Vertices[i].x - before[i].x;
        parallel[i].y += channel.Vertices[i].y - before[i].y;
    }
    // The alert is written last, after the geometry it refers to is final.
    channel.SetAlertMode(uint8_t(AlertValue()));
}

void TEqdChannelParams::WriteDefaults(TtreePrList& root) {
    WriteDefaultLook(root, "eqdChannel", "Style");
    SetEditedInt(root, "eqdChannelExtendRight", ExtendBeginCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(root, "eqdChannelExtendLeft", ExtendEndCheckBox->isChecked() ? 1 : 0);
    SetEditedInt(root, "alertEquidChannel", AlertValue());
}

int ShowEqdChannelParams(bool defaultsMode, TGrFrameSet* body, TEquidistantChannel* channel,
                         TtreePrList* options) {
    // The dialog lives on the stack and is destroyed when this function returns.
    TEqdChannelParams dialog(defaultsMode, body, options);
    dialog.LoadFromObject(channel);
    return dialog.Execute();
}

} // namespace korvane
