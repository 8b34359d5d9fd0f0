#pragma once
#include "core/ui/LayoutDialog.h"

namespace korvane {

class TSignal;
class TTradingSystemPointDescriptor;
class TTradingSystemPropertiesFrame;

// "<definition> / <output>": the output editor frame in a modal dialog. OK writes the frame into
// the point and stays open when the frame refuses. Created, shown and freed by EditPoint and
// EditPointEx; main thread.
class TTradingSystemProperties : public TLayoutDialog {
    Q_OBJECT
public:
    TTradingSystemProperties(TTradingSystemPointDescriptor& point, const TSignal* definition,
                             QWidget* owner = nullptr);

    void Localize();
    bool Changed() const { return changed_; }

    // Every page; answers the modal result and whether the point changed.
    static int EditPoint(TTradingSystemPointDescriptor& point, const TSignal* definition, bool& changed);
    // The pages of those bits, "Var name" and "Name" read-only when asked.
    static int EditPointEx(TTradingSystemPointDescriptor& point, const TSignal* definition, int pages,
                           bool namesReadOnly, bool& changed);

    TTradingSystemPropertiesFrame* Frame = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TTradingSystemPointDescriptor& point_;
    const TSignal* definition_;
    bool changed_ = false;
};

} // namespace korvane
