/*
 * Checks the conversion between numbers and short texts that carry a prefix letter, such as 4700
 * and "4.7 k", in both directions. The formatting tests compare whole texts, so digits, spaces and
 * letters all count. The reading tests check the return code as well as the output value, since a
 * refused text must leave that value alone. The last tests call the small parsing helpers directly
 * and fix the codes they return.
 */
#include "libs/orvand/ElectroString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(ElectroString, WritesValuesWithPrefixLetters)
{
    struct Case {
        double value;
        const char* text;
    };
    // Values beyond the outermost rows keep the outermost letter and let the number go to exponent
    // form: 1e-20 / 1e-12 gives "1e-08 p", and 1e15 / 1e9 gives "1e+06 G".
    const Case cases[] = {
        {0, "0"},
        {4700, "4.7 k"},
        {12.5, "12.5"},
        {-0.0022, "-2.2 m"},
        {1e-20, "1e-08 p"},
        {1e15, "1e+06 G"},
        {123456789, "123.457 M"},
        {1e-10, "100 p"},
        {1e-9, "1 n"},
        {-1e-10, "-100 p"},
        {2.5e-6, "2.5 u"},
        {-3e9, "-3 G"},
        {999.5, "999.5"},
        {1, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(getElectroStringFromNum(c.value), c.text) << c.value;
}

// The prefix follows the value as it prints: a value just below a row's bound that rounds up to
// it takes that row's letter ("1", never "1000 m"), in every variant.
TEST(ElectroString, ValuesThatRoundUpToTheNextPrefix)
{
    struct Case {
        double value;
        const char* plain; // six digits
        const char* three; // three digits
        const char* four;  // four digits
    };
    // Without a letter, the three and four digit variants still end in a space, while the plain
    // one does not. 0.9996 shows why the digits matter: three digits round it up to 1, but four
    // can still hold 999.6 m.
    const Case cases[] = {
        {0.9999999999999999, "1", "1 ", "1 "},
        {999.9999999, "1 k", "1 k", "1 k"},
        {-999.9999999, "-1 k", "-1 k", "-1 k"},
        {999999.9999, "1 M", "1 M", "1 M"},
        {9.999999999e-7, "1 u", "1 u", "1 u"},
        {999.6, "999.6", "1 k", "999.6 "},  // rounds up in three digits only
        {0.9996, "999.6 m", "1 ", "999.6 m"},
        {999.4, "999.4", "999 ", "999.4 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getElectroStringFromNum(c.value), c.plain) << c.value;
        EXPECT_EQ(getElectroStringFromNum3CS(c.value), c.three) << c.value;
        EXPECT_EQ(getElectroStringFromNum4CS(c.value), c.four) << c.value;
    }
}

TEST(ElectroString, NotANumberTakesTheGigaRow)
{
    // Only the ending is compared, because the spelling of a NaN differs between C libraries. The
    // size assertion must come first: on a shorter string, size() - 2 would wrap around and substr
    // would throw.
    std::string s = getElectroStringFromNum(std::nan("")).str();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.substr(s.size() - 2), " G");
}

TEST(ElectroString, VariantsWithDigitsAndUnit)
{
    EXPECT_EQ(getElectroStringFromNum3CS(12.5), "12.5 ");
    EXPECT_EQ(getElectroStringFromNum3CS(1234), "1.23 k");
    EXPECT_EQ(getElectroStringFromNum4CS(1234), "1.234 k");
    // Zero comes out without the trailing space that 12.5 gets from the three digit variant.
    EXPECT_EQ(getElectroStringFromNum4CS(0), "0");
    EXPECT_EQ(getElectroStringFromNum1(4700, "Ohm"), "4.7 kOhm");
    EXPECT_EQ(getElectroStringFromNum1(12, "V"), "12V");
}

TEST(ElectroString, ReadsTheAcceptedForms)
{
    struct Case {
        const char* text;
        double value;
    };
    // A letter between digits stands for the decimal point, so "4k75" is 4.75 * 1000. A minus is
    // an exponent sign in "1e-3", an operator in "6-2" and a sign in "2*-3". In "1k*2m+5" the
    // result is 1000 * 0.002 = 2, so the "+5" has no effect.
    const Case cases[] = {
        {"4k7", 4700},  {"10 k", 10000}, {"2.2u", 2.2e-6}, {"1e-3", 0.001}, {"-5", -5},
        {"3*2", 6},     {"1k/4", 250},   {"2*1m", 0.002},  {"1k*2m", 2},    {"1k*2m+5", 2},
        {"+3", 3},      {"5M", 5e6},     {"2K", 2000},     {"3p", 3e-12},   {"1n5", 1.5e-9},
        {"6-2", 4},     {"1+2", 3},      {"4k75", 4750},   {"1e+3", 1000},  {"2*-3", 6},
        // A group of several prefix letters or operators counts by its first character.
        {"1kk", 1000},  {"1k*/2", 2000},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a call that returned 1 without writing the value would still
        // fail.
        double v = -99;
        EXPECT_EQ(getNumFromElectroString(CString(c.text), &v), 1) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(ElectroString, RefusesMalformedTextsAndLeavesTheValue)
{
    // A zero divisor is refused even with a prefix letter, as in "5/0m". Tab and newline are
    // refused, although the space in "10 k" is accepted.
    const char* refused[] = {"", "   ", "k5", "1k0", "5/0", "1+", "1 + 2 + 3", "1 x", "1\t2", "-", "+k",
                             "1k/0", "1\n", "5/0m", "1m/0k"};
    for (const char* t : refused) {
        double v = -99;
        EXPECT_EQ(getNumFromElectroString(CString(t), &v), 0) << '"' << t << '"';
        EXPECT_EQ(v, -99) << t;
    }
}

TEST(ElectroString, LongTextsAreRefused)
{
    double v = -99;
    // Only the return code is checked here, since a number of 397 digits is beyond the range of a
    // double.
    EXPECT_EQ(getNumFromElectroString(CString(std::string(397, '1')), &v), 1);
    v = -99;
    EXPECT_EQ(getNumFromElectroString(CString(std::string(398, '1')), &v), 0);
    EXPECT_EQ(v, -99);
    // The text-and-length form has no such limit.
    std::string longText(500, ' ');
    longText += "7";
    EXPECT_EQ(getNumFromElectroString(longText.c_str(), static_cast<int>(longText.size()), &v), 1);
    EXPECT_EQ(v, 7);
}

TEST(ElectroString, HelperFunctions)
{
    EXPECT_DOUBLE_EQ(DimenCentral(4, "k", 7), 4700);
    EXPECT_DOUBLE_EQ(DimenCentral(4, "k", 75), 4750);
    // An unknown letter gives 0 here, whereas Dimensiona returns the number unchanged.
    EXPECT_EQ(DimenCentral(4, "x", 7), 0);
    EXPECT_DOUBLE_EQ(Dimensiona(3, "m"), 0.003);
    EXPECT_EQ(Dimensiona(3, "x"), 3);
    EXPECT_EQ(Opera(6, "/", 3), 2);
    EXPECT_EQ(Opera(6, "-", 3), 3);
    EXPECT_EQ(Opera(6, "?", 3), 0);
    // The arguments are the text, its length and the index of the sign. The result is 0 for a sign
    // that belongs to a number or exponent, 1 for an operator between two numbers, and -1 when no
    // number follows.
    EXPECT_EQ(MasMenIsNumeric("-5", 2, 0), 0);
    EXPECT_EQ(MasMenIsNumeric("-k", 2, 0), -1);
    EXPECT_EQ(MasMenIsNumeric("-", 1, 0), -1);
    EXPECT_EQ(MasMenIsNumeric("1e-3", 4, 2), 0);
    EXPECT_EQ(MasMenIsNumeric("1-3", 3, 1), 1);
    EXPECT_EQ(MasMenIsNumeric("1-", 2, 1), -1);
}

TEST(ElectroString, CharacterClasses)
{
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_EQ(IsDigit(c), 1);
        EXPECT_EQ(GroupType(c), 0);
    }
    EXPECT_EQ(IsNumeric('e'), 1);
    EXPECT_EQ(IsNumeric('E'), 1);
    EXPECT_EQ(IsNumeric('.'), 1);
    EXPECT_EQ(IsDigit('.'), 0);
    // The group codes are 0 for number characters, 1 for operators, 2 for prefix letters and -1
    // for the rest. Case matters: 'p' and 'G' are prefixes, 'P' and 'g' are not, while 'k' and 'K'
    // both are.
    for (char c : std::string("*/+-")) EXPECT_EQ(GroupType(c), 1) << c;
    for (char c : std::string("pnumMkKG")) EXPECT_EQ(GroupType(c), 2) << c;
    for (char c : std::string("xg \t\nP")) EXPECT_EQ(GroupType(c), -1) << int(c);
    EXPECT_EQ(IsRequired('\n'), 0);
    EXPECT_EQ(IsRequired10('\n'), 1);
    EXPECT_EQ(IsRequired10('+'), 0);
    EXPECT_EQ(IsRequired('+'), 1);
}

} // namespace
