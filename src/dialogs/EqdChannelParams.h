#pragma once
#include "dialogs/LineToolParams.h"

namespace korvane {

class TEquidistantChannel;

// "Equidistant Channel properties": colour, width, pen style, both rays and the alert of one
// channel, with its main line's vertices in object mode (the channel line moves with them and
// keeps the width); or the "eqdChannel" option keys in defaults mode, shown from the scratch
// channel that took them. Created, shown and freed by ShowEqdChannelParams; main thread.
class TEqdChannelParams : public TLineToolParams {
    Q_OBJECT
public:
    TEqdChannelParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options);
    void LoadFromObject(TEquidistantChannel* channel);

protected:
    void LocalizeOwn() override;
    void WriteObject() override;
    void WriteDefaults(TtreePrList& root) override;
    const char* ClassName() const override { return "TEquidistantChannel"; }

private:
    TEquidistantChannel* Channel() const;
};

int ShowEqdChannelParams(bool defaultsMode, TGrFrameSet* body, TEquidistantChannel* channel,
                         TtreePrList* options);

} // namespace korvane
