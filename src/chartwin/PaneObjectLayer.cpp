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

void TPaneObjectLayer::Paint(Tgroup& objects, QPainter& painter, TCanvas& canvas, const TPaintContext& context,
                             const TKey& key, TUse use) {
    std::vector<TBg*> order;
    order.reserve(objects.Members().size());
    objects.ForEachPainted([&](TBg* m) { order.push_back(m); });
    const auto firstLive = std::find_if(order.begin(), order.end(), [](const TBg* m) { return FollowsRates(*m); });
    const std::vector<TBg*> kept(order.begin(), firstLive);
    // The kept list is compared whole: an object added, removed, reordered or on a layer shown or
    // hidden changes it.
    if (use == TUse::Rebuild || !valid_ || key != key_ || kept != kept_)
        Build(kept, context, key);
    if (!kept_.empty()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, image_);
        painter.restore();
    }
    TPaintContext member = context;
    member.LayerCheck = 0;
    for (auto it = firstLive; it != order.end(); ++it)
        (*it)->Paint(canvas, member);
}

void TPaneObjectLayer::Build(const std::vector<TBg*>& kept, const TPaintContext& context, const TKey& key) {
    ++builds_;
    kept_ = kept;
    key_ = key;
    valid_ = true;
    if (kept_.empty()) {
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
    for (TBg* m : kept_)
        m->Paint(canvas, member);
}

} // namespace korvane
