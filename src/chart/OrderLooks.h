#pragma once
#include "chart/ChartObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane {

// The look a user gave one order or position line, kept per id apart from the line (which is
// rebuilt whenever orders change): label place and value, colours, width, font, own-look flag
// and comment. A comment read from a desktop is owned by the model until a line takes it; a
// comment taken over from a line stays the line's. Main thread; a missing required attribute
// raises EXMLError.
class TOrderPropertyModel {
public:
    TOrderPropertyModel();
    ~TOrderPropertyModel();
    TOrderPropertyModel(const TOrderPropertyModel&) = delete;
    TOrderPropertyModel& operator=(const TOrderPropertyModel&) = delete;

    // Nothing unless the node is a "TOrderPropertyModel" element.
    void LoadFromXML(const TChartObjectContext& context, const pugi::xml_node& node);
    pugi::xml_node SaveToXML(pugi::xml_node parent) const;

    // The model's own comment handed to a line (the model keeps none).
    std::unique_ptr<TBg> TakeComment();
    // Refers to a line's comment for saving (not owned).
    void ReferComment(TBg* comment);
    // Keeps the comment of a line that is freed, until a line of this id takes it back.
    void AdoptComment(std::unique_ptr<TBg> comment);
    TBg* Comment() const { return comment_; }
    bool OwnsComment() const { return ownsComment_; }
    // Whether it holds what a new line lacks: its own look, a label placed by hand or a comment.
    bool HoldsOwnLook() const { return OwnLook || !DefaultRect || comment_; }

    TRect LabelRect;
    bool DefaultRect = true;
    int32_t Id = 0;
    bool Used = false;
    double LabelValue = 0;
    int32_t LabelShift = 0;
    TColor LineColor = clBlack;
    TColor LabelBackground = clBlack;
    int32_t LineWidth = 1;
    TColor LabelTextColor = clBlack;
    TFontDesc Font;
    bool OwnLook = false;
    TColor LabelDownColor = clBlack;
    TColor LabelDownBackground = clBlack;

private:
    TBg* comment_ = nullptr;
    bool ownsComment_ = false;
};

// One chart's looks of one kind of line, saved under its own element name: orders, percent-
// allocation orders, open positions, summary positions, percent-allocation positions. Only the
// looks a chart asked for since it was loaded are saved again, and of those only the ones that
// hold a look of their own (a chart of thousands of trades saves none for lines left as they came).
class TOrderPropertyList {
public:
    explicit TOrderPropertyList(std::string elementName = "TOrderPropertyList");

    void Clear() {
        models_.clear();
        byId_.clear();
    }
    // Marks every model of that id used and answers the last; a new used one when none has it.
    // Found through an index: a chart asks once for each of thousands of trades.
    TOrderPropertyModel& GetOrAdd(int32_t id);
    // The same without adding: none when no model has that id.
    TOrderPropertyModel* FindUsed(int32_t id);
    // Nothing unless the node carries this list's element name.
    void LoadFromXML(const TChartObjectContext& context, const pugi::xml_node& node);
    pugi::xml_node SaveToXML(pugi::xml_node parent) const;
    int Count() const { return static_cast<int>(models_.size()); }
    TOrderPropertyModel& Items(int index) const { return *models_.at(static_cast<size_t>(index)); }
    const std::string& ElementName() const { return elementName_; }

private:
    void Append(std::unique_ptr<TOrderPropertyModel> model);

    std::string elementName_;
    std::vector<std::unique_ptr<TOrderPropertyModel>> models_;
    // The models of each id in list order (a loaded list may hold an id more than once).
    std::unordered_map<int32_t, std::vector<TOrderPropertyModel*>> byId_;
};

struct TPAMOrderPropertyList : TOrderPropertyList {
    TPAMOrderPropertyList() : TOrderPropertyList("TPAMOrderPropertyList") {}
};
struct TOpenPositionPropertyList : TOrderPropertyList {
    TOpenPositionPropertyList() : TOrderPropertyList("TOpenPositionPropertyList") {}
};
struct TSumPositionPropertyList : TOrderPropertyList {
    TSumPositionPropertyList() : TOrderPropertyList("TSumPositionPropertyList") {}
};
struct TPAMPositionPropertyList : TOrderPropertyList {
    TPAMPositionPropertyList() : TOrderPropertyList("TPAMPositionPropertyList") {}
};

} // namespace korvane
