// The complete-design wizard's checks: which requirements it takes, which refusal it names first,
// and which topologies it offers for the voltages typed.
#include "powerstage/DesignWizardRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace design_wizard;

const Texts kGood{"50", "55", "40", "90", "100", "5.0"};

Texts with(CString Texts::*field, const char* text)
{
    Texts t = kGood;
    t.*field = text;
    return t;
}

TEST(DesignWizardRules, ReadsTheRequirementsInEngineeringNotation)
{
    Values v;
    EXPECT_EQ(CheckRequirements({"36", "72", "12", "40", "1k", "100"}, v), "");
    EXPECT_EQ(v, (Values{36, 72, 12, 40, 1000, 1.0})); // a ripple of 100 % is the largest taken
    EXPECT_EQ(CheckRequirements({"0.5", "2.5k", "1m", "500m", "2", "0.1"}, v), "");
    EXPECT_DOUBLE_EQ(v.vinMax, 2500);
    EXPECT_DOUBLE_EQ(v.vo, 1e-3);
    EXPECT_DOUBLE_EQ(v.poMin, 0.5);
    EXPECT_DOUBLE_EQ(v.ripple, 0.001);
}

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
    struct Case {
        Texts texts;
        const char* message;
    } cases[] = {
        {with(&Texts::vinMin, "x"), vinMinFormat},
        {with(&Texts::vinMax, ""), vinMaxFormat},
        {with(&Texts::vo, "12 V"), voFormat},
        {with(&Texts::poMin, "abc"), poMinFormat},
        {with(&Texts::poMax, "--1"), poMaxFormat},
        {with(&Texts::ripple, "five"), rippleFormat},
        // Reading comes before any range: a bad later text wins over an earlier value out of range.
        {{"0", "55", "40", "90", "100", "x"}, rippleFormat},
        {{"x", "y", "40", "90", "100", "5"}, vinMinFormat},
        {with(&Texts::vinMin, "0"), vinMinRange},
        {with(&Texts::vinMin, "-5"), vinMinRange},
        {{"-5", "-1", "40", "90", "100", "5"}, vinMinRange},
        {{"50", "0", "40", "90", "100", "5"}, vinMaxRange},
        {with(&Texts::vinMin, "55"), vinOrder},
        {with(&Texts::vinMin, "60"), vinOrder},
        {with(&Texts::vo, "0"), voRange},
        {{"50", "55", "0", "0", "100", "0"}, voRange},
        {with(&Texts::poMin, "0"), poMinRange},
        {with(&Texts::poMax, "-1"), poMaxRange},
        {with(&Texts::poMin, "100"), poOrder},
        {with(&Texts::ripple, "0"), rippleRange},
        {with(&Texts::ripple, "150"), rippleRange},
        {with(&Texts::ripple, "-2"), rippleRange},
        {with(&Texts::ripple, "100.001"), rippleRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texts.vinMin.str()) + " " + c.texts.vinMax.str() + " " + c.texts.vo.str() + " " +
                     c.texts.poMin.str() + " " + c.texts.poMax.str() + " " + c.texts.ripple.str());
        Values v{1, 2, 3, 4, 5, 6};
        EXPECT_EQ(CheckRequirements(c.texts, v), CString(c.message));
        EXPECT_EQ(v, (Values{1, 2, 3, 4, 5, 6})) << "refused requirements change nothing";
    }
}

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
        EXPECT_EQ(CheckTopology(c.topology, Values{c.vinMin, c.vinMax, c.vo, 90, 100, 0.05}), CString(c.message));
    }
}

TEST(DesignWizardRules, OffersTheTopologiesThatSuitTheVoltages)
{
    struct Case {
        double vinMin, vinMax, vo;
        bool isolation;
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
        EXPECT_EQ(OfferTopologies(Values{c.vinMin, c.vinMax, c.vo, 90, 100, 0.05}, c.isolation), c.offer);
    }
}

} // namespace
