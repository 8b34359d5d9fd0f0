#pragma once
#include "core/ActivityLogSink.h"
#include "core/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// The lines of the Activity Log and the texts they show. Main thread only, apart from
// TMessageWindowDataModel, which the adding thread builds.

// Kind caption of a line ("Error", "Confirm", ...), localised where the kind has a term;
// "Message" for a kind without a caption.
std::string MessageKindCaption(int kind);
// Picture of a kind in the log's image list (0 to 5).
int MessageKindImageIndex(int kind);
// Action text of index 0 to 14; empty for any other (callers pass 255 for none).
std::string MessageActionName(int actionIndex);

// One queued line, as the adding thread passed it.
struct TMessageWindowDataModel {
    TDateTime Time = 0;
    MessageKind Kind = 0;
    uint8_t ActionIndex = NoActionIndex;
    std::vector<std::string> Texts;
};

constexpr int MaxMessageTexts = 8;

// One line of the log: the first eight texts, without line breaks and as passed. A batch
// brings tens of thousands of lines: the texts as passed are kept apart only when one had a
// line break.
struct TmsgItem {
    TDateTime Time = 0;
    int32_t Kind = 0;
    int32_t Action = 0;
    std::vector<std::string> DisplayTexts; // TextCount of them
    std::vector<std::string> RawTexts;     // none, or TextCount
    int32_t TextCount = 0;
    const std::string& RawText(int i) const { return RawTexts.empty() ? DisplayTexts.at(i) : RawTexts.at(i); }
};

// The action name, then one blank, then a blank and each text (untrimmed).
std::string MessageText(const TmsgItem& item);
// Time "mm.dd.yyyy hh:nn:ss", tab, kind caption, tab, message text: a line of the saved log.
std::string MessageLine(const TmsgItem& item);

// The log's lines in order of arrival, with strictly increasing times.
class TmsgItemsList {
public:
    // Appends a line; a time not later than the last line's becomes that time plus 1 ms.
    const TmsgItem& Add(int kind, int action, TDateTime time, const std::vector<std::string>& texts);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const TmsgItem& Items(int index) const { return *items_.at(index); }
    // The last line added; null when empty.
    const TmsgItem* Last() const { return items_.empty() ? nullptr : items_.back().get(); }

private:
    std::vector<std::unique_ptr<TmsgItem>> items_;
};

} // namespace korvane
