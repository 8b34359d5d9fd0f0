/*
 * Exercises script value arithmetic and the point stream that holds one value per bar. Every
 * binary operator given U on either side returns U, and overflow or an infinite value raises
 * EScriptMathError instead of being stored. The stream is read through a cursor. SeekTo places the
 * cursor and returns the index it reads from. GetRelative(n) reads n bars before the cursor, and
 * Append writes just after it, so reads and writes both depend on the last seek. The median and
 * typical price streams compute their values on demand from the streams they are given.
 */
#include "script/ScriptValue.h"
#include "script/ExprArg.h"
#include "script/PointStream.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace korvane;

namespace {


} // namespace

TEST(ScriptValue, OperatorsFollowTheUndefinedRule) {
    using Binary = std::function<TScriptValue(const TScriptValue&, const TScriptValue&)>;
    struct Case {
        const char* name;
        Binary op;
        TScriptValue a, b, expected;
    };
    // The divisor 1e-18 still divides, but 1e-19 yields U, because it lies below ArgEpsilon, about
    // 5.42e-19, checked further down. Or and And return 1 or 0 and count any nonzero as true:
    // Or(0, -2) is 1.
    const std::vector<Case> cases = {
        {"add", ValueAdd, D(1), D(2), D(3)},          {"sub", ValueSub, D(1), D(2), D(-1)},
        {"mul", ValueMul, D(3), D(2), D(6)},          {"div", ValueDiv, D(1), D(1e-18), D(1 / 1e-18)},
        {"div by tiny", ValueDiv, D(1), D(1e-19), U}, {"div by zero", ValueDiv, D(0), D(0), U},
        {"or", ValueOr, D(0), D(-2), D(1)},           {"or none", ValueOr, D(0), D(0), D(0)},
        {"and", ValueAnd, D(1), D(0.5), D(1)},        {"and none", ValueAnd, D(1), D(0), D(0)},
        {"min", ValueMin, D(1), D(-2), D(-2)},        {"max", ValueMax, D(1), D(-2), D(1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.name;
        EXPECT_EQ(c.op(U, c.b), U) << c.name;
        EXPECT_EQ(c.op(c.a, U), U) << c.name;
    }
    // Truth has no epsilon: 1e-300 still counts as nonzero, so Not gives 0.
    EXPECT_EQ(ValueNot(D(1e-300)), D(0));
    EXPECT_EQ(ValueNot(D(0)), D(1));
    EXPECT_EQ(ValueNot(U), U);
    EXPECT_EQ(ValueAbs(D(-2.5)), D(2.5));
    EXPECT_EQ(ValueAbs(MakeValue(true, -3)), U);

    // The sentinel 7 shows that a compare involving U returns false and leaves r untouched.
    // Otherwise r takes the sign of a minus b, so 2 against 1 gives 1.
    int r = 7;
    EXPECT_FALSE(ValueCompare(U, D(1), r));
    EXPECT_FALSE(ValueCompare(D(1), U, r));
    EXPECT_EQ(r, 7);
    ASSERT_TRUE(ValueCompare(D(2), D(1), r));
    EXPECT_EQ(r, 1);
    ASSERT_TRUE(ValueCompare(D(1), D(2), r));
    EXPECT_EQ(r, -1);
    ASSERT_TRUE(ValueCompare(D(2), D(2), r));
    EXPECT_EQ(r, 0);
}

TEST(ScriptValue, OverflowRaisesInsteadOfStoringInfinity) {
    // 1e300 times 1e300, 1.7e308 plus itself and 1e300 divided by 1e-10 all exceed the largest
    // double, about 1.8e308.
    EXPECT_THROW(ValueMul(D(1e300), D(1e300)), EScriptMathError);
    EXPECT_THROW(ValueAdd(D(1.7e308), D(1.7e308)), EScriptMathError);
    EXPECT_THROW(ValueDiv(D(1e300), D(1e-10)), EScriptMathError);
    // Unlike ValueDiv(0, 0), which returns U, CheckedDivide raises on any zero divisor, even 0/0.
    EXPECT_THROW(CheckedDivide(1, 0), EScriptMathError);
    EXPECT_THROW(CheckedDivide(0, 0), EScriptMathError);
    EXPECT_NEAR(ArgEpsilon, 5.421e-19, 1e-22);

    TstreamPointDataBrowser s;
    // The infinite value is refused before it is stored, so LastIndex stays -1 and the next Append
    // lands at index 0.
    EXPECT_THROW(s.Append(D(std::numeric_limits<double>::infinity())), EScriptMathError);
    EXPECT_EQ(s.LastIndex(), -1);
    s.Append(MakeValue(true, 0));
    EXPECT_EQ(s.LastIndex(), 0);
}

TEST(PointStream, CursorReadsAroundTheData) {
    TstreamPointDataBrowser s(100);
    EXPECT_EQ(s.LastIndex(), -1);
    EXPECT_EQ(s.GetCurrent(), U);
    // On an empty stream SeekTo returns -1.
    EXPECT_EQ(s.SeekTo(0), -1);

    s.Append(D(1));
    s.Append(D(2));
    s.Append(D(3));
    EXPECT_EQ(s.SeekTo(1), 1);
    EXPECT_EQ(s.GetCurrent(), D(2));
    // Positive offsets look back. From index 1, GetRelative(1) reads index 0 and GetRelative(-1)
    // reads index 2, while offsets reaching index -1 or 3 give U.
    EXPECT_EQ(s.GetRelative(1), D(1));
    EXPECT_EQ(s.GetRelative(-1), D(3));
    EXPECT_EQ(s.GetRelative(2), U);
    EXPECT_EQ(s.GetRelative(-2), U);

    // Seeking past the end returns LastIndex 2, but CurrentIndex stays 5. GetCurrent is therefore
    // U, and GetRelative(3) reaches back to index 2.
    EXPECT_EQ(s.SeekTo(5), 2);
    EXPECT_EQ(s.GetCurrent(), U);
    EXPECT_EQ(s.GetRelative(3), D(3));
    EXPECT_EQ(s.GetRelative(4), D(2));
    EXPECT_EQ(s.GetRelative(2), U);
    EXPECT_EQ(s.CurrentIndex(), 5);

    // SeekTo(-1) returns 0, yet GetCurrent gives U.
    EXPECT_EQ(s.SeekTo(-1), 0);
    EXPECT_EQ(s.GetCurrent(), U);

    s.SeekTo(0);
    // With the cursor at 0, DropLast takes the three-value stream down to LastIndex -1.
    s.DropLast();
    EXPECT_EQ(s.LastIndex(), -1);
}

TEST(PointStream, AppendOverwritesAtTheCursorAndTrimDropsUndefinedTail) {
    TstreamPointDataBrowser s;
    for (double v : {1.0, 2.0, 3.0})
        s.Append(D(v));
    s.SeekTo(0);
    // Append writes at the cursor plus one and moves the cursor there, so index 0 and index 2 keep
    // their values.
    s.Append(D(9)); // rewrites bar 1 and keeps bar 2
    EXPECT_EQ(s.At(1), D(9));
    EXPECT_EQ(s.At(2), D(3));
    EXPECT_EQ(s.CurrentIndex(), 1);

    s.SeekEnd();
    s.Append(U);
    s.Append(U);
    // The two U values at indexes 3 and 4 are trimmed, so LastIndex is back to 2.
    s.TrimUndefinedTail();
    EXPECT_EQ(s.LastIndex(), 2);
    // RequestDepth returns the stream itself and keeps the largest depth asked for, so 10 after 50
    // leaves 50.
    EXPECT_EQ(s.RequestDepth(50), &s);
    s.RequestDepth(10);
    EXPECT_EQ(s.RequestedDepth(), 50);
    s.Clear();
    EXPECT_EQ(s.LastIndex(), -1);
}

// Whole blocks and single values appended across the stream's growth keep every earlier value;
// a full rewrite starts from nothing whatever the stream held.
TEST(PointStream, GrowthKeepsValuesAndRewritesStartAfresh) {
    // Index 0 holds -1, and the column fills indexes 1 to 3000, so the NaN at column[7] lands at
    // index 8 as U.
    TstreamPointDataBrowser s;
    s.Append(D(-1));
    std::vector<double> column(3000);
    for (size_t k = 0; k < column.size(); ++k)
        column[k] = static_cast<double>(k);
    column[7] = NAN;
    ASSERT_TRUE(s.AppendColumn(column.data(), 3000));
    const double defined[] = {5, 6, NAN, 8};
    // AppendDefined stores 5 and 6 at indexes 3001 and 3002 and stops at the NaN, returning 2. The
    // 5000 single appends then end at 3002 + 5000 = 8002, holding 10000 + 4999.
    EXPECT_EQ(s.AppendDefined(defined, 4), 2);
    for (int k = 0; k < 5000; ++k) {
        s.SeekTo(s.LastIndex());
        s.Append(D(10000 + k));
    }
    EXPECT_EQ(s.LastIndex(), 8002);
    EXPECT_EQ(s.At(0), D(-1));
    EXPECT_EQ(s.At(8), U);
    EXPECT_EQ(s.At(3000), D(2999));
    EXPECT_EQ(s.At(3002), D(6));
    EXPECT_EQ(s.At(8002), D(14999));

    // OverwriteTail(20000, 10) makes a 20000-long stream in which only indexes 19990 to 19999 are
    // written and the rest read U. Overwrite(20000) hands out all 20000 slots. Either way, 15000
    // appends then end at index 34999, and GetRelative(15000) from there reads index 19999.
    for (const int kept : {10, 20000}) {
        double* tail = kept < 20000 ? s.OverwriteTail(20000, kept) : s.Overwrite(20000);
        std::fill_n(tail, kept, 0.5);
        for (int k = 0; k < 15000; ++k) {
            s.SeekTo(s.LastIndex());
            s.Append(D(k));
        }
        EXPECT_EQ(s.LastIndex(), 34999) << kept;
        EXPECT_EQ(s.At(19990), D(0.5)) << kept;
        EXPECT_EQ(s.At(19989), kept == 10 ? U : D(0.5)) << kept;
        EXPECT_EQ(s.At(0), kept == 10 ? U : D(0.5)) << kept;
        EXPECT_EQ(s.At(20000), D(0)) << kept;
        EXPECT_EQ(s.At(34999), D(14999)) << kept;
        s.SeekTo(34999);
        EXPECT_EQ(s.GetRelative(15000), D(0.5)) << kept;
    }
}

TEST(PriceStreams, MedianAndTypicalAreUndefinedWhenAComponentIs) {
    TstreamPointDataBrowser high, low, close;
    high.Append(D(4));
    low.Append(D(2));
    close.Append(U);
    high.Append(D(6));
    low.Append(D(3));
    close.Append(D(3));
    // The price streams hold pointers to high, low and close, which must outlive them.
    TmedianPriceInputStream median(&high, &low);
    TtypicalPriceInputStream typical(&high, &low, &close);
    // The median stream is never sought itself, yet it reads bar 1 after typical.SeekTo(1),
    // because both read through the same high and low streams. At bar 1 the median is (6+3)/2 =
    // 4.5 and the typical price is (6+3+3)/3 = 4. At bar 0 the close is U, so the typical price is
    // U too.
    EXPECT_EQ(typical.SeekTo(1), 1);
    EXPECT_EQ(median.GetCurrent(), D(4.5));
    EXPECT_EQ(median.GetRelative(1), D(3));
    EXPECT_EQ(typical.GetCurrent(), D(4));
    EXPECT_EQ(typical.GetRelative(1), U);
    EXPECT_EQ(typical.LastIndex(), 1);
}

TEST(KODateTime, DecodesPartsWithMondayFirst) {
    const TKODateTime sunday(EncodeDateTime(2026, 12, 13, 14, 5, 6, 789));
    // The first encoded day is a Sunday and decodes to 7. The next day decodes to 1 and the
    // following Saturday to 6.
    EXPECT_EQ(sunday.DayOfWeek, 7);
    EXPECT_EQ(sunday.Year, 2026);
    EXPECT_EQ(sunday.Hour, 14);
    EXPECT_EQ(sunday.MSec, 789);
    EXPECT_EQ(TKODateTime(EncodeDateTime(2026, 12, 14)).DayOfWeek, 1);
    EXPECT_EQ(TKODateTime(EncodeDateTime(2026, 12, 19)).DayOfWeek, 6);
}
