/*
 * Keeps the look a user gave each order or position line, by id, and reads and writes those looks
 * as desktop XML. TOrderPropertyList owns its models in a vector and indexes them by id in byId_.
 * Append keeps the two in step, so every model enters through it. Each model's comment is either
 * owned or only referred to, as ownsComment_ records: TakeComment hands an owned one out,
 * ReferComment points at a line's comment, and AdoptComment takes one over. Saving writes only the
 * models that FindUsed or GetOrAdd marked used.
 */
#include "chart/OrderLooks.h"

#include "chart/ChartObjectReaders.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/XMLUtils.h"

namespace korvane {

namespace {
constexpr const char* ModelElement = "TOrderPropertyModel";
}

TOrderPropertyModel::TOrderPropertyModel() = default;

// Only an owned comment is freed; a referred one belongs to its line.
TOrderPropertyModel::~TOrderPropertyModel() {
    if (ownsComment_)
        delete comment_;
}

std::unique_ptr<TBg> TOrderPropertyModel::TakeComment() {
    // A referred comment is not handed out (the result is empty), but the model drops its pointer
    // in both cases.
    std::unique_ptr<TBg> comment(ownsComment_ ? comment_ : nullptr);
    comment_ = nullptr;
    ownsComment_ = false;
    return comment;
}

void TOrderPropertyModel::ReferComment(TBg* comment) {
    // A previously owned comment is freed unless it is the very pointer passed in; passing it
    // keeps it alive but no longer owned.
    if (ownsComment_ && comment_ != comment)
        delete comment_;
    comment_ = comment;
    ownsComment_ = false;
}

void TOrderPropertyModel::AdoptComment(std::unique_ptr<TBg> comment) {
    // Frees any owned comment first. A null argument leaves the model with no comment and owning
    // none.
    ReferComment(nullptr);
    comment_ = comment.release();
    ownsComment_ = comment_ != nullptr;
}

void TOrderPropertyModel::LoadFromXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    if (std::string_view(node.name()) != ModelElement)
        return;
    Id = ReadIntAttr(node, "orderid");
    DefaultRect = ReadIntAttr(node.child("defRect"), "rdf") != 0;
    const pugi::xml_node gp = node.child("GP");
    // Nothing is read when no "PlainText" reader is registered. Each child is adopted in turn, so
    // with several, AdoptComment frees the earlier ones and the last is kept.
    if (gp.attribute("hasComment"))
        if (const TChartObjectReader* reader = FindChartObjectReader("PlainText"))
            for (pugi::xml_node child : gp.children("PlainText")) {
                AdoptComment((*reader)(context, child));
            }
    LineColor = ReadIntAttr(gp, "myColor");
    LineWidth = ReadIntAttr(gp, "myLineWidth");
    OwnLook = ReadIntAttr(gp, "FmyDiferent") != 0;
    LabelTextColor = ReadIntAttr(gp, "myLabelColor");
    ReadFontAttributes(gp, Font);
    // These three colours are optional; when missing, they keep their earlier values (clBlack in a
    // new model).
    if (gp.attribute("myLBColor"))
        LabelBackground = ReadIntAttr(gp, "myLBColor");
    if (gp.attribute("myLBdownColor"))
        LabelDownColor = ReadIntAttr(gp, "myLBdownColor");
    if (gp.attribute("myLBdownBColor"))
        LabelDownBackground = ReadIntAttr(gp, "myLBdownBColor");
    const pugi::xml_node r = node.child("TRect");
    LabelRect = {ReadIntAttr(r, "Left"), ReadIntAttr(r, "Top"), ReadIntAttr(r, "Right"),
                 ReadIntAttr(r, "Bottom")};
    std::string value;
    ReadAttr(r, "realValue", value);
    // Read as text and converted with StrToFloatAnySep; SaveToXML writes it through
    // FloatTextWithPoint.
    LabelValue = StrToFloatAnySep(value);
    LabelShift = ReadIntAttr(r, "intShift");
}

