// The logo kept from an earlier start: read back only for the look it was drawn from, refused
// when cut short or broken, and replaced by the next drawing that differs.
#include "shell/KeptLogo.h"

#include "platform/FileStamp.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

TLogoLook ShippedLook() {
    TLogoWindow window;
    return window.StartupLook();
}

TEST(KeptLogo, ReadBackForTheLookItWasDrawnFromOnly) {
    const TLogoLook look = ShippedLook();
    const std::string path = KeptLogoPath();
    EXPECT_TRUE(ReadKeptLogo(path, look).isNull());
    const QImage drawn = DrawAndKeepLogo(look, path, {});
    EXPECT_EQ(drawn, DrawLogo(look));
    const QImage kept = ReadKeptLogo(path, look);
    EXPECT_EQ(kept, drawn);
    EXPECT_EQ(kept.devicePixelRatio(), drawn.devicePixelRatio());

    const std::pair<const char*, std::function<void(TLogoLook&)>> changes[] = {
        {"version", [](TLogoLook& l) { l.Version += "1"; }},
        {"version colour", [](TLogoLook& l) { l.VersionColour = Qt::red; }},
        {"version place", [](TLogoLook& l) { l.VersionTop += 1; }},
        {"title font", [](TLogoLook& l) { l.TitleFont.setBold(false); }},
        {"pixel ratio", [](TLogoLook& l) { l.PixelRatio = 2; }},
        {"size", [](TLogoLook& l) { l.Size.rwidth() += 1; }},
        {"picture", [](TLogoLook& l) {
             l.Picture = QImage(300, 200, QImage::Format_RGB32);
             l.Picture.fill(Qt::blue);
         }},
    };
    for (const auto& [what, change] : changes) {
        TLogoLook other = look;
        change(other);
        EXPECT_TRUE(ReadKeptLogo(path, other).isNull()) << what;
    }
    // One bitmap against another of the same size.
    TLogoLook branded = look;
    branded.Picture = QImage(300, 200, QImage::Format_RGB32);
    branded.Picture.fill(Qt::blue);
    DrawAndKeepLogo(branded, path, {});
    branded.Picture.setPixelColor(5, 5, Qt::yellow);
    EXPECT_TRUE(ReadKeptLogo(path, branded).isNull());
}

// A drawing equal to the kept logo leaves the file alone; one that differs replaces a stale or
// broken file.
TEST(KeptLogo, BrokenOrStaleFileRefusedAndReplaced) {
    const TLogoLook look = ShippedLook();
    const std::string path = KeptLogoPath();
    const QImage drawn = DrawAndKeepLogo(look, path, {});
    const FileStamp written = FileStamp::Of(path);
    DrawAndKeepLogo(look, path, ReadKeptLogo(path, look));
    EXPECT_EQ(FileStamp::Of(path), written);

    const std::string whole = test::ReadFile(path);
    std::string flipped = whole;
    flipped[0] ^= 1;
    const std::string broken[] = {"", whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
                                  whole + "x", flipped};
    for (const std::string& text : broken) {
        test::WriteFile(path, text);
        const QImage kept = ReadKeptLogo(path, look);
        EXPECT_TRUE(kept.isNull()) << text.size();
        DrawAndKeepLogo(look, path, kept);
        EXPECT_EQ(ReadKeptLogo(path, look), drawn);
    }

    TLogoLook older = look;
    older.Version = "Build 0.9 - 1";
    DrawAndKeepLogo(older, path, {});
    EXPECT_TRUE(ReadKeptLogo(path, look).isNull());
    DrawAndKeepLogo(look, path, {});
    EXPECT_EQ(ReadKeptLogo(path, look), drawn);
}

} // namespace
} // namespace korvane
