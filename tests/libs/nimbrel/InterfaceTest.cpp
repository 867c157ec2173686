// The exported functions around programs: Compilar's outputs, the z and Ts probes, the external
// sampling period, the parameter reader, the return-line splitter and the blank remover.
#include "NimbrelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using nimbrel_test::Compile;
using nimbrel_test::ExternalTsGuard;

TEST(Compilar, SuccessOutputs)
{
    // The outputs start at values no correct result here produces, so an output that Compilar
    // leaves alone can be told from one it wrote.
    double re = -1, im = -1;
    std::complex<double> value(-1, -1);
    CString message;
    int line = 42;
    EXPECT_EQ(Compilar(CString("a=2\r\nreturn a*s"), 1.0, &re, &im, &value, &message, &line), 1);
    EXPECT_EQ(re, 0.0);
    // At 1 Hz s is 2*PI*j, so a*s with a=2 is 4*PI*j, 12.566370614359172 on the imaginary axis.
    // The comparison is exact, so a change in the order of the multiplications could break it.
    EXPECT_EQ(im, 12.566370614359172);
    EXPECT_EQ(value, std::complex<double>(0, 12.566370614359172));
    // On success the message echoes the program with the blanks taken out of each line, and the
    // last line gains a CRLF it did not have in the input.
    EXPECT_EQ(message, "a=2\r\nreturna*s\r\n");
    // The line number is an output of failures only: a caller must look at the return value before
    // reading it.
    EXPECT_EQ(line, 42);
}

TEST(Compilar, FailureOutputs)
{
    double re = -1, im = -1;
    std::complex<double> value(-1, -1);
    CString message;
    int line = 42;
    EXPECT_EQ(Compilar(CString("return x"), 1.0, &re, &im, &value, &message, &line), 0);
    EXPECT_EQ(message, "ERROR in line: returnx\r\nExpression couldn't be calculated\r\n");
    EXPECT_EQ(line, 1);
    // The message and line are set on failure, but the three numeric outputs keep what the caller
    // put there.
    EXPECT_EQ(re, -1);
    EXPECT_EQ(im, -1);
    EXPECT_EQ(value, std::complex<double>(-1, -1));
}

