#pragma once
#include "dialogs/PrintablePage.h"

#include <QPointer>

namespace korvane {

class TGrFrameSet;

// A chart body on a page, drawn by the body's own print layout into the content rectangle.
// Nothing once the body is gone. Main thread.
class TChartBodyPage final : public IPrintablePage {
public:
    void SetBody(TGrFrameSet* body);
    void PrintToCanvas(QPainter& canvas, const QRect& content, double timeRuleFactor,
                       double priceScaleFactor) override;

private:
    QPointer<TGrFrameSet> body_;
};

} // namespace korvane