pugi::xml_node TOrderPropertyModel::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child(ModelElement);
    WriteIntAttr(e, "orderid", Id);
    pugi::xml_node def = e.append_child("defRect");
    WriteIntAttr(def, "rdf", DefaultRect ? 1 : 0);
    pugi::xml_node gp = e.append_child("GP");
    WriteIntAttr(gp, "myColor", LineColor);
    WriteIntAttr(gp, "myLineWidth", LineWidth);
    WriteIntAttr(gp, "FmyDiferent", OwnLook ? 1 : 0);
    WriteIntAttr(gp, "myLabelColor", LabelTextColor);
    WriteIntAttr(gp, "myLBColor", LabelBackground);
    WriteIntAttr(gp, "myLBdownColor", LabelDownColor);
    WriteIntAttr(gp, "myLBdownBColor", LabelDownBackground);
    // The comment is written inside "GP" together with the "hasComment" flag that LoadFromXML
    // looks for.
    if (comment_) {
        WriteAttr(gp, "hasComment", "1");
        comment_->SaveToXML(gp, nullptr);
    }
    WriteFontAttributes(gp, Font);
    pugi::xml_node r = e.append_child("TRect");
    WriteIntAttr(r, "Left", LabelRect.Left);
    WriteIntAttr(r, "Top", LabelRect.Top);
    WriteIntAttr(r, "Right", LabelRect.Right);
    WriteIntAttr(r, "Bottom", LabelRect.Bottom);
    WriteAttr(r, "realValue", FloatTextWithPoint(FloatToStr(LabelValue)));
    WriteIntAttr(r, "intShift", LabelShift);
    return e;
}

TOrderPropertyList::TOrderPropertyList(std::string elementName) : elementName_(std::move(elementName)) {}

void TOrderPropertyList::Append(std::unique_ptr<TOrderPropertyModel> model) {
    // The pointer is taken before the move; it stays valid because moving a unique_ptr keeps the
    // object where it is.
    byId_[model->Id].push_back(model.get());
    models_.push_back(std::move(model));
}

TOrderPropertyModel* TOrderPropertyList::FindUsed(int32_t id) {
    const auto found = byId_.find(id);
    if (found == byId_.end())
        return nullptr;
    // Every model of the id is marked, so the duplicates are saved too and the same last one still
    // wins when read back.
    for (TOrderPropertyModel* m : found->second)
        m->Used = true;
    return found->second.back();
}

TOrderPropertyModel& TOrderPropertyList::GetOrAdd(int32_t id) {
    if (TOrderPropertyModel* found = FindUsed(id))
        return *found;
    auto model = std::make_unique<TOrderPropertyModel>();
    model->Id = id;
    model->Used = true;
    Append(std::move(model));
    // Marked used, so SaveToXML considers it once it holds a look of its own.
    return *models_.back();
}

void TOrderPropertyList::LoadFromXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    // A node with another name loads nothing. A matching one appends to the models already held,
    // without clearing them.
    if (elementName_ != node.name())
        return;
    for (pugi::xml_node child : node.children(ModelElement)) {
        auto model = std::make_unique<TOrderPropertyModel>();
        try {
            model->LoadFromXML(context, child);
        } catch (const std::exception& e) {
            // A damaged look costs only its own line's look; the others still load.
            LogFailure("reading the saved look of trade line " +
                           std::string(child.attribute("orderid").value()) + " in \"" + elementName_ + "\"",
                       e);
            // A model that fails to load is dropped and never reaches byId_.
            continue;
        }
        Append(std::move(model));
    }
}

pugi::xml_node TOrderPropertyList::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child(elementName_.c_str());
    for (const auto& m : models_)
        // A record left as a new line has it says nothing; one of several of its id still
        // decides which of them wins when read back.
        if (m->Used && (m->HoldsOwnLook() || byId_.at(m->Id).size() > 1))
            m->SaveToXML(e);
    return e;
}

} // namespace korvane
