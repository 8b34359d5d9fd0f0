#pragma once
#include "dialogs/LineToolParams.h"

namespace korvane {

class TPolyLine;

// "Trendline properties": colour, width, pen style, both rays and the alert of one trend line,
// with both vertices in object mode; or the "TrendLine…" option keys in defaults mode. Created,
// shown and freed by ShowTrendLineParams; main thread.
class TTrendLineParams : public TLineToolParams {
    Q_OBJECT
public:
    TTrendLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options);
    void LoadFromObject(TPolyLine* line);

protected:
    void LocalizeOwn() override;
    void WriteObject() override;
    void WriteDefaults(TtreePrList& root) override;
    const char* ClassName() const override { return "TPolyLine"; }
    bool ValuesBeforeDates() const override { return true; }
};

int ShowTrendLineParams(bool defaultsMode, TGrFrameSet* body, TPolyLine* line, TtreePrList* options);

} // namespace korvane
