/*
 * Implements the byte string: substrings, searches, in-place edits, trimming, case mapping, printf
 * formatting and conversion from and to UTF-8, all on one std::string of Windows-1252 bytes.
 * Positions and lengths count bytes, which in this code page are also characters. The substring
 * and editing methods clamp positions and counts that lie out of range, and a search without a
 * match answers -1. Case mapping and the caseless comparison rest on the same byte function, and
 * both UTF-8 directions share the kHigh table.
 */
#include "platform/base/String.h"

#include "platform/base/CLocale.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* const kWhitespace = " \t\r\n\v\f";

// 0x80..0x9F of Windows-1252; 0 marks the five undefined positions.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Most accented letters lie 32 above their capitals, as in ASCII, so 0xE9 gives 0xC9. Three lie
// only 0x10 above, and 0xFF pairs with 0x9F. 0xF7 is the division sign and must stay as it is;
// 0xDF has no capital in this code page and falls through unchanged.
unsigned char upper1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 0x10);
    if (c == 0xFF) return 0x9F;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

// Undoes upper1252 for the paired letters, so the two sets of ranges must change together. 0xD7 is
// the multiplication sign, left out just as 0xF7 is there.
unsigned char lower1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
    if (c == 0x9F) return 0xFF;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

} // namespace

char32_t Cp1252ToUnicode(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F) {
        char16_t u = kHigh[c - 0x80];
        return u ? u : c;
    }
    return c;
}

// ASCII and 0xA0 to 0xFF keep their value. The rest is looked up in kHigh, where the index gives
// the byte: 0x20AC stands at index 0 and yields 0x80. A code point such as 0x85 yields -1, because
// that byte already means 0x2026.
int UnicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp && cp != 0) return 0x80 + i;
    }
    if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) return static_cast<int>(cp);
    return -1;
}

CString CString::Left(int n) const
{
    if (n <= 0) return CString();
    return CString(m_s.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const
{
    if (n <= 0) return CString();
    // Without this test the subtraction below would wrap around for an n beyond the length.
    if (n >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first >= GetLength()) return CString();
    // substr cuts a count that reaches past the end; Mid(first) relies on this when it passes the
    // whole length.
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* set) const
{
    return Left(static_cast<int>(std::strspn(m_s.c_str(), set)));
}

CString CString::SpanExcluding(const char* set) const
{
    return Left(static_cast<int>(std::strcspn(m_s.c_str(), set)));
}

// Call it with start at 0 and again with the start it left, until that is -1. For "a,,b" split at
// "," the first call returns "a" and sets start to 2, the second skips the other comma, returns
// "b" and sets start to 4, and the third returns empty with -1. The last token therefore does not
// itself report the end, and empty fields are not seen.
CString CString::Tokenize(const char* tokens, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    size_t b = m_s.find_first_not_of(tokens, static_cast<size_t>(start));
    if (b == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t e = m_s.find_first_of(tokens, b);
    if (e == std::string::npos) e = m_s.size();
    start = static_cast<int>(e < m_s.size() ? e + 1 : e);
    return CString(m_s.substr(b, e - b));
}

int CString::Find(char c, int start) const
{
    if (start < 0) start = 0;
    size_t p = m_s.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub) return -1;
    if (start < 0) start = 0;
    if (start > GetLength()) return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const
{
    size_t p = m_s.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const
{
    size_t p = m_s.find_first_of(set);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(char oldC, char newC)
{
    int n = 0;
    for (char& c : m_s) {
        if (c == oldC) {
            c = newC;
            ++n;
        }
    }
    return n;
}

// Scans the old text and builds the result apart from it, so inserted text is not searched again:
// replacing "a" by "aa" in "aaa" gives six letters and returns 3. A null newS deletes the matches.
int CString::Replace(const char* oldS, const char* newS)
{
    if (!oldS || !*oldS) return 0;
    const std::string from(oldS), to(newS ? newS : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t p = m_s.find(from, pos);
        if (p == std::string::npos) break;
        out.append(m_s, pos, p - pos);
        out += to;
        pos = p + from.size();
        ++n;
    }
    // With no match the string is left untouched; otherwise the tail after the last match must
    // still be copied.
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char c)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char c)
{
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, c);
    return GetLength();
}

int CString::Insert(int index, const char* s)
{
    index = std::clamp(index, 0, GetLength());
    if (s) m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft(char c)
{
    const char set[2] = {c, 0};
    return TrimLeft(set);
}

CString& CString::TrimRight(char c)
{
    const char set[2] = {c, 0};
    return TrimRight(set);
}

CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }

CString& CString::TrimLeft(const char* set)
{
    // When every character is in the set, npos comes back and the whole text goes.
    size_t p = m_s.find_first_not_of(set);
    m_s.erase(0, p == std::string::npos ? m_s.size() : p);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    size_t p = m_s.find_last_not_of(set);
    m_s.erase(p == std::string::npos ? 0 : p + 1);
    return *this;
}

CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::MakeUpper()
{
    for (char& c : m_s) c = static_cast<char>(upper1252(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s) c = static_cast<char>(lower1252(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Compare(const char* s) const
{
    // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1. A null argument
    // compares as empty text.
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Folds copies to lower case, which also settles the order: "_" (0x5F) sorts before all ASCII
// letters.
int CString::CompareNoCase(const char* s) const
{
    CString a(*this), b(s);
    a.MakeLower();
    b.MakeLower();
    return a.Compare(b);
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    AppendFormatV(fmt, args);
    va_end(args);
}

// The old text is cleared before formatting, so no argument may point into this string.
void CString::FormatV(const char* fmt, va_list args)
{
    m_s.clear();
    AppendFormatV(fmt, args);
}

void CString::AppendFormatV(const char* fmt, va_list args)
{
    dv::CLocaleScope cLocale;
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first attempt works on a copy and args stays
    // fresh for the second.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // n leaves out the terminating zero: 255 characters still fit the small buffer, while 256 need
    // the second pass with 257 bytes.
    if (static_cast<size_t>(n) < sizeof small) {
        m_s.append(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    m_s.append(big.data(), static_cast<size_t>(n));
}

// Only ever lengthens the text, padding it with zero bytes, so the length is wrong until
// ReleaseBuffer is called. After GetBuffer(260) and writing "abc", ReleaseBuffer() finds the first
// zero and sets the length to 3.
char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) newLength = static_cast<int>(std::strlen(m_s.c_str()));
    m_s.resize(static_cast<size_t>(newLength));
}

// The lead byte gives the sequence length and the top bits, and each following byte adds six more:
// E2 82 AC builds 0x20AC, stored as 0x80. Each pass consumes at least one byte and writes one, so
// the reserved size suffices.
CString CString::FromUtf8(std::string_view u)
{
    std::string out;
    out.reserve(u.size());
    size_t i = 0;
    while (i < u.size()) {
        unsigned char c = static_cast<unsigned char>(u[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { out += '?'; ++i; continue; }
        // A sequence cut off by the end of the input becomes a single "?" and ends the conversion.
        if (i + len > u.size()) { out += '?'; break; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(u[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is dropped, so a plain character that follows a broken sequence is
        // still read.
        if (!ok) { out += '?'; ++i; continue; }
        i += len;
        int b = UnicodeToCp1252(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return CString(std::move(out));
}

// Three bytes are the longest form needed, as the highest code point in kHigh is 0x2122. For
// example 0xE9 becomes C3 A9.
std::string CString::ToUtf8() const
{
    std::string out;
    out.reserve(m_s.size());
    for (char ch : m_s) {
        char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(ch));
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
