// Kept programs: a program evaluated from its kept parse gives the bits, messages and line numbers
// of a fresh parse, whatever the frequency, the switch and the order in which texts come; and the
// sweep form gives what Compilar gives point by point.
#include "NimbrelTestSupport.h"

#include "libs/nimbrel/FreshParse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using nimbrel_test::ExternalTsGuard;
using nimbrel_test::kUntouchedLine;
using nimbrel_test::kUntouchedPart;

using C = std::complex<double>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Outputs {
    int ok = 0;
    double re = kUntouchedPart, im = kUntouchedPart;
    C value{kUntouchedPart, kUntouchedPart};
    std::string message;
    int line = kUntouchedLine;
};

template <class Entry>
Outputs Call(Entry entry, const std::string& program, double f)
{
    Outputs o;
    CString message("untouched");
    o.ok = entry(CString(program), f, &o.re, &o.im, &o.value, &message, &o.line);
    o.message = message.str();
    return o;
}

// Every output of Compilar (kept parse) against the fresh parse, bit for bit.
void ExpectSameAsFresh(const std::string& program, double f)
{
    const Outputs kept = Call(Compilar, program, f);
    const Outputs fresh = Call(nimbrel::CompilarFresh, program, f);
    const std::string where = "f = " + std::to_string(f) + ", program: " + program.substr(0, 120);
    EXPECT_EQ(kept.ok, fresh.ok) << where;
    EXPECT_TRUE(SameBits(kept.re, fresh.re)) << where << ": " << kept.re << " vs " << fresh.re;
    EXPECT_TRUE(SameBits(kept.im, fresh.im)) << where << ": " << kept.im << " vs " << fresh.im;
    EXPECT_TRUE(SameBits(kept.value.real(), fresh.value.real()) && SameBits(kept.value.imag(), fresh.value.imag()))
        << where;
    EXPECT_EQ(kept.message, fresh.message) << where;
    EXPECT_EQ(kept.line, fresh.line) << where;
}

// Frequencies where values turn to zero, infinity or NaN: s = 0, a negative s, a denormal-near s,
// an s that overflows in products, and the non-finite ones.
const double kFrequencies[] = {0.0, -0.0, -5.0, 1e-300, 1e300, 1.0, 10.0, 50.0, 1e6, kInf, -kInf, kNaN};

// Programs of each construct of the language, with the failures each can give.
const char* const kPrograms[] = {
    // values and predefined names
    "return 10", "return s", "return -s", "return (-s)", "return (+s)*2", "return 2*PI*s", "return e*i*s",
    "a=2\r\nreturn a*s", "a=2\r\na=a*s\r\nreturn a-1",
    // the output filter of the benchmark
    "L = 4.7u\r\nC = 220u\r\nR = 3.3\r\nwo = 1/sqrt(L*C)\r\nreturn (1+s*15m*C)/(pow(s/wo,2)+s*(L/R+15m*C)+1)",
    // binding and negation
    "return 1/s*2+3-s/4", "return -(-s)", "return -(1+s)*-2", "a=-s\r\nreturn -a", "return 12/3-1+s*s*s/s",
    // pow and sqrt
    "return pow(s,2)", "return pow(s/1k,0.5)+pow(2,s)", "return pow(0,s)", "return pow(s,s)", "return pow(s,",
    "return sqrt(-4)", "return sqrt(s*s+1)", "return sqrt(1/s)", "return sqrt(-s)", "return sqrt()",
    // SI suffixes
    "return 10k*s+4.7u/s-2M/1G+3p*s*1n", "return 1e3k*s+1K", "return 1k5*s", "return .+1+0k*s",
    // return lines and comments
    "return 1\r\nreturn 2*s", "a=1\r\nreturn a\r\nb=2\r\nreturn b*s", "// gain\r\nreturn s // comment",
    "returnx=1\r\nreturn s", "return", "", "  \r\n\t", "a=1", "a=1\r\n\r\n  \r\nreturn a*s\r\n",
    // errors with their lines
    "a=1\r\nb=x\r\nreturn a", "a=(\r\nreturn 1", "s=1\r\nreturn s", "1a=2\r\nreturn 1", "a=1==2\r\nreturn a",
    "a\r\nreturn 1", "a=\r\nreturn 1", "return 2s", "return 1+x2", "return ()", "return 1^2",
    // division by zero: always, never, and at some frequencies only
    "return 1/0", "return 1/(0*s)", "a=3\r\nreturn 1/(a-a)", "a=0\r\nreturn 1/(-a)", "return 1/s",
    "x=1/s\r\ny=2/(s+s)\r\nreturn x-y", "x=1/(s-s)\r\nreturn x", "return 1/(s*s+1)", "x=1/s\r\nreturn 1/0",
    // z, Ts and the external period
    "Ts=1m\r\nreturn z", "return z", "Ts=1m+1u*i\r\nreturn z*z-(+z)", "return (+z)", "Ts=1m\r\nreturn 1/(z-1)",
    "return Ts*s", "Ts=2\r\nreturn Ts", "Ts=1m\r\nreturn (+z)", "Ts=1m\r\nx=z\r\nTs=2m\r\nreturn x*z",
    // infinities and NaN from literals beyond the range
    "return 2e305M", "return 2e305M-2e305M", "a=2e305M\r\nreturn a*0", "return -2e305M*s", "return 1/(2e305M*s)",
    "return s*2e305M", "return (-(2e305M-2e305M))", "return -(2e305M-2e305M)*s", "a=1e200\r\nreturn a*a/s",
    "return sqrt(2e305M-2e305M)+pow(s,2e305M)",
};

