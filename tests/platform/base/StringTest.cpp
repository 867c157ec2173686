#include "platform/base/CLocale.h"
#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <clocale>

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

TEST(CString, FormatOfLongText)
{
    CString s;
    s.Format("%s|%0600d", "x", 7);
    EXPECT_EQ(s.GetLength(), 602);
    EXPECT_EQ(s.Right(2), "07");
}

} // namespace
