#pragma once
#include "dialogs/LineToolParams.h"

namespace korvane {

class TOrtLine;
struct TOrtLineDialogKind;

// "Horizontal line properties": colour, width, pen style and alert of one horizontal line, with
// its price in object mode; or the "HorLine…" option keys in defaults mode.
// "Vertical line properties": colour, width and pen style of one vertical line, with its date in
// object mode; or the "OrtLine…" option keys in defaults mode. A single panel: no tabs, no alert.
// Created, shown and freed by ShowOrtLineParams; main thread.
class TOrtLineParams : public TLineToolParams {
    Q_OBJECT
public:
    TOrtLineParams(bool defaultsMode, TGrFrameSet* body, bool vertical, TtreePrList* options);
    void LoadFromObject(TOrtLine* line);

protected:
    void LocalizeOwn() override;
    void WriteObject() override;
    void WriteDefaults(TtreePrList& root) override;
    const char* ClassName() const override { return "TOrtLine"; }
    void showEvent(QShowEvent* event) override;

private:
    const TOrtLineDialogKind& kind_;
};

// The horizontal or the vertical line's dialog, as the line is.
int ShowOrtLineParams(bool defaultsMode, TGrFrameSet* body, TOrtLine& line, TtreePrList* options);

} // namespace korvane
