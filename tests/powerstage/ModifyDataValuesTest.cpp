// The "Modify Data" values: reading the edits, the range checks with their focus, the topology
// rules of a recalculation and the part with the smallest losses.
#include "powerstage/ModifyDataValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace modify_data;

// The reference buck's values as the design keeps them: 40-60 V in, 24 V out, 40-60 W, ripple 5 %
// (the fraction 0.05), 96 uH, 22 uF, 200 kHz.
Values Reference() { return {40, 50, 60, 60, 40, 50, 40, 60, 0.05, 24, 96e-6, 22e-6, 200e3}; }

// The same design as the edits show it, index for index with Reference(). The ripple is "5"
// because its edit is in percent, while the value is 0.05.
Texts ReferenceTexts() { return {"40", "50", "60", "60", "40", "50", "40", "60", "5", "24", "96u", "22u", "200k"}; }

TEST(ModifyDataValues, ReadsEngineeringNotation)
{
    Texts texts = ReferenceTexts();
    texts[kVinMax] = "10k";
    // Starts from zeros, so the full comparison below also shows that ParseValues wrote each
    // entry.
    Values v{};
    // An empty optional means success; a refusal would carry the message and the edit to focus.
    EXPECT_EQ(ParseValues(texts, v), std::nullopt);
    Values expected = Reference();
    expected[kVinMax] = 10000;
    EXPECT_EQ(v, expected);
}

TEST(ModifyDataValues, TheRippleShowsAndReadsInPercentAsItsLabelSays)
{
    // A ripple of 5 % is kept as 0.05 and shows "5" in the "rip (%)" edit, not "50m"; the rest
    // show their values unscaled.
    const Texts texts = ValueTexts(Reference());
    EXPECT_EQ(texts, ReferenceTexts());
    const struct {
        double fraction;
        const char* shown;
    } cases[] = {{0.05, "5"}, {0.005, "500m"}, {1, "100"}, {0.125, "12.5"}};
    // Each fraction goes out to text and back. 0.005 is 0.5 %, which engineering notation writes
    // as "500m", and reading that must divide by 100 again.
    for (const auto& c : cases) {
        Values v = Reference();
        v[kVoRip] = c.fraction;
        Texts t = ValueTexts(v);
        EXPECT_EQ(std::string(t[kVoRip]), c.shown) << c.fraction;
        Values back{};
        ASSERT_EQ(ParseValues(t, back), std::nullopt);
        // Compares within a few units in the last place, because scaling by 100 and back can
        // round.
        EXPECT_DOUBLE_EQ(back[kVoRip], c.fraction) << c.shown;
    }
}

// The field of each value as the refusals name it, its range and its edit.
struct FieldOf {
    // Short name that opens the "format error" message; the field below is the label with its
    // unit, printed on the "Field:" line.
    const char* name;
    const char* field;
    const char* range;
    // Control id of the edit, expected as the refusal's focus.
    int edit;
};
// Rows must follow the order of the Value constants, because the tests index this table with them.
// The array has kValueCount entries, so a constant added without a row would leave null strings
// here.
const FieldOf kFields[kValueCount] = {
    {"Vin_min", "Vin_min (V)", "above 0 V, up to 10 kV", 1183},   {"Vin_ctrl", "Vin_ctrl (V)", "above 0 V, up to 10 kV", 1184},
    {"Vin_loss", "Vin_loss (V)", "above 0 V, up to 10 kV", 1185}, {"Vin_max", "Vin_max (V)", "above 0 V, up to 10 kV", 1186},
    {"Po_min", "Po_min (W)", "above 0 W, up to 1 MW", 1187},      {"Po_ctrl", "Po_ctrl (W)", "above 0 W, up to 1 MW", 1188},
    {"Po_loss", "Po_loss (W)", "above 0 W, up to 1 MW", 1189},    {"Po_max", "Po_max (W)", "above 0 W, up to 1 MW", 1190},
    {"Vo_rip", "Vo_rip (%)", "above 0 %, up to 100 %", 1829},     {"Vo_ctrl", "Vo_ctrl (V)", "above 0 V, up to 10 kV", 1830},
    {"L", "L (H)", "above 0 H, up to 10 H", 1510},                {"C", "C (F)", "above 0 F, up to 1 F", 1511},
    {"fsw", "fsw (Hz)", "above 0 Hz, up to 100 MHz", 1828},
};
// Ending shared by the refusals that concern a single value. For kL it gives a blank line, "Field:
// L (H)" and "Range: above 0 H, up to 10 H".
std::string FieldLines(int i) { return std::string("\n\nField: ") + kFields[i].field + "\nRange: " + kFields[i].range; }

