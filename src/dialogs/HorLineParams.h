#pragma once
#include "dialogs/LineToolParams.h"

namespace korvane {

class TOrtLine;

// "Horizontal line properties": colour, width, pen style and alert of one horizontal line, with
// its price in object mode; or the "HorLine…" option keys in defaults mode. Created, shown and
// freed by ShowHorLineParams; main thread.
class THorLineParams : public TLineToolParams {
    Q_OBJECT
public:
    THorLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options);
    void LoadFromObject(TOrtLine* line);

protected:
    void LocalizeOwn() override;
    void WriteObject() override;
    void WriteDefaults(TtreePrList& root) override;
    const char* ClassName() const override { return "TOrtLine"; }
};

int ShowHorLineParams(bool defaultsMode, TGrFrameSet* body, TOrtLine* line, TtreePrList* options);

} // namespace korvane
