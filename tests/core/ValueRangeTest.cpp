// The ranges of numeric fields: which values a range holds, how a refusal words it, and a typed
// text read in engineering notation against it.
#include "libs/common/FieldRanges.h"
#include "libs/common/ValueRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using dv::FieldReading;
using dv::ValueRange;

// The third member decides whether the lower end belongs to the range: 0 is refused for voltage
// (false) but held for resistance (true), and Describe words this as "above" or "from". The upper
// end is held in both, as 10e3 and 1e3 show.
TEST(ValueRange, HoldsItsValuesAndSaysSo)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Comparisons with NaN are false, so a range check that only looked for values below or above
    // the ends would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ValueRange voltage{0, 10e3, false, "V"};
    const ValueRange resistance{0, 1e3, true, "Ohms"};
    const ValueRange ratio{0, 1e3, false, ""};
    // The trailing false keeps unit prefixes out of the description: the top reads 1e+06 mm2,
    // where voltage's 10e3 becomes 10 kV.
    const ValueRange area{0, 1e6, false, "mm2", false};
    struct Case {
        // A reference, so the ranges must be declared before the table and outlive it.
        const ValueRange& range;
        double value;
        bool held;
    } cases[] = {
        {voltage, 0, false},     {voltage, -25, false},  {voltage, 1e-12, true}, {voltage, 10e3, true},
        {voltage, 10001, false}, {voltage, 1e308, false}, {voltage, inf, false}, {voltage, nan, false},
        {resistance, 0, true},   {resistance, -1e-9, false}, {resistance, 1e3, true}, {ratio, 0.5, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.range.Contains(c.value), c.held) << c.range.Describe() << " " << c.value;

    EXPECT_EQ(voltage.Describe(), CString("above 0 V, up to 10 kV"));
    EXPECT_EQ(resistance.Describe(), CString("from 0 Ohms to 1 kOhms"));
    EXPECT_EQ(ratio.Describe(), CString("above 0, up to 1k"));
    EXPECT_EQ(area.Describe(), CString("above 0 mm2, up to 1e+06 mm2"));
    EXPECT_EQ(dv::ranges::kCrossFrequency.Describe(), CString("above 0 Hz, up to 100 GHz"));
}

// An out-of-range number is still written to the value; only a text that is not a number leaves it
// alone. 1e308 fits a double and is out of range, while 1e309 overflows and counts as no number.
TEST(ValueRange, ReadsTypedTextsInEngineeringNotation)
{
    const ValueRange capacitance{0, 1, false, "F"};
    struct Case {
        const char* text;
        FieldReading reading;
        double value; // what the field holds afterwards (it starts at 7)
    } cases[] = {
        {"470u", FieldReading::kOk, 470e-6},
        {" 2.2 m", FieldReading::kOk, 2.2e-3},
        {"1", FieldReading::kOk, 1},
        {"0", FieldReading::kOutOfRange, 0},
        {"-25", FieldReading::kOutOfRange, -25},
        {"1e308", FieldReading::kOutOfRange, 1e308},
        {"abc", FieldReading::kNotANumber, 7},
        {"1e309", FieldReading::kNotANumber, 7},
        {"", FieldReading::kNotANumber, 7},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so an untouched value shows as 7 and not as the previous
        // result.
        double value = 7;
        EXPECT_EQ(dv::ReadField(c.text, capacitance, value), c.reading) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(ValueRange, RefusalNamesTheFieldAndTheRange)
{
    const ValueRange voltage{0, 10e3, false, "V"};
    double value = 3;
    EXPECT_EQ(dv::CheckField("Vr", "-25", voltage, value),
              CString("Vr is out of range.\nFix the problem and try again.\n\nField: Vr\nRange: above 0 V, up to 10 kV"));
    // A leading number is not enough: the trailing x makes this a format error, not 12 V.
    EXPECT_EQ(dv::CheckField("Vr", "12 x", voltage, value),
              CString("Vr format isn't correct.\nFix the problem and try again.\n\nField: Vr\nRange: above 0 V, up to 10 kV"));
    EXPECT_DOUBLE_EQ(value, 3) << "a refused text leaves the value";
    // An empty message means accepted, and only then is the value replaced: 4.7k gives 4.7 * 1000
    // = 4700.
    EXPECT_EQ(dv::CheckField("Vr", "4.7k", voltage, value), CString());
    EXPECT_DOUBLE_EQ(value, 4700);
    EXPECT_EQ(dv::RangeRefusal("R1 should be greater than zero", "", voltage),
              CString("R1 should be greater than zero\n\nRange: above 0 V, up to 10 kV"));
}

} // namespace
