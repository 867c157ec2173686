// Bad input of every kind ends with a failure and its message: unbalanced parentheses, thousands
// of lines, binary bytes, a line of 1 MB. And the rewriting details that decide whether a
// program succeeds.
#include "NimbrelTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using nimbrel_test::Compile;
using nimbrel_test::LineError;

std::string Repeat(const std::string& s, size_t n)
{
    std::string r;
    r.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) r += s;
    return r;
}

// Long enough to show that a long input ends with its message in bounded time and memory; the
// rewriting has no limit tied to the length, so longer inputs show nothing more.
constexpr size_t kOneMegabyte = 1000 * 1000;

TEST(BadInput, UnbalancedParentheses)
{
    for (const char* program : {"return (((1", "return 1)))", "return )(", "a=((\r\nreturn a", "return sqrt(", "return pow(1,"}) {
        const auto o = Compile(program);
        EXPECT_EQ(o.ok, 0) << program;
        EXPECT_NE(o.message.find("Not matching parentheses were found"), std::string::npos) << program;
    }
}

TEST(BadInput, BinaryBytes)
{
    std::mt19937 random(20240601);
    for (int round = 0; round < 200; ++round) {
        std::string program(static_cast<size_t>(random() % 400), '\0');
        for (char& c : program) c = static_cast<char>(random());
        const auto o = Compile(program);
        EXPECT_FALSE(o.message.empty());
    }
    // A NUL byte is an ordinary invalid character.
    const auto o = Compile(std::string("return 1\0" "2", 10));
    EXPECT_EQ(o.message, LineError(std::string("return1\0" "2", 9), std::string("Character '\0' is not valid.", 27)));
    EXPECT_EQ(Compile("return 1\x80").message, LineError("return1\x80", "Character '\x80' is not valid."));
}

TEST(BadInput, ThousandsOfLines)
{
    // 20 000 assignments, each using the one before.
    std::string program = "a0=1\r\n";
    for (int i = 1; i < 20000; ++i) program += "a" + std::to_string(i) + "=a" + std::to_string(i - 1) + "+1\r\n";
    auto o = Compile(program + "return a19999");
    ASSERT_EQ(o.ok, 1) << o.message.substr(0, 200);
    EXPECT_EQ(o.value, std::complex<double>(20000, 0));
    // The last of them fails: the line number counts them all.
    o = Compile(program + "x=a19999/0\r\nreturn x");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.line, 20001);
    // Millions of empty lines and a bare stream of CRs.
    o = Compile(Repeat("\r\n", 1000000) + "return 7");
    EXPECT_EQ(o.value, std::complex<double>(7, 0));
    EXPECT_EQ(o.message, "return7\r\n");
    o = Compile(std::string(kOneMegabyte, '\r'));
    EXPECT_EQ(o.message, "Number of code lines equals zero. \nNothing to compile.");
}

// Fails the checks at once.
TEST(BadInput, OneMegabyteLineWithABadCharacter)
{
    const auto o = Compile("return " + std::string(kOneMegabyte, '1') + "^");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.line, 1);
    EXPECT_NE(o.message.find("Character '^' is not valid."), std::string::npos);
}

// Passes the checks, but the passes cannot reduce it.
TEST(BadInput, OneMegabyteSum)
{
    const auto o = Compile("return " + Repeat("1+", kOneMegabyte / 2) + "1");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.line, 1);
    EXPECT_EQ(o.message.substr(o.message.size() - 37), "\r\nExpression couldn't be calculated\r\n");
}

TEST(BadInput, OneMegabyteName)
{
    const auto o = Compile("return " + std::string(kOneMegabyte, 'x'));
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.line, 1);
}

// A number of a million digits is a number still.
TEST(BadInput, OneMegabyteNumber)
{
    const auto o = Compile("return " + std::string(kOneMegabyte, '0') + "25");
    EXPECT_EQ(o.ok, 1);
    EXPECT_EQ(o.value, std::complex<double>(25, 0));
}

TEST(BadInput, DeepNesting)
{
    // Parentheses go one pair per parentheses pass: 2000 pairs need more than the 200 rounds.
    const auto deep = Compile("a=1\r\nreturn " + std::string(2000, '(') + "a" + std::string(2000, ')'));
    EXPECT_EQ(deep.message, LineError("return" + std::string(2000, '(') + "a" + std::string(2000, ')'),
                                      "Expression couldn't be calculated"));
    EXPECT_EQ(deep.line, 2);
    const auto shallow = Compile("a=1\r\nreturn " + std::string(100, '(') + "a" + std::string(100, ')'));
    EXPECT_EQ(shallow.value, std::complex<double>(1, 0));
}

// The sum pass goes on two characters after the replaced "+": after a left operand longer than
// twelve characters that lands past the next "+", which waits for the next round, and by then the
// power pass of this round has met a first argument that is still a sum.
TEST(Rewriting, SumRestartsTwoCharactersAfterTheOperator)
{
    const std::string twelve = "abcdefghijkl", thirteen = "abcdefghijklm";
    auto o = Compile(twelve + "=1\r\nreturn pow(" + twelve + "+b+c,2)", 1.0);
    EXPECT_EQ(o.ok, 0) << "b and c are not defined yet";
    o = Compile(twelve + "=1\r\nb=2\r\nc=3\r\nreturn pow(" + twelve + "+b+c,2)");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_NEAR(o.re, 36, 1e-12);
    o = Compile(thirteen + "=1\r\nb=2\r\nc=3\r\nreturn pow(" + thirteen + "+b+c,2)");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, LineError("returnpow(" + thirteen + "+b+c,2)", "Error detected while processing pow() function."));
    // Outside pow the order does not change the value.
    o = Compile(thirteen + "=1\r\nb=2\r\nc=3\r\nreturn " + thirteen + "+b+c");
    EXPECT_EQ(o.value, std::complex<double>(6, 0));
}

// The difference pass goes on at the replaced operator's own position.
TEST(Rewriting, DifferenceRestartsAtTheOperator)
{
    const std::string fourteen = "abcdefghijklmn", fifteen = "abcdefghijklmno";
    auto o = Compile(fourteen + "=10\r\nb=2\r\nc=3\r\nreturn pow(" + fourteen + "-b-c,2)");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_NEAR(o.re, 25, 1e-12);
    o = Compile(fifteen + "=10\r\nb=2\r\nc=3\r\nreturn pow(" + fifteen + "-b-c,2)");
    EXPECT_EQ(o.message, LineError("returnpow(" + fifteen + "-b-c,2)", "Error detected while processing pow() function."));
}

// Sum and difference wait while "*" or "/" touches their operands.
TEST(Rewriting, SumWaitsForProducts)
{
    EXPECT_EQ(Compile("return 2+3*4").value, std::complex<double>(14, 0));
    EXPECT_EQ(Compile("return 2*3+4").value, std::complex<double>(10, 0));
    EXPECT_EQ(Compile("return 12/3-1").value, std::complex<double>(3, 0));
}

// At most 200 operators per pass and 200 rounds: a chain of products is reduced 200 at a time.
TEST(Rewriting, LongChains)
{
    auto o = Compile("a=1.01\r\nreturn " + Repeat("a*", 999) + "a");
    ASSERT_EQ(o.ok, 1);
    double expected = 1.01;
    for (int i = 0; i < 999; ++i) expected = expected * 1.01;
    EXPECT_NEAR(o.re, expected, 1e-9 * expected);
    o = Compile("a=1\r\nreturn " + Repeat("a+", 5000) + "a");
    EXPECT_EQ(o.value, std::complex<double>(5001, 0));
}

} // namespace
