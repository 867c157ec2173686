// The complete-design wizard's checks: which requirements it takes, which refusal it names first,
// and which topologies it offers for the voltages typed.
#include "powerstage/DesignWizardRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace design_wizard;

// Runs tables of typed texts and voltages through the wizard's rule functions and compares the
// exact messages, fields and values that come back. CheckRequirements turns six texts into Values,
// and the topology tests build such Values directly, with the ripple as a fraction. An empty
// message means the input was accepted. This set is the accepted baseline: most refusal rows spoil
// one of its texts, so that the refusal has a single cause, while rows that spell out all six can
// hold several faults and so fix which is named first.
const Texts kGood{"50", "55", "40", "90", "100", "5.0"};

// Works on a copy, so rows stay independent of each other. The member pointer picks the text to
// replace: with(&Texts::vo, "0") keeps the other five good.
Texts with(CString Texts::*field, const char* text)
{
    Texts t = kGood;
    t.*field = text;
    return t;
}

TEST(DesignWizardRules, ReadsTheRequirementsInEngineeringNotation)
{
    Values v;
    // The suffix k multiplies by 1000, so "1k" is 1000 W, and the ripple is typed in percent but
    // stored as a fraction, "100" becoming 1.0.
    EXPECT_EQ(CheckRequirements({"36", "72", "12", "40", "1k", "100"}, v), "");
    EXPECT_EQ(v, (Values{36, 72, 12, 40, 1000, 1.0})); // a ripple of 100 % is the largest taken
    // A small m is milli: "1m" is 0.001 V and "500m" is 0.5 W. A ripple of "0.1" percent is stored
    // as 0.001.
    EXPECT_EQ(CheckRequirements({"0.5", "2.5k", "1m", "500m", "2", "0.1"}, v), "");
    EXPECT_DOUBLE_EQ(v.vinMax, 2500);
    EXPECT_DOUBLE_EQ(v.vo, 1e-3);
    EXPECT_DOUBLE_EQ(v.poMin, 0.5);
    EXPECT_DOUBLE_EQ(v.ripple, 0.001);
}

