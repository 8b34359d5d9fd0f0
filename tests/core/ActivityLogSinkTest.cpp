#include "core/ActivityLogSink.h"
#include "core/Color.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

struct RecordingSink : IActivityLogSink {
    struct Line {
        MessageKind kind;
        uint8_t action;
        std::vector<std::string> texts;
        TDateTime time;
    };
    std::vector<Line> lines;
    void AddMessage(MessageKind kind, uint8_t actionIndex, const std::vector<std::string>& texts,
                    TDateTime time) override {
        lines.push_back({kind, actionIndex, texts, time});
    }
};

} // namespace

TEST(ActivityLogSink, EntriesGoToTheRegisteredSinkOnly) {
    AddActivityLogEntry(MessageKindError, 11, {"lost"}, 1.0); // none registered: nothing happens
    auto sink = std::make_shared<RecordingSink>();
    SetActivityLogSink(sink);
    AddActivityLogEntry(MessageKindError, 11, {"order container error: x", "b"}, 2.5);
    SetActivityLogSink(nullptr);
    AddActivityLogEntry(MessageKindError, NoActionIndex, {"after"}, 3.0);
    ASSERT_EQ(sink->lines.size(), 1u);
    EXPECT_EQ(sink->lines[0].kind, 0);
    EXPECT_EQ(sink->lines[0].action, 11);
    EXPECT_EQ(sink->lines[0].texts, (std::vector<std::string>{"order container error: x", "b"}));
    EXPECT_EQ(sink->lines[0].time, 2.5);
}

TEST(Color, ContrastTextColorByMeanBrightness) {
    EXPECT_EQ(ContrastTextColor(0xFFFFFF), 0);
    EXPECT_EQ(ContrastTextColor(0x000000), 0xFFFFFF);
    EXPECT_EQ(ContrastTextColor(0x808080), 0);        // mean 128
    EXPECT_EQ(ContrastTextColor(0x7F8080), 0xFFFFFF); // mean 127.67
    EXPECT_EQ(ContrastTextColor(0x0000FF), 0xFFFFFF); // pure red is dark on average
    const int32_t window = static_cast<int32_t>(0xFF000005);
    EXPECT_EQ(ContrastTextColor(window), 0); // white by default
    SetSystemColorResolver([](int) { return 0x202020u; });
    EXPECT_EQ(ContrastTextColor(window), 0xFFFFFF);
    SetSystemColorResolver(nullptr);
}
