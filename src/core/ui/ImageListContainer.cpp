#include "core/ui/ImageListContainer.h"

#include <QBitmap>
#include <QImage>
#include <QImageReader>

#include <utility>

namespace korvane {

namespace {

const char* const listNames[] = {
    "ctImageList",
    "ToolsImageList",
    "LEDIndIL",
    "PsImageList",
    "GridCommonImageList",
    "DirectionImageList",
    "MenuCommonImageList",
    "ISImageList",
    "TradingSystemsImageList",
    "cheskBoxImageList",
    "IstateImageList",
    "TrendPatterns",
    "TSMenuImageList",
    "LineWidthsImageList",
    "ctBtnImageList",
    "ScrollPanelImageList",
    "ScrollPanel_26_13_ImageList",
    "intervalsTBImageList",
    "KOApplicationState_ImageList",
};

// A picture with every pixel of the given colour made transparent.
QPixmap Transparent(const QImage& image, QColor colour) {
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(colour.rgb(), Qt::MaskInColor)));
    return pixmap;
}

QStringList Numbered(const QString& prefix, int count, int width) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i).rightJustified(width, QLatin1Char('0'));
    return names;
}

// The picture of one resource at the list's size: an SVG drawing (transparent background),
// else a bitmap whose fuchsia pixels are transparent; null when neither loads.
// SVG goes through Qt's image plug-in, so that Qt SVG loads with the first picture, not at start.
QPixmap LoadPicture(const QString& resource, QSize size) {
    QImageReader svg(QStringLiteral(":/images/") + resource + QStringLiteral(".svg"));
    if (svg.canRead()) {
        svg.setScaledSize(size);
        const QImage image = svg.read();
        if (!image.isNull())
            return QPixmap::fromImage(image);
    }
    const QImage image(QStringLiteral(":/images/") + resource + QStringLiteral(".bmp"));
    return image.isNull() ? QPixmap() : Transparent(image, QColor(255, 0, 255));
}

} // namespace

TImageListContainer::TImageListContainer() {
    for (const char* name : listNames)
        lists_[QString::fromLatin1(name)];
    const QSize small(16, 16);
    Refill(QStringLiteral("ScrollPanelImageList"), {13, 13}, Numbered(QStringLiteral("IMAGE"), 51, 2));
    Refill(QStringLiteral("ScrollPanel_26_13_ImageList"), {26, 13},
           Numbered(QStringLiteral("IMAGE26_13_"), 6, 2));
    Refill(QStringLiteral("intervalsTBImageList"), small, Numbered(QStringLiteral("IMAGE_INTERVAL_"), 13, 2));
    Refill(QStringLiteral("ToolsImageList"), small, Numbered(QStringLiteral("TOOLS_"), 51, 2));
    Refill(QStringLiteral("ctImageList"), small, Numbered(QStringLiteral("CT_"), 8, 2));
    Refill(QStringLiteral("LEDIndIL"), small, Numbered(QStringLiteral("LED_"), 3, 2));
    Refill(QStringLiteral("GridCommonImageList"), small, Numbered(QStringLiteral("GRID_"), 6, 2));
    Refill(QStringLiteral("cheskBoxImageList"), small, Numbered(QStringLiteral("CHECKBOX_"), 4, 2));
    Refill(QStringLiteral("TradingSystemsImageList"), small, Numbered(QStringLiteral("TS_"), 11, 2));
    Refill(QStringLiteral("PsImageList"), {48, 12}, Numbered(QStringLiteral("PENSTYLE_"), 4, 2));
    Refill(QStringLiteral("LineWidthsImageList"), {48, 12}, Numbered(QStringLiteral("LINEWIDTH_"), 5, 2));
    Refill(QStringLiteral("ISImageList"), small, Numbered(QStringLiteral("IS_"), 2, 2));
    Refill(QStringLiteral("TreeView_ImageList"), small, Numbered(QStringLiteral("TREE_"), 21, 2));
    Refill(QStringLiteral("KOApplicationState_ImageList"), small,
           Numbered(QStringLiteral("APPSTATE_"), 4, 2));
    const TImageList& leds = lists_[QStringLiteral("LEDIndIL")];
    for (int i = 0; i < 3 && i < leds.Count(); ++i)
        lights_[i] = Transparent(leds.Images[i].toImage(), Qt::white);
}

void TImageListContainer::Refill(const QString& name, QSize size, const QStringList& resources) {
    TImageList& list = lists_[name];
    list.Size = size;
    list.Images.clear();
    for (const QString& resource : resources) {
        QPixmap picture = LoadPicture(resource, size);
        if (!picture.isNull())
            list.Images.push_back(std::move(picture));
    }
}

TImageList* TImageListContainer::List(const QString& name) {
    auto it = lists_.find(name);
    return it == lists_.end() ? nullptr : &it->second;
}

QPixmap TImageListContainer::StateLight(int index) const {
    return index >= 0 && index < 3 ? lights_[index] : QPixmap();
}

QIcon ImageListIcon(const QString& list, int index) {
    const TImageList* images = ImageListContainer().List(list);
    if (!images || index < 0 || index >= images->Count())
        return {};
    return QIcon(images->Images[index]);
}

TImageListContainer& ImageListContainer() {
    static TImageListContainer* container = new TImageListContainer;
    return *container;
}

int ToolTypeToImageIndex(int toolType) {
    if (toolType >= 0 && toolType <= 6)
        return toolType;
    switch (toolType) {
    case 7:
        return 46;
    case 8:
        return 47;
    case 9:
        return 48;
    default:
        return -1;
    }
}

int ToolNameToType(const std::string& name) {
    static const std::pair<const char*, int> table[] = {
        {"Selection", 7},
        {"HRtool", 8},
        {"HCP", 9},
        {"Trandline", 10},
        {"Comments", 11},
        {"Symbol", 12},
        {"FibVertical", 13},
        {"FibAngled", 14},
        {"FibHorizontal", 15},
        {"FibArc", 16},
        {"FibFan", 17},
        {"HorizontalLine", 18},
        {"VerticalLine", 19},
        {"RegrLine", 20},
        {"StdDevChannels", 21},
        {"StdErrChannels", 22},
        {"RaffRegrChannels", 40},
        {"GannLine", 41},
        {"GannFan", 42},
        {"GannGrid", 44},
        {"EquidistantChannel", 45},
        {"AndrewsPitchFork", 50},
    };
    for (const auto& [n, type] : table)
        if (name == n)
            return type;
    return 255;
}

} // namespace korvane
