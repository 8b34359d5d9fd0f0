/*
 * Drives the flow layout and the self-sizing controls on real widgets and checks pixel positions
 * and sizes. FlowHost gives each test a host widget and a TflowLayout on it, and Add creates,
 * sizes and registers a control in one step. Each test sets layout options first, then calls
 * DoLayout or CanResize, and reads positions and sizes back. The self-sizing tests set a caption
 * and check that the control resized itself from font metrics plus a fixed margin.
 */
#include "core/ui/FlowLayout.h"
#include "core/ui/SelfSizingControls.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace korvane;

namespace {

// Owns the host through unique_ptr; the layout and each added control are created with the host as
// Qt parent, so they are destroyed with it.
struct FlowHost {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TflowLayout* flow = new TflowLayout(host.get());

    // The layout is built with the host as its parent, but the Host field is set separately here,
    // and the tests rely on it being set.
    FlowHost() { flow->Host = host.get(); }

    // Resizing before AddControl matters: the layout takes the control's current size as its
    // preferred size, which is what the expected positions are computed from.
    template <typename T = QWidget> T* Add(int w, int h) {
        auto* c = new T(host.get());
        c->resize(w, h);
        flow->AddControl(c);
        return c;
    }
};

struct FlowFixture : ::testing::Test, FlowHost {};

} // namespace

// Three 50-wide controls with a gap of 5 before, between and after them give 5+50+5+50+5+50+5 =
// 170, with x at 5, 60 and 115; the 20-high ones sit at (24-20)/2 = 2.
TEST_F(FlowFixture, SizeToRowFitsTheHostToOneRow) {
    flow->Gap = 5;
    flow->SizeToRow = true;
    QWidget* c[3] = {Add(50, 20), Add(50, 24), Add(50, 20)};
    flow->DoLayout();
    EXPECT_EQ(host->width(), 170);
    EXPECT_EQ(c[0]->x(), 5);
    EXPECT_EQ(c[1]->x(), 60);
    EXPECT_EQ(c[2]->x(), 115);
    // The line is as high as its tallest control; the others are centred in it.
    EXPECT_EQ(c[0]->y(), 2);
    EXPECT_EQ(host->height(), 24);
}

// Four 60-wide controls in a 130-wide host: two fit per line, and the expected x of 5 fits a
// 120-wide line centred in 130, (130-120)/2 = 5. The lines stack with no space between them, so
// the host ends 2 x 20 = 40 high.
TEST_F(FlowFixture, WrappedLinesFillByTheSameRule) {
    flow->LeadingGap = false;
    host->resize(130, 10);
    QWidget* c[4] = {Add(60, 20), Add(60, 20), Add(60, 20), Add(60, 20)};
    flow->DoLayout();
    EXPECT_EQ(c[0]->pos(), QPoint(5, 0));
    EXPECT_EQ(c[1]->pos(), QPoint(65, 0));
    EXPECT_EQ(c[2]->pos(), QPoint(5, 20));
    EXPECT_EQ(c[3]->pos(), QPoint(65, 20));
    EXPECT_EQ(host->height(), 40);
}

TEST_F(FlowFixture, ControlWiderThanTheHostGetsALineOfItsOwn) {
    struct Case {
        unsigned char alignment;
        int left;
    } cases[] = {{0, 4}, {1, -10}, {2, -24}};
    for (const Case& k : cases) {
        // A fresh host for each case, so the options of one case do not carry over into the next.
        FlowHost f;
        f.flow->Gap = 4;
        f.flow->LineGap = 3;
        f.flow->Alignment = k.alignment;
        f.host->resize(60, 10);
        QWidget* a = f.Add(80, 20);
        QWidget* b = f.Add(80, 20);
        f.flow->DoLayout();
        EXPECT_EQ(a->pos(), QPoint(k.left, 3)) << int(k.alignment);
        EXPECT_EQ(b->pos(), QPoint(k.left, 26)) << int(k.alignment);
        EXPECT_EQ(f.host->height(), 49);
    }
}

// Two buttons are widened to the wider one, 90.
TEST_F(FlowFixture, EqualWidthsOnlyForButtons) {
    flow->EqualWidth = true;
    flow->SizeToRow = true;
    auto* ok = Add<QPushButton>(60, 20);
    auto* cancel = Add<QPushButton>(90, 20);
    flow->DoLayout();
    EXPECT_EQ(ok->width(), 90);
    EXPECT_EQ(cancel->width(), 90);

    // With EqualWidthLimit 70 and a label among the controls, nothing is equalised, so ok stays
    // 60. Once the label is removed and only buttons are left, both get the limit of 70, which
    // narrows cancel from 90.
    flow->EqualWidthLimit = 70;
    ok->resize(60, 20);
    cancel->resize(90, 20);
    auto* label = Add<QLabel>(30, 20);
    flow->DoLayout();
    EXPECT_EQ(ok->width(), 60);
    EXPECT_EQ(label->width(), 30);
    flow->RemoveControl(label);
    flow->DoLayout();
    EXPECT_EQ(ok->width(), 70);
    EXPECT_EQ(cancel->width(), 70);
}

