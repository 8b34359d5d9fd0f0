#pragma once
#include "dialogs/LineToolParams.h"

#include <string>

namespace korvane {

class TGannLine;

// "Gann line properties": colour, width, pen style, run, "Extend begin" and the alert of one
// Gann line, with its rise and first vertex in object mode; or the "gannLine" option keys in
// defaults mode. OK snaps the line to the bars of the price pane. Created, shown and freed by
// ShowGannLineParams; main thread.
class TGannLineParams : public TLineToolParams {
    Q_OBJECT
public:
    TGannLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options);
    void LoadFromObject(TGannLine* line);

protected:
    TGannLineParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options, const char* name,
                    const TLineToolRows& rows);
    // The tool's option keys begin so; empty where the class has none.
    virtual std::string KeyPrefix() const { return "gannLine"; }
    void LocalizeOwn() override;
    void WriteObject() override;
    void WriteDefaults(TtreePrList& root) override;
    const char* ClassName() const override { return "TGannLine"; }

    TGannLine* Line() const;
};

int ShowGannLineParams(bool defaultsMode, TGrFrameSet* body, TGannLine* line, TtreePrList* options);

} // namespace korvane
