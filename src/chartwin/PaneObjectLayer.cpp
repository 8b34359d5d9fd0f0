#include "chartwin/PaneObjectLayer.h"

#include "chart/ObjectGroup.h"
#include "chart/RegrLine.h"
#include "chart/ui/QtCanvas.h"

#include <QPainter>

#include <algorithm>

namespace korvane {

bool FollowsRates(const TBg& object) {
    return object.Is(TChartObjectKind::LabeledOrtLine) || object.Is(TChartObjectKind::Group) ||
           dynamic_cast<const TRegrLine*>(&object) != nullptr;
}

void TPaneObjectLayer::Paint(Tgroup& objects, QPainter& painter, TCanvas& canvas,
                             const TPaintContext& context, const TKey& key, TUse use) {
    std::vector<const Tlayer*> layers = objects.PaintedLayers();
    if (use == TUse::Rebuild || !valid_ || key != key_ || objects.Revision() != revision_ || layers != layers_)
        Build(objects, context, key, std::move(layers));
    else
        objects.ApplyDefaultsIfShared(); // as the group's own paint does
    if (hasKept_) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, image_);
        painter.restore();
    }
    TPaintContext member = context;
    member.LayerCheck = 0;
    for (TBg* m : live_)
        m->Paint(canvas, member);
}

void TPaneObjectLayer::Build(Tgroup& objects, const TPaintContext& context, const TKey& key,
                             std::vector<const Tlayer*> layers) {
    ++builds_;
    std::vector<TBg*> order;
    order.reserve(objects.Members().size());
    objects.ForEachPainted([&](TBg* m) { order.push_back(m); });
    const auto firstLive = std::find_if(order.begin(), order.end(), [](const TBg* m) { return FollowsRates(*m); });
    live_.assign(firstLive, order.end());
    hasKept_ = firstLive != order.begin();
    key_ = key;
    revision_ = objects.Revision();
    layers_ = std::move(layers);
    valid_ = true;
    if (!hasKept_) {
        image_ = QImage();
        return;
    }
    if (image_.size() != key.Size)
        image_ = QImage(key.Size, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(key.PixelRatio);
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    TQtCanvas canvas(painter);
    TPaintContext member = context;
    member.LayerCheck = 0;
    member.Surface = canvas.Surface();
    for (auto m = order.begin(); m != firstLive; ++m)
        (*m)->Paint(canvas, member);
}

} // namespace korvane