TEST(KeptProgram, TableGivesTheBitsOfAFreshParse)
{
    for (bool external : {false, true}) {
        ExternalTsGuard guard(external, 2.5e-6);
        for (const char* program : kPrograms) {
            for (double f : kFrequencies) ExpectSameAsFresh(program, f);
            EXPECT_EQ(IsEquationOnZ(CString(program)), nimbrel::IsEquationOnZFresh(CString(program))) << program;
            EXPECT_EQ(IsEquationOnTs(CString(program)), nimbrel::IsEquationOnTsFresh(CString(program))) << program;
        }
    }
}

// The single-output programs that the splitter makes of a program with several return lines.
TEST(KeptProgram, FunctionCodesGiveTheBitsOfAFreshParse)
{
    const CString program("K=2k\r\nreturn K/s\r\nwz=2*PI*100\r\nreturn K*(1+s/wz)/s\r\nx=1/(s-s)\r\nreturn x");
    CString returns[3], codes[3];
    ASSERT_TRUE(LoadFunctionCodes(program, 3, returns, codes));
    for (const CString& code : codes)
        for (double f : kFrequencies) ExpectSameAsFresh(code.str(), f);
}

// The work budget is spent by the same steps: a sum too long to reduce is refused on line 2, after
// the divisor of line 1 was checked.
TEST(KeptProgram, WorkBudgetRefusal)
{
    std::string sum;
    for (int k = 0; k < 100000; ++k) sum += "1+";
    const std::string program = "x=1/s\r\nreturn " + sum + "1";
    for (double f : {0.0, 1.0}) ExpectSameAsFresh(program, f);
    const Outputs o = Call(Compilar, program, 1.0);
    EXPECT_EQ(o.line, 2);
    EXPECT_EQ(o.message.substr(o.message.size() - 37), "\r\nExpression couldn't be calculated\r\n");
    EXPECT_EQ(Call(Compilar, program, 0.0).line, 1);
}

// Every text that differs from a kept one by one character is parsed on its own.
TEST(KeptProgram, ATextChangedByOneCharacterIsParsedAgain)
{
    const std::string base = "a=2\r\nb=a*s\r\nreturn b/(1+s)";
    ExpectSameAsFresh(base, 3.0);
    for (size_t k = 0; k < base.size(); ++k) {
        for (char c : {'3', 's', '-', ' '}) {
            std::string changed = base;
            if (changed[k] == c) continue;
            changed[k] = c;
            ExpectSameAsFresh(changed, 3.0);
            ExpectSameAsFresh(base, 3.0);
        }
    }
    // The values named by hand: 2s/(1+s) and 3s/(1+s) at s = j.
    const double f = 1 / 6.283185307179586;
    const Outputs two = Call(Compilar, "a=2\r\nb=a*s\r\nreturn b/(1+s)", f);
    const Outputs three = Call(Compilar, "a=3\r\nb=a*s\r\nreturn b/(1+s)", f);
    EXPECT_NEAR(two.re, 1, 1e-15);
    EXPECT_NEAR(two.im, 1, 1e-15);
    EXPECT_NEAR(three.re, 1.5, 1e-15);
    EXPECT_NEAR(three.im, 1.5, 1e-15);
}

// More programs than are kept, taken in turn and then backwards: each gives its own values.
TEST(KeptProgram, ProgramsTakenInTurn)
{
    std::vector<std::string> programs;
    for (int k = 1; k <= 6; ++k) programs.push_back("k=" + std::to_string(k) + "\r\nreturn k*s");
    for (size_t p : {0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 5, 0, 5, 1, 4, 1, 4}) {
        const Outputs o = Call(Compilar, programs[p], 1.0);
        ASSERT_EQ(o.ok, 1);
        EXPECT_EQ(o.value, C(0, double(p + 1) * 6.283185307179586)) << programs[p];
    }
}

