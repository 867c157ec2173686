#include "platform/base/CLocale.h"
#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

TEST(CString, SlicingAndSearch)
{
    CString s("Vout = 12.5 V");
    EXPECT_EQ(s.GetLength(), 13);
    EXPECT_EQ(s.Left(4), "Vout");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(4), ".5 V");
    EXPECT_EQ(s.Right(2), " V");
    EXPECT_EQ(s.Mid(7, 4), "12.5");
    EXPECT_EQ(s.Mid(7), "12.5 V");
    EXPECT_EQ(s.Mid(40), "");
    EXPECT_EQ(s.Find('='), 5);
    EXPECT_EQ(s.Find("12"), 7);
    EXPECT_EQ(s.Find('V', 1), 12);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.ReverseFind('V'), 12);
    EXPECT_EQ(s.FindOneOf("0123456789"), 7);
}

TEST(CString, EditingAndTrimming)
{
    CString s("  a-b-c \t\r\n");
    s.Trim();
    EXPECT_EQ(s, "a-b-c");
    EXPECT_EQ(s.Replace("-", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    EXPECT_EQ(s.Remove('-'), 4);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.Replace('b', 'B'), 1);
    s.Insert(0, "x");
    s.Delete(1, 1);
    EXPECT_EQ(s, "xBc");
    CString zeros("000120.500");
    zeros.TrimRight('0').TrimLeft('0');
    EXPECT_EQ(zeros, "120.5");
    EXPECT_EQ(CString("abc") + "d" + 'e', "abcde");
    EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);

    int pos = 0;
    CString line("  1e3; 2 ;;3");
    EXPECT_EQ(line.Tokenize(" ;", pos), "1e3");
    EXPECT_EQ(line.Tokenize(" ;", pos), "2");
    EXPECT_EQ(line.Tokenize(" ;", pos), "3");
    line.Tokenize(" ;", pos);
    EXPECT_EQ(pos, -1);
}

TEST(CString, CaseMappingCoversWindows1252Letters)
{
    CString s("abc \xe9\xf1\x9a\xff 1\xb5");  // é ñ š ÿ, then µ which has no upper form here
    s.MakeUpper();
    EXPECT_EQ(s, "ABC \xc9\xd1\x8a\x9f 1\xb5");
    s.MakeLower();
    EXPECT_EQ(s, "abc \xe9\xf1\x9a\xff 1\xb5");
}

TEST(CString, Utf8ConversionUsesTheWindows1252Table)
{
    // º (0xBA), € (0x80 in Windows-1252, not a control character as in Latin-1), – (0x96).
    CString s("5\xba \x80 \x96");
    EXPECT_EQ(s.ToUtf8(), "5\xc2\xba \xe2\x82\xac \xe2\x80\x93");
    EXPECT_EQ(CString::FromUtf8(s.ToUtf8()), s);
    // Characters without a Windows-1252 form, and broken UTF-8, become '?'.
    EXPECT_EQ(CString::FromUtf8("\xe4\xb8\xad|\xc3"), "?|?");
}

// Runs `body` with the whole process in a decimal-comma locale, then restores "C".
template <class F>
void inGermanLocale(F body)
{
    const char* loc = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!loc) GTEST_SKIP() << "no de_DE.UTF-8 locale could be built on this machine";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", 0.5);
    ASSERT_STREQ(buf, "0,5") << "the locale does not use a decimal comma";
    body();
    std::setlocale(LC_ALL, "C");
}

TEST(CString, FormatAndParseIgnoreTheProcessLocale)
{
    inGermanLocale([] {
        CString s;
        s.Format("%g", 0.5);
        EXPECT_EQ(s, "0.5");
        s.Format("%.3e", 1e12);
        EXPECT_EQ(s, "1.000e+12");
        s.AppendFormat(" %s %d", "V", 42);
        EXPECT_EQ(s, "1.000e+12 V 42");
        EXPECT_EQ(dv::CAtof("2.25"), 2.25);
        char* end = nullptr;
        EXPECT_EQ(dv::CStrtod("1.5k", &end), 1.5);
        EXPECT_STREQ(end, "k");
    });
}

// FormatG writes what "%g" writes: six significant digits rounded half to even on the exact binary
// value, the exponent form below 1e-4 and from 1e6 on with at least two exponent digits, trailing
// zeros and a bare point dropped, infinities and NaN spelt as printf spells them. The cases take
// all of its ways: values of at most six shortest digits, longer ones rounded from their shortest
// digits, and exact ties, zero, subnormals and the extremes.
TEST(CString, FormatGWritesThePercentGForm)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1200.0, "1200"},
        {123456.0, "123456"},
        {1234567.0, "1.23457e+06"},
        {999999.5, "1e+06"},
        {1e6, "1e+06"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {2.0 / 3.0, "0.666667"},
        {100.0, "100"},
        {150000.0, "150000"},
        {123.456, "123.456"},
        {0.00012, "0.00012"},
        {0.000123456, "0.000123456"},
        {0.0001234567, "0.000123457"},
        {1e100, "1e+100"},
        {1e-100, "1e-100"},
        {-2.5e-12, "-2.5e-12"},
        {3.14159265, "3.14159"},
        {0.1 + 0.2, "0.3"},                   // 0.30000000000000004
        {1e-7 * 1e9, "100"},                  // 100.00000000000001
        {999999.7, "1e+06"},                  // rounds up into the next decade
        {9.9999951, "10"},
        {1000005.0, "1e+06"},                 // a tie, to the even 1.00000
        {1000015.0, "1.00002e+06"},           // a tie, to the even 1.00002
        {1234565.0, "1.23456e+06"},
        {std::numeric_limits<double>::max(), "1.79769e+308"},
        {std::numeric_limits<double>::min(), "2.22507e-308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dv::FormatG(c.value), c.text) << c.value;
        CString appended("x=");
        dv::AppendG(appended, c.value);
        EXPECT_EQ(appended, CString("x=") + c.text);
    }
    // The process locale plays no part.
    inGermanLocale([] { EXPECT_EQ(dv::FormatG(0.25), "0.25"); });
}

TEST(CString, FormatOfLongText)
{
    CString s;
    s.Format("%s|%0600d", "x", 7);
    EXPECT_EQ(s.GetLength(), 602);
    EXPECT_EQ(s.Right(2), "07");
}

} // namespace
