#pragma once
#include "dialogs/GannLineParams.h"

namespace korvane {

// "Gann Fan properties" or "Gann Grid properties": the Gann line's dialog without "Extend
// begin", whose defaults are the "gannFan" or the "gannGrid" keys by the class of the object.
// Created, shown and freed by ShowGannFanParams; main thread.
class TGannFanParams : public TGannLineParams {
    Q_OBJECT
public:
    TGannFanParams(bool defaultsMode, TGrFrameSet* body, TtreePrList* options);

protected:
    std::string KeyPrefix() const override;
    void LocalizeOwn() override;
    const char* ClassName() const override;
};

int ShowGannFanParams(bool defaultsMode, TGrFrameSet* body, TGannLine* tool, TtreePrList* options);

} // namespace korvane
