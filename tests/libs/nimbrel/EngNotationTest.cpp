// NumbToElect, NumbToElect3Digits and ElectToNumb against the tables of the notation.
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/CLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct ToTextCase {
    double value;
    bool blank;
    const char* text;
};

TEST(NumbToElect, Table)
{
    const ToTextCase cases[] = {
        {0, false, "0"},
        {5e-17, true, "0"},
        {-5e-17, true, "0"},
        {1e-16, false, "0"}, // 1e-4 pico rounds to nothing: no "0p"
        {2.5e-13, false, "0.25p"},
        {1e-9, false, "1n"},
        {4.7e-6, true, "4.7 u"},
        {0.9999996, false, "1"},  // rounds to 1000m, which is 1
        {999.9996, true, "1 k"}, // rounds to 1000, which is 1k
        {1000, false, "1k"},
        {1234.5678, false, "1.235k"},
        {123456, true, "123.456 k"},
        {-1500, false, "-1.5k"},
        {-1500, true, "-1.5 k"},
        {1e12, true, "1.000e+12"},
        {1e100, false, "1.000e+100"},
        // Each bound belongs to the range above it.
        {1e-6, false, "1u"},
        {1e-3, false, "1m"},
        {1, false, "1"},
        {1e6, false, "1M"},
        {1e9, true, "1 G"},
        {999e9, false, "999G"},
        {12.5, false, "12.5"},
        {0.0125, true, "12.5 m"},
    };
    for (const ToTextCase& c : cases)
        EXPECT_EQ(NumbToElect(c.value, c.blank).str(), c.text) << c.value << " blank " << c.blank;
}

// The mantissa is rounded to three decimals before the letter is chosen: a value that rounds up to
// 1000 in its range is written as 1 of the next letter, at every bound and with either sign.
TEST(NumbToElect, RoundsTheMantissaBeforeChoosingTheLetter)
{
    const ToTextCase cases[] = {
        {999999.9996, false, "1M"},
        {-999999.9996, false, "-1M"},
        {999999.4, true, "999.999 k"}, // stays below the bound once rounded
        {0.00001, false, "10u"},
        {1e7, false, "10M"},
        {999.9996e-12, false, "1n"},
        {999.9996e-9, true, "1 u"},
        {999.9996e-6, false, "1m"},
        {-0.9999996, true, "-1"},
        {999.9996e6, false, "1G"},
        {-999.9996e6, true, "-1 G"},
        {999.9996e9, false, "1.000e+12"}, // past the last letter: the exponent form
        {4e-16, false, "0"},
        {-4e-16, true, "0"}, // never "-0"
        {6e-16, false, "0.001p"},
        {-57.51412, false, "-57.514"},
        {13.00333, false, "13.003"},
    };
    for (const ToTextCase& c : cases)
        EXPECT_EQ(NumbToElect(c.value, c.blank).str(), c.text) << c.value << " blank " << c.blank;
}

// A value with its unit in a message: the unit right after a prefix letter, after a blank otherwise.
TEST(NumbToElectUnit, PutsTheUnitAfterThePrefixOrAfterABlank)
{
    const struct {
        double value;
        const char* unit;
        const char* text;
    } cases[] = {
        {1e7, "Hz", "10 MHz"},   {100000, "Hz", "100 kHz"}, {0.00001, "Hz", "10 uHz"},
        {4e-6, "s", "4 us"},     {5, "V", "5 V"},           {0, "Hz", "0 Hz"},
        {-1000, "V", "-1 kV"},   {1e308, "Hz", "1.000e+308 Hz"}, {999999.9996, "Hz", "1 MHz"},
        {4700, "", "4.7 k"},     {std::numeric_limits<double>::quiet_NaN(), "Hz", "nan Hz"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumbToElectUnit(c.value, c.unit).str(), c.text) << c.value;
}

// The files that other programs read keep the letter of the unrounded value, as they always had.
TEST(NumbToElectForFiles, KeepsTheLetterOfTheUnroundedValue)
{
    const ToTextCase cases[] = {
        {0, false, "0"},
        {1e-16, false, "0p"},
        {0.9999996, false, "1000m"},
        {999.9996, true, "1000"},
        {999999.9996, true, "1000 k"},
        {-1500, true, "-1.5 k"},
        {4.7e-6, true, "4.7 u"},
        {1e12, true, "1.000e+12"},
    };
    for (const ToTextCase& c : cases)
        EXPECT_EQ(NumbToElectForFiles(c.value, c.blank).str(), c.text) << c.value << " blank " << c.blank;
}

TEST(NumbToElect, NotFiniteTakesTheExponentForm)
{
    EXPECT_EQ(NumbToElect(std::numeric_limits<double>::infinity(), false).str(), "inf");
    EXPECT_EQ(NumbToElect(-std::numeric_limits<double>::infinity(), true).str(), "-inf");
    EXPECT_EQ(NumbToElect(std::numeric_limits<double>::quiet_NaN(), true).str(), "nan");
}

TEST(NumbToElect3Digits, Table)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {12.345, "12.3 "},
        {100, "100 "},
        {0.5, "500 m"},
        {4.7e-6, "4.7 u"},
        {999.9996, "1 k"}, // rounds to 1000, which is 1k
        {999.6, "1 k"},
        {-999.6, "-1 k"},
        {999.4, "999 "},
        {0.9996, "1 "},
        {999.6e3, "1 M"},
        {2e-16, "0"},
        {-12.34, "-12 "}, // the minus sign counts as one of the three characters
        {1e12, "1.000e+12 "},
        {1e20, "1.000e+20 "}, // the exponent form is kept whole
        {1.5, "1.5 "},
        {2.2e-9, "2.2 n"},
        {47000, "47 k"},
        {3.3e6, "3.3 M"},
        {1e-20, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumbToElect3Digits(value).str(), text) << value;
}