// The rows fix the order of the checks: all six texts are read first, and only then are values
// compared. Among several values out of range the earlier field is named, so a zero Vo wins over a
// zero minimum power and a zero ripple.
TEST(DesignWizardRules, NamesTheFirstRefusalAndKeepsTheValues)
{
    const char* vinMinFormat = "Minimum input voltage format isn't correct.\nFix the problem and try again.";
    const char* vinMaxFormat = "Maximum input voltage format isn't correct.\nFix the problem and try again.";
    const char* voFormat = "Output voltage format isn't correct.\nFix the problem and try again.";
    const char* poMinFormat = "Minimum power format isn't correct.\nFix the problem and try again.";
    const char* poMaxFormat = "Maximum power format isn't correct.\nFix the problem and try again.";
    const char* rippleFormat = "Ripple format isn't correct.\nFix the problem and try again.";
    const char* vinMinRange = "Minimum input voltage should be greater than 0.\nFix the problem and try again.";
    const char* vinMaxRange = "Maximum input voltage should be greater than 0.\nFix the problem and try again.";
    const char* vinOrder =
        "Maximum input voltage should be greater than minimum imput voltage.\nFix the problem and try again.";
    const char* voRange = "Output voltage should be greater than 0.\nFix the problem and try again.";
    const char* poMinRange = "Minimum output power should be greater than 0.\nFix the problem and try again.";
    const char* poMaxRange = "Maximum output power should be greater than 0.\nFix the problem and try again.";
    const char* poOrder = "Maximum output power should be greater than minimum output power.\nFix the problem and try again.";
    const char* rippleRange =
        "Ripple is out of range \n(should be greater than 0 and less or equals to 100).\nFix the problem and try again.";
    // A value above its limit has another message than one at or below zero, though both show the
    // same range. Ripple differs: "0" and "150" share one message.
    const char* voAbove = "Output voltage is out of range.\nFix the problem and try again.";
    const char* vinMaxAbove = "Maximum input voltage is out of range.\nFix the problem and try again.";
    const char* poMaxAbove = "Maximum output power is out of range.\nFix the problem and try again.";
    const char* volts = "above 0 V, up to 10 kV";
    const char* watts = "above 0 W, up to 1 MW";
    const char* percent = "above 0 %, up to 100 %";
    // The message, then the field's label and, for a text outside its range, the range.
    struct Case {
        Texts texts;
        const char* message;
        // For a wrong order of two values the maximum is the field named, even where the row
        // changed the minimum: a minimum input of "60" against 55 blames kVinMaxText.
        int field;
        const char* range; // null for the order of two values
    } cases[] = {
        {with(&Texts::vinMin, "x"), vinMinFormat, kVinMinText, volts},
        {with(&Texts::vinMax, ""), vinMaxFormat, kVinMaxText, volts},
        {with(&Texts::vo, "12 V"), voFormat, kVoText, volts},
        {with(&Texts::poMin, "abc"), poMinFormat, kPoMinText, watts},
        {with(&Texts::poMax, "--1"), poMaxFormat, kPoMaxText, watts},
        {with(&Texts::ripple, "five"), rippleFormat, kRippleText, percent},
        // Reading comes before any range: a bad later text wins over an earlier value out of range.
        {{"0", "55", "40", "90", "100", "x"}, rippleFormat, kRippleText, percent},
        {{"x", "y", "40", "90", "100", "5"}, vinMinFormat, kVinMinText, volts},
        {with(&Texts::vinMin, "0"), vinMinRange, kVinMinText, volts},
        {with(&Texts::vinMin, "-5"), vinMinRange, kVinMinText, volts},
        {{"-5", "-1", "40", "90", "100", "5"}, vinMinRange, kVinMinText, volts},
        {{"50", "0", "40", "90", "100", "5"}, vinMaxRange, kVinMaxText, volts},
        {with(&Texts::vinMin, "55"), vinOrder, kVinMaxText, nullptr},
        {with(&Texts::vinMin, "60"), vinOrder, kVinMaxText, nullptr},
        {with(&Texts::vo, "0"), voRange, kVoText, volts},
        {{"50", "55", "0", "0", "100", "0"}, voRange, kVoText, volts},
        {with(&Texts::poMin, "0"), poMinRange, kPoMinText, watts},
        {with(&Texts::poMax, "-1"), poMaxRange, kPoMaxText, watts},
        {with(&Texts::poMin, "100"), poOrder, kPoMaxText, nullptr},
        {with(&Texts::ripple, "0"), rippleRange, kRippleText, percent},
        {with(&Texts::ripple, "150"), rippleRange, kRippleText, percent},
        {with(&Texts::ripple, "-2"), rippleRange, kRippleText, percent},
        {with(&Texts::ripple, "100.001"), rippleRange, kRippleText, percent},
        // Beyond any converter: refused before a design is tried with it.
        {with(&Texts::vo, "1e308"), voAbove, kVoText, volts},
        {with(&Texts::vo, "10.001k"), voAbove, kVoText, volts},
        {{"50", "20k", "40", "90", "100", "5"}, vinMaxAbove, kVinMaxText, volts},
        {with(&Texts::poMax, "2M"), poMaxAbove, kPoMaxText, watts},
    };
    for (const Case& c : cases) {
        // Names the failing row by its six texts, since all rows share the same assertions.
        SCOPED_TRACE(std::string(c.texts.vinMin.str()) + " " + c.texts.vinMax.str() + " " + c.texts.vo.str() + " " +
                     c.texts.poMin.str() + " " + c.texts.poMax.str() + " " + c.texts.ripple.str());
        // Six distinct values that no row's texts would give, so a partial write before a refusal
        // shows up in the last comparison.
        Values v{1, 2, 3, 4, 5, 6};
        // A start value that the refusal has to overwrite with the field's id.
        int field = -2;
        // For a Vo of "0" the whole text is the message, a blank line, "Field: Vo (V)" and then
        // "Range: above 0 V, up to 10 kV".
        std::string expected = std::string(c.message) + "\n\nField: " + FieldLabel(c.field);
        // Order refusals carry no range line, because each of the two values is acceptable by
        // itself, as with 55 V against 55 V.
        if (c.range) expected += std::string("\nRange: ") + c.range;
        EXPECT_EQ(CheckRequirements(c.texts, v, &field).str(), expected);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(v, (Values{1, 2, 3, 4, 5, 6})) << "refused requirements change nothing";
    }
    EXPECT_STREQ(FieldLabel(kVoText), "Vo (V)");
    EXPECT_STREQ(FieldLabel(kRippleText), "Vo_Ripple (%)");
    // Up to the ends of the ranges is taken.
    Values v;
    // The upper ends are included: 10 kV, 1 MW and 100 %. The minimums stay just below, at 9k and
    // 999k, because a minimum equal to its maximum is refused as a wrong order. The field argument
    // may be left out.
    EXPECT_EQ(CheckRequirements({"9k", "10k", "10k", "999k", "1M", "100"}, v), "");
}