TEST(Compilar, NullOutputsAreSkipped)
{
    // Both paths are run, since success and failure write different outputs and each write needs
    // its own null check.
    EXPECT_EQ(Compilar(CString("return 2"), 1.0, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Compilar(CString("return x"), 1.0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(IsEquationOnZ, ExternalSwitch)
{
    {
        ExternalTsGuard off(false);
        EXPECT_EQ(IsEquationOnZ(CString("return z")), 0) << "the program fails: no Ts";
        EXPECT_EQ(IsEquationOnZ(CString("Ts=1u\r\nreturn z")), 1);
        EXPECT_EQ(IsEquationOnZ(CString("return s")), 0);
        // A program that fails to evaluate gives the same 0 as one that evaluates without z, so 0
        // alone doesn't tell the two apart.
        EXPECT_EQ(IsEquationOnZ(CString("return x")), 0);
    }
    {
        ExternalTsGuard on(true);
        EXPECT_EQ(IsEquationOnZ(CString("return z")), 1);
        EXPECT_EQ(IsEquationOnZ(CString("return s")), 0);
        // The z stands in an assignment whose result the return line never uses, and the program
        // still counts as an equation on z.
        EXPECT_EQ(IsEquationOnZ(CString("a=z\r\nreturn 1")), 1);
    }
}

TEST(IsEquationOnTs, ExternalSwitch)
{
    {
        ExternalTsGuard on(true);
        EXPECT_EQ(IsEquationOnTs(CString("return z")), 0) << "z takes the external period without reading Ts";
        EXPECT_EQ(IsEquationOnTs(CString("return 1/Ts")), 1);
        EXPECT_EQ(IsEquationOnTs(CString("Ts=1u\r\nreturn 1/Ts")), 0) << "reserved name: the program fails";
        EXPECT_EQ(IsEquationOnTs(CString("return s")), 0);
    }
    {
        ExternalTsGuard off(false);
        EXPECT_EQ(IsEquationOnTs(CString("Ts=1u\r\nreturn 1/Ts")), 0) << "Ts is an ordinary variable";
        // With the switch off and no assignment, Ts is an undefined name, so the program fails and
        // the answer is 0.
        EXPECT_EQ(IsEquationOnTs(CString("return 1/Ts")), 0);
    }
}

TEST(SetTsToNimbrel, TakesEffectInLaterCompiles)
{
    ExternalTsGuard on(true);
    auto o = Compile("return z", 250.0);
    // z is exp(s*Ts), which for s = j*2*PI*f is cos(theta) + j*sin(theta) with theta = 2*PI*f*Ts.
    // The 1e-05 is the period the guard sets by default.
    const double theta = 6.283185307179586 * 250.0 * 1e-05;
    EXPECT_EQ(o.re, std::cos(theta));
    EXPECT_EQ(o.im, std::sin(theta));
    SetTsToNimbrel(0.001);
    o = Compile("return z", 250.0);
    // 250 Hz times 0.001 s is a quarter turn, so z is j. The cosine of a rounded PI/2 is not
    // exactly zero, hence the tolerance.
    EXPECT_NEAR(o.re, 0, 1e-15);
    EXPECT_NEAR(o.im, 1, 1e-15);
    EXPECT_EQ(Compile("return Ts").value, std::complex<double>(0.001, 0));
}

TEST(UseTsExternalToNimbrel, TurnsTheSwitchOn)
{
    ExternalTsGuard off(false); // puts the switch back off afterwards
    EXPECT_EQ(Compile("return Ts").ok, 0);
    UseTsExternalToNimbrel();
    const auto o = Compile("return Ts");
    EXPECT_EQ(o.ok, 1);
    // The period was stored by the guard while the switch was off; turning the switch on makes
    // that stored value visible.
    EXPECT_EQ(o.value, std::complex<double>(1e-05, 0));
}

TEST(GetInputParameters, NumberLines)
{
    // Both vectors start with an old entry to show that the call replaces their contents and
    // doesn't append.
    std::vector<CString> names{CString("stale")};
    std::vector<double> values{99};
    EXPECT_TRUE(GetInputParameters(CString("Vin = 12\r\nL=10u\r\nG=Vin/L\r\nreturn G"), names, values));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Vin");
    EXPECT_EQ(names[1], "L");
    // The value is written as the product 10 * 1e-6 because vector equality is exact, and the
    // literal 1e-5 may differ from the product in the last bit.
    EXPECT_EQ(values, (std::vector<double>{12, 10 * 1e-6}));

    // Without any line that assigns a plain number the result is false, and the entries of the
    // call above are cleared.
    EXPECT_FALSE(GetInputParameters(CString("G=Vin/L\r\nreturn G"), names, values));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(values.empty());
}

TEST(GetInputParameters, TokensAndOddLines)
{
    std::vector<CString> names;
    std::vector<double> values;
    // LF alone separates tokens here; comments are not recognised; a name may be empty; a line
    // with two "=" or a trailing "=" is skipped.
    EXPECT_TRUE(GetInputParameters(CString("a=1\nb = 2 k\r\n\r\n//Vin=10\r\n=5\r\nc=1=2\r\nd=\r\ne=1x"), names, values));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "a");
    EXPECT_EQ(names[1], "b");
    EXPECT_EQ(names[2], "//Vin");
    EXPECT_EQ(names[3], "");
    // "2 k" is read as 2k, that is 2000, so blanks inside a value don't matter. "e=1x" is left out
    // because its value is not a number.
    EXPECT_EQ(values, (std::vector<double>{1, 2000, 10, 5}));
}

TEST(GetNumReturns, CountsReturnLinesAsTyped)
{
    EXPECT_EQ(getNumReturns(CString("a=1\r\nreturn a\r\nreturn 2*a")), 2);
    // The keyword must be the first character of the line and in lower case: a leading blank or a
    // capital R is enough to lose the line.
    EXPECT_EQ(getNumReturns(CString(" return a")), 0);
    EXPECT_EQ(getNumReturns(CString("Return a")), 0);
    EXPECT_EQ(getNumReturns(CString("")), 0);
    EXPECT_EQ(getNumReturns(CString("\r\n")), 0);
    EXPECT_EQ(getNumReturns(CString("return a\nreturn b")), 1) << "LF does not end a line";
    EXPECT_EQ(getNumReturns(CString("return a\rreturn b\r")), 2);
    EXPECT_EQ(getNumReturns(CString("a=1\r\nreturn a\n")), 0) << "the unterminated last line ends in LF";
}

TEST(LoadFunctionCodes, OneProgramPerReturnLine)
{
    CString returns[2], codes[2];
    EXPECT_TRUE(LoadFunctionCodes(CString("a=1\r\nreturn a\r\nb=2\r\nreturn a*b"), 2, returns, codes, nullptr, nullptr));
    EXPECT_EQ(codes[0], "a=1\r\nreturn a\r\n");
    // Each program takes the ordinary lines above its return line but none of the earlier return
    // lines, so "return a" is missing here while a=1 is repeated.
    EXPECT_EQ(codes[1], "a=1\r\nb=2\r\nreturn a*b\r\n");
    EXPECT_EQ(returns[0], "a");
    EXPECT_EQ(returns[1], "a*b");
}

TEST(LoadFunctionCodes, EmptyProgram)
{
    CString returns[1], codes[1];
    EXPECT_FALSE(LoadFunctionCodes(CString(""), 1, returns, codes));
    EXPECT_FALSE(LoadFunctionCodes(CString("\r\n"), 1, returns, codes));
    EXPECT_TRUE(codes[0].IsEmpty());
}

// Slots announced without arrays to fill are refused (false, nothing written); no slots and no
// arrays is a program with nowhere to put its return lines.
TEST(LoadFunctionCodes, SlotsWithoutArraysAreRefused)
{
    const CString program("a=1\r\nreturn a");
    CString returns[1], codes[1];
    EXPECT_FALSE(LoadFunctionCodes(program, 1, nullptr, codes));
    EXPECT_FALSE(LoadFunctionCodes(program, 1, returns, nullptr));
    EXPECT_FALSE(LoadFunctionCodes(program, 3, nullptr, nullptr));
    EXPECT_TRUE(codes[0].IsEmpty());
    EXPECT_TRUE(returns[0].IsEmpty());
    EXPECT_FALSE(LoadFunctionCodes(program, 0, nullptr, nullptr)) << "one return line, no slot";
    EXPECT_TRUE(LoadFunctionCodes(CString("a=1"), 0, nullptr, nullptr)) << "no return line, nothing to store";
}

TEST(LoadFunctionCodes, ReturnLineDetails)
{
    CString returns[2], codes[2];
    // Blanks (not tabs) leave the return expression; lines after the last return line are dropped.
    EXPECT_TRUE(LoadFunctionCodes(CString("return  a +\tb\r\nreturn\r\nc=3"), 2, returns, codes));
    EXPECT_EQ(returns[0], "a+\tb");
    // A bare "return" still takes a slot, with an empty expression.
    EXPECT_EQ(returns[1], "");
    // Only the extracted expression loses its blanks; the program keeps the line as typed.
    EXPECT_EQ(codes[0], "return  a +\tb\r\n");
    EXPECT_EQ(codes[1], "return\r\n");
}

// The caller sizes the arrays by getNumReturns; a program with more return lines than slots fills
// the slots it has and is refused, and nothing is written past the arrays.
TEST(LoadFunctionCodes, MoreReturnLinesThanSlots)
{
    CString returns[3], codes[3];
    // The arrays are one element longer than the 2 slots announced, so a write past the announced
    // count lands on the third element and shows up as a lost marker.
    returns[2] = "guard";
    codes[2] = "guard";
    EXPECT_FALSE(LoadFunctionCodes(CString("a=1\r\nreturn a\r\nreturn 2*a\r\nb=1\r\nreturn b"), 2, returns, codes));
    EXPECT_EQ(codes[0], "a=1\r\nreturn a\r\n");
    EXPECT_EQ(codes[1], "a=1\r\nreturn 2*a\r\n");
    EXPECT_EQ(returns[0], "a");
    EXPECT_EQ(returns[1], "2*a");
    EXPECT_EQ(returns[2], "guard");
    EXPECT_EQ(codes[2], "guard");

    EXPECT_FALSE(LoadFunctionCodes(CString("return 1"), 0, nullptr, nullptr));
}

TEST(LoadFunctionCodes, SplitProgramsCompile)
{
    const CString program("K=10\r\nreturn K/s\r\nwp=1k\r\nreturn K/(1+s/wp)");
    // The order matters: the count sizes both arrays before the split fills them.
    const int n = getNumReturns(program);
    ASSERT_EQ(n, 2);
    std::vector<CString> returns(2), codes(2);
    ASSERT_TRUE(LoadFunctionCodes(program, n, returns.data(), codes.data()));
    // At 1 Hz the first program is 10/(2*PI*j), which needs K=10 to have been copied into it. The
    // second needs both K and wp.
    EXPECT_EQ(Compile(codes[0].str(), 1.0).value, std::complex<double>(10, 0) / std::complex<double>(0, 6.283185307179586));
    EXPECT_EQ(Compile(codes[1].str(), 1.0).ok, 1);
}

TEST(DeleteSpacesAndTabs, RemovesBoth)
{
    EXPECT_EQ(DeleteSpacesAndTabs(CString(" a =\t1 ")), "a=1");
    // Only blanks and tabs go; line ends survive, so a program of several lines keeps its lines.
    EXPECT_EQ(DeleteSpacesAndTabs(CString("\r\n")), "\r\n");
}

} // namespace
