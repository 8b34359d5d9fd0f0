// The check a new price range passes before a pane shows it: one price, or a range the axis
// would need over 10240 steps of the new price per pixel for, is refused with a message.
#include "chart/VGridDescr.h"
#include "chartwin/ScaleOptionsDialog.h"
#include "core/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane;

TEST(PriceRangeCheck, OnePriceAndTooFineAScaleAreRefusedWithTheirMessage) {
    // 200 pixels over 1.1 to 1.3: a new range under 0.2 / 10240 × 200 = 0.0039 is too fine.
    TVGridDescr axis;
    axis.SetTopExtension(0);
    axis.SetBottomExtension(0);
    axis.SetLength(200);
    axis.SetRange(1.1, 1.3);
    const double origin = axis.Origin(), span = axis.Span();
    std::vector<std::string> told;
    SetMessageBoxHandler(
        [&](const std::string& text, const std::string&, TMsgDlgType) { told.push_back(text); });
    struct Case {
        double max, min;
        bool accepted;
        const char* message;
    };
    for (const Case c : {Case{1.2, 1.2, false, "Min and Max value can not be equals"},
                         Case{1.2 + 5e-11, 1.2, false, "Min and Max value can not be equals"},
                         Case{1.203, 1.2, false, "New scale is too beeg"}, Case{1.204, 1.2, true, ""},
                         Case{1.25, 1.15, true, ""}}) {
        told.clear();
        EXPECT_EQ(CheckScale(axis, c.max, c.min), c.accepted) << c.max << " " << c.min;
        EXPECT_EQ(told, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.max << " " << c.min;
    }
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(axis.Origin(), origin);
    EXPECT_EQ(axis.Span(), span);
}