// The same text under the other switch is another program; the external period is read at each call.
TEST(KeptProgram, SwitchAndExternalPeriod)
{
    const std::string program = "return Ts*s";
    {
        ExternalTsGuard off(false);
        EXPECT_EQ(Call(Compilar, program, 1.0).ok, 0);
    }
    {
        ExternalTsGuard on(true, 2.0);
        EXPECT_EQ(Call(Compilar, program, 1.0).value, C(0, 2 * 6.283185307179586));
        SetTsToNimbrel(3.0);
        EXPECT_EQ(Call(Compilar, program, 1.0).value, C(0, 3 * 6.283185307179586));
    }
    ExternalTsGuard off(false);
    EXPECT_EQ(Call(Compilar, program, 1.0).ok, 0);
}

// Each thread keeps its own programs: threads that evaluate different texts at once get the
// values a fresh parse gives in that thread.
TEST(KeptProgram, Threads)
{
    const std::vector<std::string> programs = {"a=2\r\nreturn a*s/(1+s)", "return pow(s,2)+1/s", "return sqrt(s)*3k",
                                               "x=1/s\r\nreturn x*x"};
    std::vector<int> mismatches(programs.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < programs.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < 2000; ++k) {
                const std::string& program = programs[(t + static_cast<size_t>(k % 3)) % programs.size()];
                const double f = k % 7 == 0 ? 0.0 : 10.0 * k;
                const Outputs kept = Call(Compilar, program, f);
                const Outputs fresh = Call(nimbrel::CompilarFresh, program, f);
                if (kept.ok != fresh.ok || !SameBits(kept.re, fresh.re) || !SameBits(kept.im, fresh.im) ||
                    kept.message != fresh.message || kept.line != fresh.line)
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
}

TEST(CompilarSweep, GivesCompilarPointByPoint)
{
    const std::vector<double> f(std::begin(kFrequencies), std::end(kFrequencies));
    for (const char* program : {"L = 4.7u\r\nC = 220u\r\nreturn 1/(s*s*L*C+s*1m+1)", "Ts=1m\r\nreturn z*z-(+z)",
                                "return -(2e305M-2e305M)*s"}) {
        std::vector<C> results(f.size());
        CString message;
        int line = kUntouchedLine;
        ASSERT_EQ(CompilarSweep(CString(program), f.data(), static_cast<int>(f.size()), results.data(), &message, &line),
                  static_cast<int>(f.size()));
        for (size_t k = 0; k < f.size(); ++k) {
            const Outputs o = Call(nimbrel::CompilarFresh, program, f[k]);
            ASSERT_EQ(o.ok, 1);
            EXPECT_TRUE(SameBits(results[k].real(), o.re) && SameBits(results[k].imag(), o.im)) << program << " " << f[k];
            EXPECT_EQ(message.str(), o.message);
        }
        EXPECT_EQ(line, kUntouchedLine);
    }
}

TEST(CompilarSweep, StopsAtTheFirstFailure)
{
    // x = 1/s fails at 0 Hz, on line 2: the values before are written, those after are not.
    const std::vector<double> f = {10, 20, 0, 30};
    const std::string program = "k=3\r\nx=1/s\r\nreturn k*x";
    std::vector<C> results(f.size(), C(kUntouchedPart, kUntouchedPart));
    CString message;
    int line = kUntouchedLine;
    EXPECT_EQ(CompilarSweep(CString(program), f.data(), 4, results.data(), &message, &line), 2);
    const Outputs atZero = Call(nimbrel::CompilarFresh, program, 0.0);
    EXPECT_EQ(message.str(), atZero.message);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(results[1], Call(nimbrel::CompilarFresh, program, 20.0).value);
    EXPECT_EQ(results[2], C(kUntouchedPart, kUntouchedPart));
    EXPECT_EQ(results[3], C(kUntouchedPart, kUntouchedPart));

    // A program that never evaluates fails at the first frequency; the empty program writes no line.
    EXPECT_EQ(CompilarSweep(CString("return x"), f.data(), 4, results.data(), &message, &line), 0);
    EXPECT_EQ(message.str(), "ERROR in line: returnx\r\nExpression couldn't be calculated\r\n");
    line = kUntouchedLine;
    EXPECT_EQ(CompilarSweep(CString(""), f.data(), 4, results.data(), &message, &line), 0);
    EXPECT_EQ(line, kUntouchedLine);
    // No frequencies, or no arrays: nothing evaluated, nothing written.
    message = CString("untouched");
    EXPECT_EQ(CompilarSweep(CString("return x"), f.data(), 0, results.data(), &message, &line), 0);
    EXPECT_EQ(CompilarSweep(CString("return 1"), nullptr, 4, results.data(), &message, &line), 0);
    EXPECT_EQ(CompilarSweep(CString("return 1"), f.data(), 4, nullptr, &message, &line), 0);
    EXPECT_EQ(message.str(), "untouched");
    EXPECT_EQ(CompilarSweep(CString("return 1"), f.data(), 4, results.data(), nullptr, nullptr), 4);
}

} // namespace
