// The check of a typed constant against its parameter's kind and bounds.
#include "alerts/ui/ConstantsCheck.h"

#include "script/SignalProperty.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(ConstantsCheck, TypedValuesAgainstKindAndBounds) {
    // The arguments are the default 14 and the bounds 1..100; both bounds are inclusive, as the
    // cases for "1" and "100" show.
    TBoundIntegerSP bounded(14, 1, 100);
    bounded.DisplayName = "Period";
    TboundDoubleSP real;
    real.MinValue = 0;
    real.MaxValue = 1;
    real.DisplayName = "Ratio";
    TDoubleSP plain;
    plain.DisplayName = "Shift";
    const TConstantsTexts texts;
    struct Case {
        const TSignalProperty* parameter;
        const char* text;
        const char* error; // none: accepted
    };
    // The integer parameter rejects "1.5" as a format error. The real's bounds read "0...1". The
    // unbounded double accepts "-2,5" with a comma, but its "abc" error is worded as an integer
    // format error.
    for (const Case c : {Case{&bounded, "1", nullptr}, Case{&bounded, "100", nullptr},
                         Case{&bounded, "0", "Parameter 'Period' mast be in bounds 1..100"},
                         Case{&bounded, "101", "Parameter 'Period' mast be in bounds 1..100"},
                         Case{&bounded, "1.5", "Parameter 'Period' has invalid integer format"},
                         Case{&real, "1", nullptr}, Case{&real, "1.5", "Parameter 'Ratio' mast be in bounds 0...1"},
                         Case{&plain, "abc", "Parameter 'Shift' has invalid integer format"},
                         Case{&plain, "-2,5", nullptr}}) {
        // An empty optional means the text was accepted; value_or("") lets one comparison cover
        // both outcomes.
        const std::optional<std::string> error = CheckConstantText(*c.parameter, c.text, texts);
        EXPECT_EQ(error.value_or(""), c.error ? c.error : "") << c.text;
    }
}