TEST(ModifyDataValues, TheFirstTextThatDoesNotReadNamesItsValue)
{
    // Puts the bad text at each position in turn, with the texts before it readable, so the
    // refusal must name exactly that position.
    for (int i = 0; i < kValueCount; ++i) {
        Texts texts = ReferenceTexts();
        texts[i] = "abc";
        if (i + 1 < kValueCount) texts[i + 1] = "1x"; // a later bad text is never reached
        Values v{};
        const auto refusal = ParseValues(texts, v);
        // Ends the test when nothing was refused, since the lines below dereference the optional.
        ASSERT_TRUE(refusal) << i;
        EXPECT_EQ(std::string(refusal->message), std::string(kFields[i].name) + " format error" + FieldLines(i));
        EXPECT_EQ(refusal->focus, kFields[i].edit);
    }
}

// A value beyond its quantity's range (1e308, a missing prefix, a ripple over 100 %) is refused
// like one that is not positive: named with its range, the focus on its edit.
TEST(ModifyDataValues, EachValueMustLieInItsRange)
{
    const struct {
        Value value;
        double bad;
        // Opening words of the message, which the loop completes with the range sentence and the
        // field lines.
        const char* what;
    } cases[] = {
        {kVinMin, 20e3, "Minimum input voltage"},
        {kVinMax, 1e308, "Maximum input voltage"},
        {kPoLoss, 2e6, "Output power for losses calculations"},
        {kVoRip, 1.5, "Output voltage ripple"},
        {kVoCtrl, 1e308, "Output voltage"},
        {kL, 96, "Inductance value"},
        {kC, 22, "Capacitor value"},
        {kFsw, 200e9, "Switching frequency"},
    };
    for (const auto& c : cases) {
        // Fresh reference values each time, so one value alone is out of its range. A Vin_min of
        // 20e3 also exceeds the Vin_max of 60, yet the range message is expected: ranges are
        // checked before the order of the voltages.
        Values v = Reference();
        v[c.value] = c.bad;
        const auto refusal = CheckValues(v);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(std::string(refusal->message),
                  std::string(c.what) + " is out of range.\nPlease, fix the problem and try again" + FieldLines(c.value));
        EXPECT_EQ(refusal->focus, kFields[c.value].edit);
    }
}

TEST(ModifyDataValues, EachValueMustBePositiveAndItsEditTakesTheFocus)
{
    struct Case {
        Value value;
        int focus;
        const char* message;
    };
    // Repeats the ids and wording literally instead of taking the ids from kFields, so the two
    // tables also check each other.
    const Case cases[] = {
        {kVinMin, 1183, "Minimum input voltage should be greater than zero"},
        {kVinCtrl, 1184, "Input voltage for control calculations should be greater than zero"},
        {kVinLoss, 1185, "Input voltage for losses calculations should be greater than zero"},
        {kVinMax, 1186, "Maximum input voltage should be greater than zero"},
        {kPoMin, 1187, "Minimum output power should be greater than zero"},
        {kPoCtrl, 1188, "Output power for control calculations should be greater than zero"},
        {kPoLoss, 1189, "Output power for losses calculations should be greater than zero"},
        {kPoMax, 1190, "Maximum output power should be greater than zero"},
        {kVoRip, 1829, "Output voltage ripple should be greater than zero"},
        {kVoCtrl, 1830, "Output voltage should be greater than zero"},
        {kL, 1510, "Inductance value should be greater than zero"},
        {kC, 1511, "Capacitor value should be greater than zero"},
        {kFsw, 1828, "Switching frequency should be greater than zero"},
    };
    for (const Case& c : cases) {
        // Zero is the boundary and is refused. NaN compares false with everything, so a check
        // written as "value <= 0" would let it through; it must be refused as not positive.
        for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
            Values v = Reference();
            v[c.value] = bad;
            // A later value out of range as well: the first failure wins.
            if (c.value + 1 < kValueCount) v[c.value + 1] = -1;
            const auto refusal = CheckValues(v);
            ASSERT_TRUE(refusal) << c.message;
            // The sentence ends in a full stop before the shared advice, and the field lines
            // follow as in the range refusals.
            EXPECT_EQ(std::string(refusal->message),
                      std::string(c.message) + ".\nPlease, fix the problem and try again" + FieldLines(c.value));
            EXPECT_EQ(refusal->focus, c.focus);
        }
    }
}

