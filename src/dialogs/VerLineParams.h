#pragma once
#include "dialogs/LineToolParams.h"

namespace korvane {

class TOrtLine;

// "Vertical line properties": colour, width and pen style of one vertical line, with its date in
// object mode; or the "OrtLine…" option keys in defaults mode. A single panel: no tabs, no alert.
// Created, shown and freed by ShowVerLineParams; main thread.
class TVerLineParams : public TLineToolParams {
    Q_OBJECT
public:
    TVerLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options);
    void LoadFromObject(TOrtLine* line);

protected:
    void LocalizeOwn() override;
    void WriteObject() override;
    void WriteDefaults(TtreePrList& root) override;
    const char* ClassName() const override { return "TOrtLine"; }
    void showEvent(QShowEvent* event) override;
};

int ShowVerLineParams(bool defaultsMode, TGrFrameSet* body, TOrtLine* line, TtreePrList* options);

} // namespace korvane