struct FromTextCase {
    const char* text;
    bool ok;
    double value;
};

TEST(ElectToNumb, Table)
{
    const FromTextCase cases[] = {
        {"", false, 0},
        {"   ", true, 0}, // not empty; nothing is left after trimming
        {"abc", false, 0},
        {"10 u", true, 10 * 1e-6},
        {"10u", true, 10 * 1e-6},
        {" 10k ", true, 10000},
        {"1k5", false, 1}, // «k5» is not a suffix; the number read stays
        {"4.7K", true, 4.7 * 1e3},
        {"1M", true, 1e6},
        {"1m", true, 0.001},
        {"1G", true, 1e9},
        {"1e3k", true, 1e6},
        {"-2.2n", true, -2.2 * 1e-9},
        {"10 uF", false, 10},
        {"1g", false, 1},
        {"1T", false, 1},
        {"10 k V", false, 10},
        {"3p", true, 3 * 1e-12},
        {"-7", true, -7},
        {"+.5", true, 0.5},
        {"1.5e-3", true, 1.5e-3},
        // A suffix needs a number before it: a bare prefix is not 0.
        {"k", false, 0},
        {" m ", false, 0},
        {"+k", false, 0},
        {".u", false, 0},
        {"-G", false, 0},
    };
    for (const FromTextCase& c : cases) {
        double v = -1;
        EXPECT_EQ(ElectToNumb(CString(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(ElectToNumb, OverflowIsARangeError)
{
    double v = 0;
    EXPECT_FALSE(ElectToNumb(CString("1e999"), v));
    EXPECT_EQ(v, HUGE_VAL); // what strtod returns on overflow
}

// NaN, infinities and hexadecimal numbers are forms of strtod that no dialog field may accept.
TEST(ElectToNumb, RefusesNaNInfinityAndHexadecimal)
{
    for (const char* text : {"nan", "NaN", "-nan", "nan(1)", "inf", "-inf", "Infinity", "INF k", "0x10", "0x1p3",
                             "-0X1A", "0x1.8p1k"}) {
        double v = -1;
        EXPECT_FALSE(ElectToNumb(CString(text), v)) << text;
        EXPECT_EQ(v, 0.0) << text;
    }
    // A finite number whose scaled value overflows: refused as a typed value, the number read
    // stays (equation literals read it as infinity, see the evaluation tests).
    double v = 0;
    EXPECT_FALSE(ElectToNumb(CString("1e308G"), v));
    EXPECT_EQ(v, 1e308);
    EXPECT_FALSE(ElectToNumb(CString("2e305M"), v));
    EXPECT_EQ(v, 2e305);
}

// Typed values and shown values use a decimal point whatever the user's locale is (the test
// environment provides a German locale, which writes a decimal comma).
TEST(EngineeringNotation, IgnoresTheProcessLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale could be built on this machine";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", 0.5);
    const std::string local = buf;
    double v = 0;
    const bool read = ElectToNumb(CString("4.7k"), v);
    double comma = 0;
    const bool readComma = ElectToNumb(CString("4,7k"), comma);
    const std::string shown = NumbToElect(1234.5678, true).str();
    const std::string shown3 = NumbToElect3Digits(12.345).str();
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(local, "0,5") << "the locale does not use a decimal comma";
    EXPECT_TRUE(read);
    EXPECT_EQ(v, 4700);
    EXPECT_FALSE(readComma);
    EXPECT_EQ(comma, 4);
    EXPECT_EQ(shown, "1.235 k");
    EXPECT_EQ(shown3, "12.3 ");
}

} // namespace