TEST(ModifyDataValues, TheInputVoltagesMustBeInOrder)
{
    struct Case {
        double vinMin, vinCtrl, vinLoss, vinMax;
        const char* message; // null: accepted
    };
    // The control and loss voltages may equal either limit, but the maximum must be strictly above
    // the minimum, so four times 60 is refused. In the row 70, 80, 80, 60 the control and loss
    // voltages exceed the maximum too, and the minimum-maximum message comes first.
    const Case cases[] = {
        {40, 50, 60, 60, nullptr},
        {40, 40, 40, 60, nullptr},
        {60, 60, 60, 60, "Maximum input voltage should be greater than the minimum one"},
        {70, 80, 80, 60, "Maximum input voltage should be greater than the minimum one"},
        {50, 48, 55, 60,
         "Input voltage for control calculations should be greater than or equals to the minimum input voltage"},
        {50, 55, 48, 60,
         "Input voltage for losses calculations should be greater than or equals to the minimum input voltage"},
        {40, 61, 50, 60,
         "Input voltage for control calculations should be smaller than or equals to the maximum input voltage"},
        {40, 50, 61, 60,
         "Input voltage for losses calculations should be smaller than or equals to the maximum input voltage"},
    };
    for (const Case& c : cases) {
        Values v = Reference();
        v[kVinMin] = c.vinMin;
        v[kVinCtrl] = c.vinCtrl;
        v[kVinLoss] = c.vinLoss;
        v[kVinMax] = c.vinMax;
        const auto refusal = CheckValues(v);
        // Accepted rows leave the loop body here, before the refusal is dereferenced.
        if (!c.message) {
            EXPECT_EQ(refusal, std::nullopt) << c.vinMin << " " << c.vinCtrl << " " << c.vinLoss << " " << c.vinMax;
            continue;
        }
        ASSERT_TRUE(refusal) << c.message;
        // No field lines here: the rule relates two values, so no single field or range applies.
        EXPECT_EQ(std::string(refusal->message), std::string(c.message) + ".\nPlease, fix the problem and try again");
        // For the same reason no edit is named, and the focus stays 0.
        EXPECT_EQ(refusal->focus, 0);
    }
}

TEST(ModifyDataValues, TopologyRulesOfARecalculation)
{
    // The doubled blanks and the blank before each line break are part of the expected text;
    // tidying them here would fail the comparison.
    const std::string advice = "Please, \nuncheck  using these values , \npress  Calculate  \nand change the topology.";
    const std::string buck = "You are using a Buck topology, \nso output voltage cannot be greater than the minimum input "
                             "voltage.\n" + advice;
    const std::string boost = "You are using a Boost topology, \nso output voltage should be greater than the maximum "
                              "input voltage.\n" + advice;
    struct Case {
        int type;
        double vinMin, vinMax, voCtrl;
        std::string message;
    };
    // Buck is held against the minimum input and boost against the maximum. With 40 to 60 V in, a
    // buck passes at 40 V out and is refused at 41; a boost from 10 to 30 V is refused at 24 V out
    // although that is above its minimum. Equality passes in both. The other three topologies are
    // accepted even with outputs outside the input range.
    const std::vector<Case> cases = {
        {kBuck, 40, 60, 24, ""},       {kBuck, 40, 60, 40, ""},        {kBuck, 40, 60, 41, buck},
        {kBoost, 10, 20, 24, ""},      {kBoost, 10, 20, 20, ""},       {kBoost, 10, 30, 24, boost},
        {kBuckBoost, 40, 60, 100, ""}, {kFlyback, 40, 60, 100, ""},    {kForward, 10, 60, 5, ""},
    };
    for (const Case& c : cases) {
        // Only three values are replaced, so Vin_ctrl stays at 50 even in the 10 to 20 V rows.
        // CheckValues would refuse such a set; CheckTopology is called directly and must judge by
        // the limits and the output alone.
        Values v = Reference();
        v[kVinMin] = c.vinMin;
        v[kVinMax] = c.vinMax;
        v[kVoCtrl] = c.voCtrl;
        const auto refusal = CheckTopology(c.type, v);
        // Turns acceptance into an empty string, so one comparison serves both accepted and
        // refused rows.
        EXPECT_EQ(refusal ? std::string(refusal->message) : std::string(), c.message)
            << c.type << " " << c.vinMin << " " << c.voCtrl;
    }
}

TEST(ModifyDataValues, TheLowestLossKeepsTheFirstOfEqualOnes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> losses;
        int best;
    };
    // No candidates, or only NaN losses, give -1. On a tie the lower index wins, as in 0.3, 0.2,
    // 0.2, 0.5, which gives 1. A leading NaN must not become the starting best: later comparisons
    // against it would be false and index 0 would stay, where 2 is expected.
    const std::vector<Case> cases = {
        {{}, -1},
        {{0.45, 0.26, 0.84}, 1},
        {{0.3, 0.2, 0.2, 0.5}, 1},
        {{0.2, 0.2}, 0},
        {{nan, 0.5, 0.4}, 2},
        {{nan, nan}, -1},
    };
    for (const Case& c : cases) {
        // Records each index the callback receives, to show that the search does not stop early or
        // skip a candidate.
        std::vector<int> asked;
        const int best = LowestLoss(static_cast<int>(c.losses.size()), [&](int i) {
            asked.push_back(i);
            return c.losses[i];
        });
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(asked.size(), c.losses.size()); // every candidate is evaluated, in order
    }
}

} // namespace
