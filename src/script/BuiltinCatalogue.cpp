#include "script/BuiltinCatalogue.h"

#include "platform/TextCase.h"
#include "script/BuiltinSeries.h"

#include <algorithm>
#include <mutex>
#include <numbers>
#include <unordered_set>

namespace korvane {

namespace {

struct TOverloadRow {
    const char* Name;
    const char* Kinds; // V simple, S vector, T string
    bool KeepsResults;
    bool AcceptsUndefined;
    bool HasPrepare;
};

struct TCatalogueRow {
    const char* Category;
    const char* Name;
    const char* LongName;
    int ParamCount;
    int Term;
    const char* Help;
};

const char* const kCategories[] = {"Math",    "Indicators",        "Analysis tools", "Data Arrays",
                                   "Logical", "User's Indicators", "DateTime",       "Trading Info"};

// clang-format off
const TOverloadRow kOverloads[] = {
    {"prev", "", false, false, false},
    {"prev", "V", false, true, false},
    {"abs", "V", false, false, false},
    {"IsDefined", "S", true, true, false},
    {"IsUndefined", "S", true, true, false},
    {"mov", "SVV", true, false, true},
    {"sum", "SV", false, true, false},
    {"cum", "S", false, true, false},
    {"BarCount", "", false, true, false},
    {"BarIndex", "", false, true, false},
    {"AroonUP", "SV", false, false, false},
    {"AroonDOWN", "SV", false, false, false},
    {"maxPrice", "SV", false, false, false},
    {"HHV", "SV", false, false, false},
    {"highestsince", "VSS", true, false, false},
    {"minPrice", "SV", false, false, false},
    {"LLV", "SV", false, false, false},
    {"lowestsince", "VSS", true, false, false},
    {"HHVBars", "SV", false, false, false},
    {"LLVBars", "SV", false, false, false},
    {"highest", "S", false, false, false},
    {"highestbars", "S", false, false, false},
    {"lowest", "S", false, false, false},
    {"lowestbars", "S", false, false, false},
    {"current", "S", false, false, false},
    {"Blines", "SSVVV", false, false, false},
    {"Stdev", "SV", false, false, false},
    {"Stdev", "SVVS", false, false, true},
    {"Stdev", "SVV", false, false, true},
    {"prev", "SV", false, true, false},
    {"Ref", "SV", false, true, false},
    {"min", "VV", false, false, false},
    {"max", "VV", false, false, false},
    {"if", "VVV", false, true, false},
    {"MAupP", "SVV", true, false, false},
    {"MAdownP", "SVV", true, false, false},
    {"SAR", "VV", true, true, true},
    {"SAR", "SSSVV", true, true, true},
    {"ValueWhen", "VVS", true, true, true},
    {"Peak", "VSV", true, true, true},
    {"Trough", "VSV", true, true, true},
    {"TP", "", false, false, false},
    {"MP", "", false, false, false},
    {"Wilders", "SV", true, false, false},
    {"cross", "SS", false, true, false},
    {"eventCount", "T", false, false, false},
    {"evCnt", "T", false, false, false},
    {"AccountStatus", "", false, false, false},
    {"SymbolPoint", "", false, false, false},
    {"SymbolDigits", "", false, false, false},
    {"cos", "V", false, false, false},
    {"sin", "V", false, false, false},
    {"Floor", "V", false, false, false},
    {"ceiling", "V", false, false, false},
    {"exp", "V", false, false, false},
    {"frac", "V", false, false, false},
    {"int", "V", false, false, false},
    {"log", "V", false, false, false},
    {"mod", "VV", false, false, false},
    {"power", "VV", false, false, false},
    {"prec", "VV", false, false, false},
    {"round", "V", false, false, false},
    {"sqrt", "V", false, false, false},
    {"mid", "SV", false, false, false},
    {"add", "VV", false, false, false},
    {"sub", "VV", false, false, false},
    {"div", "VV", false, false, false},
    {"mul", "VV", false, false, false},
    {"neg", "V", false, false, false},
    {"bbandbot", "SVVV", false, true, true},
    {"bbandtop", "SVVV", false, true, true},
    {"LinRegSlope", "SV", false, false, false},
    {"LinReg", "SV", false, false, false},
    {"CMO", "SV", false, false, false},
    {"STE", "SV", false, false, false},
    {"ROC", "SVV", false, false, false},
    {"atr", "V", true, true, true},
    {"BarsSince", "S", false, true, false},
    {"error", "VT", false, false, false},
    {"stoch", "VV", false, true, true},
    {"RSI", "V", false, true, true},
    {"rally", "", false, false, true},
    {"reaction", "", false, false, true},
    {"inside", "", true, false, true},
    {"outside", "", true, false, true},
    {"willr", "V", false, false, false},
    {"Ult", "VVV", false, false, true},
    {"DPO", "V", false, false, false},
    {"StochMomentum", "VVV", false, false, true},
    {"Vhf", "SV", false, false, true},
    {"wc", "", false, false, false},
    {"GapUp", "", false, false, false},
    {"GapDown", "", false, false, false},
    {"Random", "", false, false, false},
    {"atan", "VV", false, false, false},
    {"atan", "V", false, false, false},
    {"atan1", "V", false, false, false},
    {"Mama", "SVV", true, false, true},
    {"Fama", "SVV", true, false, true},
    {"SignalFlag", "SS", false, false, false},
    {"SignalRemove", "SS", false, false, false},
    {"SignalHold", "SV", false, false, false},
    {"SignalRemoveSpan", "SV", false, false, false},
    {"Hour", "", false, false, false},
    {"Minute", "", false, false, false},
    {"Year", "", false, false, false},
    {"Month", "", false, false, false},
    {"DayOfMonth", "", false, false, false},
    {"DayOfWeek", "", false, false, false},
    {"CCI", "V", true, false, true},
    {"CCI", "SV", true, false, false},
};

const TCatalogueRow kEntries[] = {
    {"Data Arrays", "HIGH", "", -1, -1,
     "High price's data array"},
    {"Data Arrays", "LOW", "", -1, -1,
     "Low price's data array"},
    {"Data Arrays", "CLOSE", "", -1, -1,
     "Close price's data array"},
    {"Data Arrays", "OPEN", "", -1, -1,
     "Open price's data array"},
    {"Data Arrays", "HAHIGH", "", -1, -1,
     "Heikin-Ashi high price's data array"},
    {"Data Arrays", "HALOW", "", -1, -1,
     "Heikin-Ashi low price's data array"},
    {"Data Arrays", "HACLOSE", "", -1, -1,
     "Heikin-Ashi close price's data array"},
    {"Data Arrays", "HAOPEN", "", -1, -1,
     "Heikin-Ashi open price's data array"},
    {"Data Arrays", "INDICATOR", "", -1, -1,
     "Reference to \"parent\" custom indicator or CLOSE data array if \"parent\" custom indicator is not specifyed."},
    {"Data Arrays", "TypicalPrice", "", -1, -1,
     "Typical price's data array"},
    {"Data Arrays", "MedianPrice", "", -1, -1,
     "Median price's data array"},
    {"Data Arrays", "PREV", "PREV", -1, 120058,
     "The PREV constant allows you to create self-referencing formulas.A self referencing formula is one that is able to reference the \"previous\" period's value of itself."},
    {"Data Arrays", "PREV", "PREV(default value)", 1, 120059,
     "The PREV constant allows you to create self-referencing formulas.A self referencing formula is one that is able to reference the \"previous\" period's value of itself.\"default value\" - will be returning if previous value is NULL"},
    {"Math", "abs", "abs( DATA ARRAY )", 1, -1,
     "Calculates the absolute value of the DATA ARRAY"},
    {"Analysis tools", "IsDefined", "IsDefined( DATA ARRAY )", 1, -1,
     "Returns 1 if all data in DATA ARRAY is available, 0 if not."},
    {"Analysis tools", "IsUndefined", "IsUndefined( DATA ARRAY )", 1, -1,
     "Returns 0 if all data in DATA ARRAY is available, 1 if not."},
    {"Indicators", "mov", "mov( DATA ARRAY, PERIODS, METHOD)", 3, -1,
     "Calculates a PERIODS moving average of DATA ARRAY using METHOD calculation method."},
    {"Math", "sum", "sum( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates a cumulative sum of the DATA ARRAY for the specified number of lookback PERIODs (including today)."},
    {"Math", "cum", "cum( DATA ARRAY )", 1, -1,
     "Calculates a cumulative sum of the DATA ARRAY from the first period in the chart."},
    {"Data Arrays", "BarCount", "BarCount()", 0, -1,
     "Returns the total number of bars loaded in the chart"},
    {"Data Arrays", "BarIndex", "BarIndex()", 0, -1,
     "Returns the zero-based total number of bars loaded in the chart"},
    {"Analysis tools", "hhv", "hhv( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the highest value in the DATA ARRAY over the preceding PERIODS (PERIODS includes the current day)."},
    {"Analysis tools", "highestsince", "highestsince(Nth, EXPRESSION, DATA ARRAY)", 3, -1,
     "Returns the highest value of DATA ARRAY since the Nth most recent occurrence of EXPRESSION was true.This includes all data loaded in the chart."},
    {"Analysis tools", "llv", "llv( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the lowest value in the DATA ARRAY over the preceding PERIODS (PERIODS includes the current day)."},
    {"Analysis tools", "lowestsince", "lowestsince(Nth, EXPRESSION, DATA ARRAY)", 3, -1,
     "Returns the lowest value of DATA ARRAY since the Nth most recent occurrence of EXPRESSION was true.This includes all data loaded in the chart."},
    {"Analysis tools", "hhvbars", "hhvbars( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the number of periods that have passed since the DATA ARRAY reached its PERIODS period peak."},
    {"Analysis tools", "llvbars", "llvbars( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the number of periods that have passed since the DATA ARRAY reached its PERIODS period trough."},
    {"Analysis tools", "highest", "highest( DATA ARRAY )", 1, -1,
     "Calculates the highest value in the DATA ARRAY since the first day loaded in the chart (PERIODS includes the current day)."},
    {"Analysis tools", "highestbars", "highestbars( DATA ARRAY )", 1, -1,
     "Calculates the number of periods that have passed since the DATA ARRAY's highest value.  This includes all data loaded in the chart."},
    {"Analysis tools", "lowest", "lowest( DATA ARRAY )", 1, -1,
     "Calculates the lowest value in the DATA ARRAY since the first day loaded in the chart (PERIODS includes the current day)."},
    {"Analysis tools", "lowestbars", "lowestbars( DATA ARRAY )", 1, -1,
     "Calculates the number of periods that have passed since the DATA ARRAY's lowest value.  This includes all data loaded in the chart."},
    {"Indicators", "stdev", "stdev( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the predefined Standard Deviation indicator."},
    {"Indicators", "stdev", "stdev( DATA ARRAY, PERIODS, TYPE, DATA ARRAY 2 )", 4, -1,
     "Calculates the NOT standard Deviation indicator."},
    {"Indicators", "stdev", "stdev( DATA ARRAY, PERIODS, TYPE )", 3, -1,
     "Calculates the NOT standard Deviation indicator."},
    {"Analysis tools", "ref", "ref( DATA ARRAY, PERIODS )", 2, -1,
     "References a previous or subsequent element in a DATA ARRAY.  A positive PERIOD references \"n\" periods in the future; a negative PERIOD references \"n\" periods ago."},
    {"Math", "min", "min( DATA ARRAY, DATA ARRAY )", 2, -1,
     "Returns the smallest of the two parameters."},
    {"Math", "max", "max( DATA ARRAY, DATA ARRAY )", 2, -1,
     "Returns the largest of the two parameters."},
    {"Logical", "if", "if( DATA ARRAY  > >= < <= <> =  DATA ARRAY, THEN DATA ARRAY, ELSE DATA ARRAY )", 3, -1,
     "A conditional function that returns the second parameter (THEN) if the conditional expression defined by the first parameter is true; otherwise, the third parameter is returned (ELSE)."},
    {"Indicators", "Sar", "Sar( STEP, MAXIMUM )", 2, -1,
     "Calculates the predefined Parabolic SAR indicator."},
    {"Indicators", "Sar", "Sar( DATA_ARRAY, HIGH_DATA_ARRAY, LOW_DATA_ARRAY, STEP, MAXIMUM )", 5, -1,
     "Calculates the predefined Parabolic SAR indicator."},
    {"Analysis tools", "valuewhen", "valuewhen ( Nth, EXPRESSION, DATA ARRAY )", 3, -1,
     "Returns the value of the DATA ARRAY when the EXPRESSION was true on the Nth most recent occurrence.  This includes all data loaded in the chart."},
    {"Analysis tools", "Peak", "Peak( Nth, DATA ARRAY, % MINIMUM CHANGE )", 3, -1,
     "This function returns the value of DATA ARRAY Nth peak(s) ago. N=1 would return the value of the most recent peak. N=2 would return the value of the 2nd most recent peak, etc. The % MINIMUM CHANGE parameter determines how much greater the new peak() value must be in comparison to the previous peak() value before a new peak value is returned."},
    {"Analysis tools", "Trough", "Trough( Nth, DATA ARRAY, % MINIMUM CHANGE )", 3, -1,
     "This function returns the value of DATA ARRAY Nth trough(s) ago. N=1 would return the value of the most recent trough. N=2 would return the value of the 2nd most recent trough, etc. The % MINIMUM CHANGE parameter determines how much greater the new trough() value must be in comparison to the previous trough() value before a new trough value is returned."},
    {"Indicators", "tp", "tp()", 0, -1,
     "Return typical price"},
    {"Indicators", "mp", "mp", 0, -1,
     "Returm median price"},
    {"Indicators", "wilders", "wilders( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the predefined Wilder's Smoothing indicator."},
    {"Analysis tools", "cross", "cross( DATA ARRAY 1, DATA ARRAY 2 )", 2, -1,
     "Plots a \"+1\" on the day that DATA ARRAY 1 crosses above DATA ARRAY 2.  Otherwise, \"0\" is plotted. If you want to know when DATA ARRAY 1 crosses below DATA ARRAY 2, use the formula \"cross( DATA ARRAY 2, DATA ARRAY 1)\""},
    {"Trading Info", "AccountStatus", "AccountStatus", 0, -1,
     "Returm trading status of account for tradings system account/instrument pair\r\nNo_Position_Active   - account have not any position\r\nBuy_Position_Active  - account have only Long positions\r\nSell_Position_Active - account have only Short positions\r\nBoth_Position_Active - account have both Long & Short positions\r\n"},
    {"Trading Info", "SymbolPoint", "SymbolPoint", 0, -1,
     "Returns the point (pip) value for current symbol loaded in chart."},
    {"Trading Info", "SymbolDigits", "SymbolDigits", 0, -1,
     "Returns the number of digits after decimal point for current symbol loaded in chart."},
    {"Math", "cos", "cos( DATA ARRAY )", 1, -1,
     "Returns the cosine of DATA ARRAY. Assumes that the DATA ARRAY values are in degrees. "},
    {"Math", "sin", "sin( DATA ARRAY )", 1, -1,
     "Returns the sine of DATA ARRAY.  This function assumes that the DATA ARRAY values are in degrees."},
    {"Math", "floor", "floor( DATA ARRAY )", 1, -1,
     "Calculates the highest integer that is less than DATA ARRAY."},
    {"Math", "ceiling", "ceiling( DATA ARRAY )", 1, -1,
     "Calculates the lowest integer that is greater than DATA ARRAY"},
    {"Math", "exp", "exp( DATA ARRAY )", 1, -1,
     "Calculates e raised to the DATA ARRAY power."},
    {"Math", "frac", "frac( DATA ARRAY )", 1, -1,
     "Eliminates the integer portion of DATA ARRAY and returns the fractional part."},
    {"Math", "int", "int( DATA ARRAY )", 1, -1,
     "Removes the fractional portion of DATA ARRAY and returns the integer part."},
    {"Math", "log", "log( DATA ARRAY )", 1, -1,
     "Calculates the natural logarithm of DATA ARRAY."},
    {"Math", "mod", "mod( DATA ARRAY, DATA ARRAY )", 2, -1,
     "Calculates the remainder (i.e., the fractional portion) of DATA ARRAY divided by DATA ARRAY.  A division by zero produces a zero result."},
    {"Math", "power", "power( DATA ARRAY, POWER )", 2, -1,
     "Calculates DATA ARRAY raised to the POWER power.  A negative DATA ARRAY value raised to a non-integer POWER causes an error message to be displayed."},
    {"Math", "prec", "prec( DATA ARRAY, PRECISION )", 2, -1,
     "Truncates DATA ARRAY to PRECISION decimal places."},
    {"Math", "round", "round( DATA ARRAY)", 1, -1,
     "Rounds DATA ARRAY to the nearest integer."},
    {"Math", "sqrt", "sqrt( DATA ARRAY)", 1, -1,
     "Calculates the square root of DATA ARRAY.  The square root of a negative number always returns a zero result."},
    {"Indicators", "bbandbot", "bbandbot( DATA ARRAY, PERIODS, METHOD, DEVIATIONS )", 4, -1,
     "Calculates the bottom Bollinger Band of DATA ARRAY using METHOD calculation method and shifted upward DEVIATION standard deviations.  Valid methods are SIMPLE, EXPONENTIAL, WEIGHTED"},
    {"Indicators", "bbandtop", "bbandtop( DATA ARRAY, PERIODS, METHOD, DEVIATIONS )", 4, -1,
     "Calculates the top Bollinger Band of DATA ARRAY using METHOD calculation method and shifted upward DEVIATION standard deviations.  Valid methods are SIMPLE, EXPONENTIAL, WEIGHTED"},
    {"Indicators", "linregslope", "linregslope( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the predefined Linear Regression Slope indicator."},
    {"Indicators", "LinReg", "LinReg( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the predefined Linear Regression indicator."},
    {"Indicators", "cmo", "cmo( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the predefined Chande Momentum Oscillator of DATA ARRAY over the last PERIOD number of periods."},
    {"Indicators", "ste", "ste( DATA ARRAY, PERIODS )", 2, -1,
     "Calculates the predefined Standard Error indicator."},
    {"Indicators", "roc", "roc( DATA ARRAY, PERIODS, DIFF_METHOD )", 3, -1,
     "Calculates the PERIODS rate-of-change of DATA ARRAY expressed as DIFF_METHOD. Valid DIFF_METHODs are PERCENT and POINTS "},
    {"Indicators", "atr", "atr( PERIODS )", 1, -1,
     "Calculates the predefined Average True Range"},
    {"Analysis tools", "BarsSince", "BarsSince( DATA ARRAY )", 1, -1,
     "Calculates the number of bars (time periods) that have passed since DATA ARRAY was true. "},
    {"Logical", "error", "error(condition,\"message\")", 2, -1,
     "Emergency stop programm execution"},
    {"Indicators", "stoch", "stoch(%K PERIODS, %K SLOWING)", 2, -1,
     "Calculates the predefined Stochastic Oscillator. EXAMPLE: The formula \"stoch( 5, 3 )\" returns the value of a 5-period %K slowed 3-periods."},
    {"Indicators", "RSI", "RSI(PERIODS)", 1, -1,
     "Calculates the predefined RSI indicator."},
    {"Analysis tools", "Rally", "rally()", 0, -1,
     "Plots a \"+1\" when a rally day occurs.  Otherwise, a \"0\" is plotted.A rally day occurs when today's high is greater than the previous rally day's high and today's low is greater than or equal to the previous rally day's low."},
    {"Analysis tools", "Reaction", "reaction()", 0, -1,
     "Plots a \"+1\" when a reaction day occurs. Otherwise, a \"0\" is plotted.A reaction day occurs when today's high is less than or equal to the previous rally or reaction day's high and today's low is less than the previous rally or reaction day's low."},
    {"Analysis tools", "inside", "inside()", 0, -1,
     "Plots a \"+1\" when an inside day occurs.  An inside day occurs when today's highis less than or equal to the high for the previous rally or reaction day and today'slow is greater than or equal to the previous rally or reaction day's low. A range is determined by the first Inside Day and is only broken by a Rally, Reaction, or Outside day."},
    {"Analysis tools", "outside", "outside()", 0, -1,
     "Plots a \"+1\" when an outside day occurs. An outside day occurs when today's high is greater than the high for the previous rally or reaction day and today's low is less than the previous rally or reaction day's low.  A range is determined by the first Outside Day and is only broken by a Rally, Reaction, or Inside day."},
    {"Indicators", "willr", "willr(PERIODS)", 1, -1,
     "Calculates the predefined Williams' %R indicator.\r\nEXAMPLE willr(14)"},
    {"Indicators", "ult", "ult(CYCLE1, CYCLE2, CYCLE3)", 3, -1,
     "Calculates the predefined Ultimate Oscillator indicator using the three cycle lengths supplied as parameters.\r\nEXAMPLE: The formula \"ult( 7, 14, 21 )\" returns the default Ultimate Oscillator."},
    {"Indicators", "DPO", "Detrended Price Oscillator", 1, -1,
     "Calculates the predefined Detrended Price Oscillator.\r\nEXAMPLE DPO(25)"},
    {"Analysis tools", "StochMomentum", "StochMomentum(PERIODS, SMOOTHING, DOUBLE SMOOTHING)", 3, -1,
     "Calculates the predefined Stochastic Momentum Index.\r\nEXAMPLE StochMomentum(10, 40, 3)"},
    {"Analysis tools", "Vhf", "Vhf(DATA ARRAY, PERIODS)", 2, -1,
     "Calculates the predefined Vertical Horizontal Filter of DATA ARRAY over the specified time PERIOD.\r\nEXAMPLE Vhf(C, 28)"},
    {"Analysis tools", "wc", "wc()", 0, -1,
     "Calculates the predefined Weighted Close indicator."},
    {"Analysis tools", "GapUp", "GapUp()", 0, -1,
     "Plots a \"+1\" on the day a security's prices gap up.Otherwise a \"0\" is plotted.  A gap up occurs if yesterday's high is less than today's low."},
    {"Analysis tools", "GapDown", "GapDown()", 0, -1,
     "Plots a \"+1\" on the day a security's prices gap down.  Otherwise a \"0\" is plotted.A gap down occurs if yesterday's low is greater than today's high."},
    {"Math", "Random", "Random()", 0, -1,
     "Return random value within the range 0 <= X < 1"},
    {"Math", "atan", "atan( Y DATA ARRAY, X DATA ARRAY )", 2, -1,
     "Returns the arc tangent of Y/X.  The value is returned in degrees from 0 to 359.9. "},
    {"Math", "atan", "atan(DATA ARRAY)", 1, -1,
     "Calculates the arctangent of a given number.The return value will fall in the range from -Pi/2 to Pi/2 radians."},
    {"Math", "atan1", "atan1(DATA ARRAY)", 1, -1,
     "Calculates the arctangent of a given number. The return value will fall in the range from -Pi/2 to Pi/2 radians."},
    {"Analysis tools", "Mama", "Mama(DATA ARRAY, FAST LIMIT, SLOW LIMIT)", 3, -1,
     "Calculates the predefined Mama indicator.\r\nEXAMPLE Mama((L + H) / 2, 0.5, 0.05)"},
    {"Analysis tools", "Fama", "Fama(DATA ARRAY, FAST LIMIT, SLOW LIMIT)", 3, -1,
     "Calculates the predefined Fama indicator.\r\nEXAMPLE Fama((L + H) / 2, 0.5, 0.05)"},
    {"Analysis tools", "SignalFlag", "SignalFlag(DATA_ARRAY1, DATA_ARRAY2)", 2, -1,
     "Works as a flip/flop device; returns 1 from the first occurence\r\nof \"true\" signal in DATA ARRAY 1 until a \"true\" occurs in DATA ARRAY 2\r\nwhich resets the state back to zero until next \"true\" is detected\r\nin DATA ARRAY 1 ... etc, etc."},
    {"Analysis tools", "SignalRemove", "SignalRemove(DATA_ARRAY1, DATA_ARRAY2)", 2, -1,
     "Remove excesssive (redundant) signals; returns 1 on the first occurence\r\nof \"true\" signal in DATA ARRAY 1 then returns 0 until DATA ARRAY 2 is true\r\neven if there are \"true\" signals in DATA ARRAY 1"},
    {"Analysis tools", "SignalHold", "SignalHold(EXPRESSION, PERIOD)", 2, -1,
     "Holds a \"true\" result of EXPRESSION for the specified number of PERIODS.\r\nThis \"true\" result is held true over the number of PERIODS specified even if a\r\n\"false\" result is generated"},
    {"Analysis tools", "SignalRemoveSpan", "SignalRemoveSpan(DATA_ARRAY, PERIOD)", 2, -1,
     "Removes excessive (redundant) signals that span PERIODS since intial signal.\r\nIn other words, the first non-zero bar passes through then all subsquent non-zero bars\r\nare ignored (zero is returned) until PERIODS have passed since initial signal.\r\nFrom then on a new signal may pass through"},
    {"DateTime", "Hour", "Hour()", 0, -1,
     ""},
    {"DateTime", "Minute", "Minute()", 0, -1,
     ""},
    {"DateTime", "Year", "Year()", 0, -1,
     ""},
    {"DateTime", "Month", "Month()", 0, -1,
     ""},
    {"DateTime", "DayOfMonth", "DayOfMonth()", 0, -1,
     ""},
    {"DateTime", "DayOfWeek", "DayOfWeek()", 0, -1,
     ""},
    {"Indicators", "CCI", "CCI(PERIODS)", 1, -1,
     "Calculates the predefined Commodity Channel Index (Standard).\r\nEXAMPLE CCI(14)"},
    {"Indicators", "CCI", "CCI(DATA ARRAY, PERIODS)", 2, -1,
     "Calculates the predefined Commodity Channel Index (Standard).\r\nEXAMPLE CCI(TP(), 14)"},
};
// clang-format on

std::vector<TpKinds> KindsOf(const char* kinds) {
    std::vector<TpKinds> out;
    for (const char* k = kinds; *k; ++k)
        out.push_back(*k == 'T' ? _pKindString : (*k == 'S' ? _pKindVector : _pKindSimple));
    return out;
}

// The hint's parameter names, read from the call form: "mov( DATA ARRAY, PERIODS, METHOD)" gives
// "\"DATA ARRAY\",\"PERIODS\",\"METHOD\"", a call without parameters an empty text. "?" (names unknown)
// for a name used without parentheses, or when the form names another count than the entry takes.
std::string ParamsTextOf(const TCatalogueRow& row) {
    if (row.ParamCount < 0)
        return "?";
    if (row.ParamCount == 0)
        return "";
    const std::string_view form = row.LongName;
    const size_t open = form.find('(');
    const size_t close = form.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return "?";
    std::string text;
    int count = 0;
    for (size_t start = open + 1; start <= close; ++count) {
        size_t end = form.find(',', start);
        if (end == std::string_view::npos || end > close)
            end = close;
        std::string_view name = form.substr(start, end - start);
        const size_t first = name.find_first_not_of(" \"");
        const size_t last = name.find_last_not_of(" \"");
        name = first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1);
        text += (count ? ",\"" : "\"") + std::string(name) + "\"";
        start = end + 1;
    }
    return count == row.ParamCount ? text : "?";
}

struct Registry {
    TVarSet functions;
    TFuncCategories catalogue;
};

Registry& TheRegistry() {
    static Registry registry;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* name : kCategories)
            registry.catalogue.AddCategory(name);
        for (const TOverloadRow& row : kOverloads) {
            TexprFunc& f = registry.functions.AddFunction(row.Name, KindsOf(row.Kinds), row.KeepsResults);
            f.AcceptsUndefined = row.AcceptsUndefined;
            f.HasPrepare = row.HasPrepare;
            for (const TBuiltinImpl& impl : BuiltinImplementations())
                if (std::string(impl.Name) == row.Name && std::string(impl.Kinds) == row.Kinds) {
                    f.Callback = impl.Callback;
                    f.Prepare = impl.Prepare;
                    f.Columns = impl.Columns;
                    f.CurrentArgs = impl.CurrentArgs;
                }
            f.Series = SeriesEvaluatorOf(row.Name, row.Kinds);
            f.HasPrepare = f.HasPrepare || f.Prepare; // private state series of the computation
        }
        for (const TCatalogueRow& row : kEntries)
            registry.catalogue.GetCategory(row.Category)
                ->AddFunctionWithTerm(row.Name, row.LongName, row.Term, row.Help, row.ParamCount)
                .ParamsText = ParamsTextOf(row);
    });
    return registry;
}

} // namespace