// A 50-wide control with a gap of 10 on each side widens a 40-wide host to 70. A host already
// wider, 200, is left as it is.
TEST_F(FlowFixture, GrowToWidestNeverShrinks) {
    flow->GrowToWidest = true;
    flow->Gap = 10;
    Add(50, 20);
    host->resize(40, 10);
    flow->DoLayout();
    EXPECT_EQ(host->width(), 70);
    host->resize(200, 10);
    flow->DoLayout();
    EXPECT_EQ(host->width(), 200);
}

// CanResize places the single control using the proposed height 81, not the host's current 61:
// (81-20)/2 = 30.5 gives y 30.
TEST_F(FlowFixture, CentreSingleCentresTheOnlyControlVertically) {
    flow->CentreSingle = true;
    flow->Alignment = 0;
    host->resize(100, 61);
    QWidget* c = Add(20, 20);
    int w = 100;
    int h = 81;
    bool resize = false;
    flow->CanResize(w, h, resize);
    EXPECT_EQ(c->y(), 30);
    EXPECT_EQ(host->size(), QSize(100, 61)); // the caller applies the new size itself
}

// A control that was never added gives Contains false, and removing it leaves the count unchanged.
// Items(1) with a single control throws std::out_of_range.
TEST_F(FlowFixture, ItemsAndMembership) {
    QWidget* a = Add(10, 10);
    QWidget other;
    EXPECT_TRUE(flow->Contains(a));
    EXPECT_FALSE(flow->Contains(&other));
    EXPECT_THROW(flow->Items(1), std::out_of_range);
    flow->RemoveControl(&other);
    EXPECT_EQ(flow->Count(), 1);
    flow->RemoveControl(a);
    EXPECT_EQ(flow->Count(), 0);
}

// The caption width is capped by the maximum width, 75, and raised to the minimum width, 75. The
// height becomes the font height plus 5, but a larger existing height, 60, is kept. Without
// constraints the width is the caption's advance plus 10.
TEST(SelfSizingControls, BitBtnKeepsWithinItsWidthConstraints) {
    TlayoutBitBtn button;
    button.resize(40, 10);
    button.setMaximumWidth(75);
    button.SetCaption(QStringLiteral("A rather long caption for a button"));
    EXPECT_EQ(button.width(), 75);
    const QFontMetrics fm(button.font());
    EXPECT_EQ(button.height(), fm.height() + 5);

    TlayoutBitBtn small;
    small.resize(40, 60);
    small.setMinimumWidth(75);
    small.SetCaption(QStringLiteral("OK"));
    EXPECT_EQ(small.width(), 75);
    EXPECT_EQ(small.height(), 60); // never lowered

    TlayoutBitBtn plain;
    plain.SetCaption(QStringLiteral("Apply"));
    EXPECT_EQ(plain.width(), QFontMetrics(plain.font()).horizontalAdvance(QStringLiteral("Apply")) + 10);
}

// The expected height counts only the non-empty lines: "Hello" and "World" give 2 x (font height +
// 4). The width is the wider line plus 15. An empty caption leaves 15 x 0.
TEST(SelfSizingControls, LabelCountsLinesAtLineFeeds) {
    TlayoutLabel label;
    const QFontMetrics fm(label.font());
    label.SetCaption(QStringLiteral("Hello\n\nWorld"));
    EXPECT_EQ(label.height(), 2 * (fm.height() + 4));
    EXPECT_EQ(label.width(), std::max(fm.horizontalAdvance(QStringLiteral("Hello")),
                                      fm.horizontalAdvance(QStringLiteral("World"))) +
                                 15);
    label.SetCaption(QString());
    EXPECT_EQ(label.size(), QSize(15, 0));
}

// Sixty words cannot fit in 200 pixels, so the width stops at the maximum and the height grows to
// at least five lines.
TEST(SelfSizingControls, WrappingLabelGrowsDownWithinItsMaximumWidth) {
    TlayoutLabel label;
    label.setWordWrap(true);
    label.setMaximumWidth(200);
    label.SetCaption(QString("word ").repeated(60).trimmed());
    EXPECT_EQ(label.width(), 200);
    EXPECT_GE(label.height(), 5 * (QFontMetrics(label.font()).height() + 4));
}

// Both controls take the caption's advance plus 20 as their width and keep the height they had, 17
// for the check box.
TEST(SelfSizingControls, CheckBoxAndRadioButtonAdd20) {
    TlayoutCheckBox check;
    check.resize(10, 17);
    check.SetCaption(QStringLiteral("Show grid"));
    EXPECT_EQ(check.width(), QFontMetrics(check.font()).horizontalAdvance(QStringLiteral("Show grid")) + 20);
    EXPECT_EQ(check.height(), 17);
    TlayoutRadioButton radio;
    radio.SetCaption(QStringLiteral("Bid"));
    EXPECT_EQ(radio.width(), QFontMetrics(radio.font()).horizontalAdvance(QStringLiteral("Bid")) + 20);
    EXPECT_EQ(radio.Caption(), QStringLiteral("Bid"));
}
