#include "grids/MessageItems.h"

#include "core/Dictionary.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace korvane {

std::string MessageKindCaption(int kind) {
    switch (kind) {
    case 0:
        return Dictionary().GetText("MessagesWindowMessageTypeError", "Error");
    case 6:
        return Dictionary().GetText("MessagesWindowMessageTypeRequest", "Request(User)");
    case 7:
        return Dictionary().GetText("MessagesWindowMessageTypeConfirm", "Confirm");
    case 8:
        return Dictionary().GetText("MessagesWindowMessageTypeUpdate", "Update");
    case 9:
        return Dictionary().TextById(5064, "Request (Trading System)");
    case 10:
        return Dictionary().TextById(5063, "Alert (Trading System)");
    case 11:
        return "Information(Trading System)";
    case 12:
        return Dictionary().TextById(7063, "Request (1CO)");
    default:
        return "Message";
    }
}

int MessageKindImageIndex(int kind) {
    switch (kind) {
    case 0:
        return 1;
    case 6:
    case 9:
    case 12:
        return 4;
    case 7:
    case 8:
        return 5;
    default:
        return 0;
    }
}

std::string MessageActionName(int actionIndex) {
    static const char* const names[] = {
        "New position", "Close position", "Create stop",          "Create limit",         "Create order",
        "Update stop",  "Update limit",   "Update order",         "Remove stop",          "Remove limit",
        "Remove order", "Error",          "Create initial order", "Remove initial order", ""};
    return actionIndex >= 0 && actionIndex < 15 ? names[actionIndex] : std::string();
}

std::string MessageText(const TmsgItem& item) {
    std::string text = MessageActionName(item.Action) + " ";
    for (int i = 0; i < item.TextCount; ++i)
        text += " " + item.DisplayTexts[i];
    return text;
}

std::string MessageLine(const TmsgItem& item) {
    return FormatDateTime("mm.dd.yyyy hh:nn:ss", item.Time) + "\t" + MessageKindCaption(item.Kind) + "\t" +
           MessageText(item);
}

const TmsgItem& TmsgItemsList::Add(int kind, int action, TDateTime time,
                                   const std::vector<std::string>& texts) {
    // Strictly increasing times keep the order of arrival when the log is sorted by time.
    if (const TmsgItem* last = Last(); last && time <= last->Time)
        time = last->Time + 1.0 / MsPerDay;
    auto item = std::make_unique<TmsgItem>();
    item->Time = time;
    item->Kind = kind;
    item->Action = action;
    item->TextCount = std::min(static_cast<int>(texts.size()), MaxMessageTexts);
    const auto kept = texts.begin() + item->TextCount;
    item->DisplayTexts.reserve(size_t(item->TextCount));
    for (auto text = texts.begin(); text != kept; ++text)
        item->DisplayTexts.push_back(RemoveLineBreaks(*text));
    if (!std::equal(texts.begin(), kept, item->DisplayTexts.begin()))
        item->RawTexts.assign(texts.begin(), kept);
    items_.push_back(std::move(item));
    return *items_.back();
}

void TmsgItemsList::Clear() {
    items_.clear();
}

} // namespace korvane