const std::vector<TstdConst>& StdConstants() {
    static const std::vector<TstdConst> list = {
        {"S", 0},
        {"W", 1},
        {"E", 2},
        {"SW", 3},
        {"TRI", 4},
        {"EP", 5},
        {"POINTS", 0},
        {"PERCENT", 1},
        {"PI", std::numbers::pi},
        {"No_Position_Active", 0},
        {"Buy_Position_Active", 1},
        {"Sell_Position_Active", 2},
        {"Both_Position_Active", 3},
    };
    return list;
}

const std::vector<std::string>& ReservedWords() {
    static const std::vector<std::string> words = {
        "AD",
        "ADX",
        "ADXR",
        "ALERT",
        "ASWING",
        "BBANDLINES",
        "BUYP",
        "CCI",
        "CCIE",
        "CMF",
        "CO",
        "CORREL",
        "CSI",
        "DELTA",
        "DEMA",
        "DI",
        "DIVERGENCE",
        "DMI",
        "DX",
        "EMV",
        "EVENTCOUNT",
        "EXTFML",
        "FFF",
        "FML",
        "FMLVAR",
        "FORECASTOSC",
        "GAMMA",
        "GAPDOWN",
        "GAPUP",
        "HIGHESTSINCE",
        "HIGHESTSINCEBARS",
        "HOUR",
        "HPI",
        "IMI",
        "INERTIA",
        "INPUT",
        "ISDEFINED",
        "ISUNDEFINED",
        "KVO",
        "LIFE",
        "LINREG",
        "LOWESTSINCE",
        "LOWESTSINCEBARS",
        "MACD",
        "MARKETFACINDEX",
        "MASS",
        "MDI",
        "MESALEADSINE",
        "MESASINEWAVE",
        "MFI",
        "NVI",
        "OBV",
        "OPTION",
        "OPTIONEXP",
        "OSCP",
        "OSCV",
        "PDI",
        "PEAKBARS",
        "PER",
        "PFE",
        "PRICECHANNELHIGH",
        "PRICECHANNELLOW",
        "PROJBANDBOT",
        "PROJBANDTOP",
        "PROJOSC",
        "PVI",
        "PVT",
        "QSTICK",
        "RALLYWITHVOL",
        "RANGEINDICATOR",
        "REACTIONWITHVOL",
        "RMI",
        "RSQUARED",
        "RVI",
        "RWIH",
        "RWIL",
        "SECURITY",
        "SELLP",
        "STEBANDBOT",
        "STEBANDTOP",
        "SWING",
        "TEMA",
        "THETA",
        "TICK",
        "TRIX",
        "TROUGH",
        "TROUGHBARS",
        "TSF",
        "TVI",
        "TYPICAL",
        "ULT",
        "VAR",
        "VEGA",
        "VOL",
        "VOLO",
        "WILLA",
        "WRITEIF",
        "WRITEVAL",
        "ZIG",
    };
    return words;
}

bool IsReservedWord(const std::string& name) {
    static const std::unordered_set<std::string> folded = [] {
        std::unordered_set<std::string> set;
        for (const std::string& w : ReservedWords())
            set.insert(FoldCase(w));
        return set;
    }();
    return folded.count(FoldCase(name)) > 0;
}

void RegisterBuiltinFunctions() {
    TheRegistry();
}
const TVarSet& BuiltinFunctions() {
    return TheRegistry().functions;
}
TFuncCategories& FunctionCatalogue() {
    return TheRegistry().catalogue;
}

} // namespace korvane
