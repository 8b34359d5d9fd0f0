#pragma once
#include "shell/ServiceLamps.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;

namespace korvane {

// Widths of the chart status bar's panels for a bar `width` wide and `height` high: the lamps
// keep theirs (height × 1.3 rounded, three lamp pictures and 3), the server time shrinks first,
// then the pointer's time and price, and the hovered bar's values take what is left.
struct TStatusPanelWidths {
    int Values = 0;
    int Pointer = 0;
    int ServerTime = 0;
    int Lamps = 0;
};
struct TStatusPanelTexts {
    int Pointer = 0;    // the pointer panel's text width
    int ServerTime = 0; // the server-time panel's text width
    int X = 0;          // the width of "x", each text panel's margin
};
TStatusPanelWidths StatusPanelWidths(int width, int height, int lampWidth, const TStatusPanelTexts& texts);

// The panels of a chart window's status bar, left to right: the hovered bar's values, the
// pointer's time and price, the server time and the three connection lamps (trading, messaging,
// charts). The owner puts it into its status bar and calls Relayout when a text changes. Main
// thread.
class TChartStatusPanels : public QWidget {
    Q_OBJECT
public:
    explicit TChartStatusPanels(QWidget* parent = nullptr);

    QLabel* Values() const { return values_; }
    QLabel* Pointer() const { return pointer_; }
    QLabel* ServerTime() const { return serverTime_; }
    QWidget* Lamps() const { return lamps_; }

    // The panels take their widths for the bar's present size and texts; failures are ignored.
    void Relayout();
    // The lamps take the running session's service states now (repainted when a picture changed).
    void UpdateLamps();
    // The picture each lamp shows.
    const std::array<int, ServiceLampCount>& LampPictures() const { return pictures_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* values_;
    QLabel* pointer_;
    QLabel* serverTime_;
    QWidget* lamps_;
    std::array<int, ServiceLampCount> pictures_ = {3, 7, 11};
    struct TMeasuredText {
        QString Text;
        int Width = -1;
    };
    QFont measuredFont_;
    std::array<TMeasuredText, 2> measured_; // the pointer's and the server time's
    int xWidth_ = 0;
};

} // namespace korvane
