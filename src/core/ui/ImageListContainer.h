#pragma once
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

#include <map>
#include <string>

namespace korvane {

// A list of equally sized pictures that windows draw by index.
struct TImageList {
    QSize Size{16, 16};
    QVector<QPixmap> Images;
    int Count() const { return static_cast<int>(Images.size()); }
};

// The image lists that windows share, held by one object created at start-up and never shown
// (ImageListContainer()). Pictures come from the program's resources (":/images/<NAME>.svg",
// drawn at the list's size, or ":/images/<NAME>.bmp" with fuchsia transparent); a picture that
// cannot be loaded is skipped. Main thread only.
class TImageListContainer : public QObject {
    Q_OBJECT
public:
    TImageListContainer();

    // The named list ("ToolsImageList", "ScrollPanelImageList", ...); null for another name.
    TImageList* List(const QString& name);
    // The state lights taken from "LEDIndIL" images 0, 1 and 2 (white transparent).
    QPixmap StateLight(int index) const;

private:
    void Refill(const QString& name, QSize size, const QStringList& resources);

    std::map<QString, TImageList> lists_;
    QPixmap lights_[3];
};

TImageListContainer& ImageListContainer();

// Image index in "ToolsImageList" of a drawing-tool type: 0-6 themselves, 7 46, 8 47, 9 48,
// anything else -1.
int ToolTypeToImageIndex(int toolType);
// Drawing-tool type of a tool name (exact names); 255 for a name not in the table.
int ToolNameToType(const std::string& name);

// Pictures of "ToolsImageList" besides the drawing tools' own (those sit at their tool type),
// shared by the chart toolbar and the navigator's zoom and drawing toolbars.
namespace toolimage {
constexpr int ZoomRect = 8, ZoomOutTime = 23, ZoomInTime = 24, ZoomInPrice = 25, ZoomOutPrice = 26,
              Inspect = 27, Clone = 28, FitToY = 29, AutoScroll = 30, DefaultPriceScale = 31,
              DefaultTimeScale = 32, DefaultScales = 33, UndoZoom = 34, Delete = 36, Grid = 39,
              CrossHair = 43;
} // namespace toolimage

// The picture at that index of the named list; null when the list has none there.
QIcon ImageListIcon(const QString& list, int index);

} // namespace korvane
