#pragma once
#include <QTabWidget>

namespace korvane {

// A page control that shows an extra text at the right end of its tab strip: AddText when it
// fits beside the tabs, else addtextShort when that fits, else only the blank strip. Tabs are
// as high as the text "|9" of the default font plus 8 (20 when that cannot be measured); pages
// reach the control's edges. Main thread.
class TdvPageControl : public QTabWidget {
public:
    explicit TdvPageControl(QWidget* parent = nullptr);

    const QString& AddText() const { return addText_; }
    void SetAddText(const QString& text);
    const QString& addtextShort() const { return addTextShort_; }
    void SetAddtextShort(const QString& text);

    int TabHeight() const { return tabHeight_; }
    // The text the strip shows at the current size (empty when neither fits).
    QString ShownText() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    class Strip;
    void MeasureTabHeight();
    void PlaceStrip();
    int StripLeft() const; // right edge of the last tab + 5

    QString addText_;
    QString addTextShort_;
    int tabHeight_ = 20;
    Strip* strip_;
};

} // namespace korvane