// The lower bound is excluded and the upper one included: "1" is refused and "10" taken. The
// coefficient is read in the same notation, so "1500m" is 1.5.
TEST(DesignWizardRules, TheSnubberCoefficientLiesAboveOne)
{
    // Shared by the refusals, since a text that cannot be read is answered with the range too.
    const std::string range = "\n\nField: Snubber coeff.\nRange: above 1, up to 10";
    struct Case {
        const char* text;
        std::string message;
        double value;
    } cases[] = {
        {"1.5", "", 1.5},
        {"1500m", "", 1.5},
        {"10", "", 10},
        {"1", "Snubber coeff. is out of range.\nFix the problem and try again." + range, 0},
        {"1e308", "Snubber coeff. is out of range.\nFix the problem and try again." + range, 0},
        {"x", "Snubber coeff. format isn't correct.\nFix the problem and try again." + range, 0},
    };
    for (const Case& c : cases) {
        // Rows that are refused expect 0, the value set here, so a refusal must not leave the
        // rejected number behind.
        double value = 0;
        EXPECT_EQ(CheckSnubber(c.text, value).str(), c.message) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

// Each rule looks at one end of the input range: Buck is refused only when Vo exceeds the maximum,
// 56 against 55, and Boost only when Vo is below the minimum, 49 against 50. Other names, even an
// empty one, pass at any of the voltages tried.
TEST(DesignWizardRules, BuckCannotRaiseAndBoostCannotLower)
{
    const char* buck = "Buck converter cannot be used to enhance the input voltage";
    const char* boost = "Boost converter cannot be used to reduce the input voltage";
    struct Case {
        const char* topology;
        double vinMin, vinMax, vo;
        const char* message;
    } cases[] = {
        {"Buck", 50, 55, 56, buck},
        {"Buck", 50, 55, 55, ""},      // equal to the maximum input: allowed
        {"Buck", 50, 55, 52, ""},      // inside the range: the rule looks at the maximum only
        {"Boost", 50, 55, 49, boost},
        {"Boost", 50, 55, 50, ""},     // equal to the minimum input: allowed
        {"Boost", 50, 55, 52, ""},
        {"BuckBoost", 50, 55, 500, ""},
        {"Flyback", 50, 55, 0.5, ""},
        {"Forward", 50, 55, 500, ""},
        {"", 50, 55, 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topology) + " " + std::to_string(c.vo));
        // Power and ripple are the same in each row, so only the topology and the three voltages
        // decide the outcome.
        EXPECT_EQ(CheckTopology(c.topology, Values{c.vinMin, c.vinMax, c.vo, 90, 100, 0.05}), CString(c.message));
    }
}

// Without isolation, Vo up to the minimum input offers Buck, Vo above the maximum offers Boost,
// and anything between leaves BuckBoost alone. This is stricter than CheckTopology, which accepts
// Buck at 52 V for an input of 50 to 55 V. With isolation the list stays the same and only the
// name singled out changes: Forward up to the minimum input, Flyback above it.
TEST(DesignWizardRules, OffersTheTopologiesThatSuitTheVoltages)
{
    struct Case {
        double vinMin, vinMax, vo;
        bool isolation;
        // The list of names offered, followed by the one singled out from it.
        TopologyOffer offer;
    } cases[] = {
        {50, 55, 40, false, {{"Buck", "BuckBoost"}, "Buck"}},
        {50, 55, 50, false, {{"Buck", "BuckBoost"}, "Buck"}}, // Vo at the minimum input still steps down
        {50, 55, 52, false, {{"BuckBoost"}, "BuckBoost"}},
        {50, 55, 55, false, {{"BuckBoost"}, "BuckBoost"}},    // at the maximum input: inside the range
        {50, 55, 60, false, {{"Boost", "BuckBoost"}, "Boost"}},
        {50, 55, 12, true, {{"Flyback", "Forward"}, "Forward"}},
        {50, 55, 50, true, {{"Flyback", "Forward"}, "Forward"}},
        {50, 55, 52, true, {{"Flyback", "Forward"}, "Flyback"}},
        {50, 55, 60, true, {{"Flyback", "Forward"}, "Flyback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vo) + (c.isolation ? " isolated" : ""));
        // Compares the list and the single name together, so a changed order in the list fails as
        // well.
        EXPECT_EQ(OfferTopologies(Values{c.vinMin, c.vinMax, c.vo, 90, 100, 0.05}, c.isolation), c.offer);
    }
}

} // namespace
