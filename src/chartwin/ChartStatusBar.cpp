/*
 * Lays out and paints a chart window's status bar. StatusPanelWidths works out four panel widths
 * from the bar size and the measured text widths. TChartStatusPanels creates three sunken labels
 * and a lamp painter as children and places them by hand in Relayout, which a resize also
 * triggers. Text widths are cached per font so that repeated relayouts with unchanged texts skip
 * measuring. UpdateLamps rewrites the shared pictures_ array, which TLampPanel reads by reference
 * when it paints.
 */
#include "chartwin/ChartStatusBar.h"

#include "core/DetailedLog.h"
#include "core/Rounding.h"
#include "shell/ShellFlags.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

namespace korvane {

namespace {

// Lamp b is drawn at x = 15·b + 1, so the first three lamps start at 1, 16 and 31.
constexpr int LampStep = 15; // pixels from one lamp to the next

// Draws the lamps' pictures, one every LampStep pixels.
class TLampPanel : public QWidget {
public:
    // Keeps a reference to the owner's array rather than a copy, so pictures set by UpdateLamps
    // show on the next paint. The panel is a child of that owner and is deleted with it.
    TLampPanel(QWidget* parent, const std::array<int, ServiceLampCount>& pictures)
        : QWidget(parent), pictures_(pictures) {}

protected:
    // Every lamp is drawn with its top at y = 1, each with the picture index that is current in
    // the owner's array.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int b = 0; b < ServiceLampCount; ++b)
            painter.drawPixmap(LampStep * b + 1, 1, ServiceLampImage(pictures_[static_cast<size_t>(b)]));
    }

private:
    const std::array<int, ServiceLampCount>& pictures_;
};

// Each text panel is a label with a sunken panel frame, named so that it can be found by object
// name.
QLabel* NewPanel(QWidget* parent, const char* name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

} // namespace

// Example: with height 20 and lamp pictures 12 wide, the lamps take 26 + 3·12 + 3 = 65. For width
// 300, a server time of 60 and x = 6, the server time gets 66. A pointer of 100 gets 106, leaving
// 63 for the values. RoundHalfEven sends 19.5 to 20 and 6.5 to 6. In a bar narrower than the
// lamps, ServerTime turns negative: at width 50 it is −15, Pointer is 0 and Values is 0. Relayout
// clamps these to zero.
TStatusPanelWidths StatusPanelWidths(int width, int height, int lampWidth, const TStatusPanelTexts& texts) {
    TStatusPanelWidths w;
    w.Lamps = static_cast<int>(RoundHalfEven(height * 1.3)) + ServiceLampCount * lampWidth + 3;
    w.ServerTime = texts.ServerTime + texts.X;
    if (w.ServerTime + w.Lamps > width)
        w.ServerTime = width - w.Lamps;
    w.Pointer = texts.Pointer + texts.X;
    if (w.ServerTime + w.Lamps + w.Pointer > width)
        w.Pointer = width - w.Lamps - w.ServerTime;
    w.Values = width - w.Lamps - w.ServerTime - w.Pointer;
    return w;
}

// The children exist before the first Relayout; pictures_ is already initialised when the lamp
// panel takes its reference.
TChartStatusPanels::TChartStatusPanels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusPanels"));
    values_ = NewPanel(this, "StatusPanel0");
    pointer_ = NewPanel(this, "StatusPanel1");
    serverTime_ = NewPanel(this, "ServerTimePanel");
    lamps_ = new TLampPanel(this, pictures_);
    lamps_->setObjectName(QStringLiteral("LampPanel"));
    // The bar's height is the panels' text height; the panels are placed by hand.
    setMinimumHeight(values_->sizeHint().height());
    // Replaces the initial pictures with the session's present service states.
    UpdateLamps();
}

void TChartStatusPanels::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

// Must run after a text or font change, because the geometry of every panel depends on the
// measured widths.
void TChartStatusPanels::Relayout() {
    try {
        // The clock calls this every second: texts that did not change keep their widths.
        if (font() != measuredFont_) {
            measuredFont_ = font();
            measured_ = {};
            xWidth_ = QFontMetrics(measuredFont_).horizontalAdvance(QLatin1Char('x'));
        }
        const QFontMetrics metrics(measuredFont_);
        // Remeasures only when the slot is empty or its text differs, so an unchanged pointer text
        // costs no font metrics call.
        const auto measure = [&](TMeasuredText& kept, const QString& text) {
            if (kept.Width < 0 || kept.Text != text)
                kept = {text, metrics.horizontalAdvance(text)};
            return kept.Width;
        };
        TStatusPanelTexts texts;
        texts.Pointer = measure(measured_[0], pointer_->text());
        texts.ServerTime = measure(measured_[1], serverTime_->text());
        texts.X = xWidth_;
        // Every lamp is given the width of picture 0.
        const TStatusPanelWidths w =
            StatusPanelWidths(width(), height(), ServiceLampImage(0).width(), texts);
        // A panel squeezed below nothing shows nothing.
        int x = 0;
        // The panels are placed left to right in this order. Each starts where the clamped
        // previous one ended, so a negative width never pulls a later panel leftwards.
        for (const auto& [panel, wide] : {std::pair<QWidget*, int>{values_, w.Values}, {pointer_, w.Pointer},
                                         {serverTime_, w.ServerTime}, {lamps_, w.Lamps}}) {
            const int shown = std::max(0, wide);
            panel->setGeometry(x, 0, shown, height());
            x += shown;
        }
    } catch (const std::exception& e) {
        // The panels keep their places until the next change.
        LogFailure("Chart status bar layout", e);
    }
}

// Login state is read as well as the service states, because the picture depends on both.
void TChartStatusPanels::UpdateLamps() {
    const auto states = ServiceLampStates();
    const bool online = ShellFlags().LoggedIn;
    bool changed = false;
    for (int b = 0; b < ServiceLampCount; ++b) {
        const int picture = ServiceLampPicture(b, states[static_cast<size_t>(b)], online);
        // Tracks whether any lamp picture changed, so the lamp panel repaints at most once and
        // only when something differs.
        changed = changed || picture != pictures_[static_cast<size_t>(b)];
        pictures_[static_cast<size_t>(b)] = picture;
    }
    if (changed)
        lamps_->update();
}

} // namespace korvane
