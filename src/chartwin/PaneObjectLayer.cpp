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
    std::vector<TBg*> order;
    order.reserve(objects.Members().size());
    objects.ForEachPainted([&](TBg* m) { order.push_back(m); });
    // The kept objects are compared whole: an object added, removed, reordered or on a layer
    // shown or hidden changes them.
    const size_t kept = kept_.size();
    const bool sameKept = order.size() >= kept && std::equal(kept_.begin(), kept_.end(), order.begin()) &&
                          (order.size() == kept || FollowsRates(*order[kept]));
    if (use == TUse::Rebuild || !valid_ || key != key_ || !sameKept) {
        const auto firstLive =
            std::find_if(order.begin(), order.end(), [](const TBg* m) { return FollowsRates(*m); });
        Build(std::vector<TBg*>(order.begin(), firstLive), context, key);
    }
    if (!kept_.empty()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, image_);
        painter.restore();
    }
    TPaintContext member = context;
    member.LayerCheck = 0;
    for (size_t i = kept_.size(); i < order.size(); ++i)
        order[i]->Paint(canvas, member);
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
