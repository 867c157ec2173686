#pragma once
// CString: 8-bit text in the Windows-1252 code page, the bytes that Dravoline writes into its
// files and reports. Conversion to UTF-8 happens only where text meets Qt or the terminal.
#include "platform/base/Types.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int n) : m_s(s ? std::string(s, n > 0 ? static_cast<size_t>(n) : 0) : std::string()) {}
    CString(char c, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, c) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    // The underlying bytes.
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }
    operator LPCTSTR() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
    void SetAt(int i, char c) { m_s[static_cast<size_t>(i)] = c; }
    char operator[](int i) const { return m_s[static_cast<size_t>(i)]; }

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    // Splits at any character of `tokens`, skipping leading delimiters; start becomes -1 at the end.
    CString Tokenize(const char* tokens, int& start) const;

    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;

    int Replace(char oldC, char newC);
    int Replace(const char* oldS, const char* newS);
    int Remove(char c);
    int Insert(int index, char c);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    CString& TrimLeft();
    CString& TrimLeft(char c);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char c);
    CString& TrimRight(const char* set);
    CString& Trim();
    CString& Trim(char c);
    CString& Trim(const char* set);

    // Case mapping of the ASCII letters and the Windows-1252 accented letters.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    // printf formatting in the C locale, whatever the process locale is. Pass text as
    // (LPCTSTR) or .c_str(): a CString object cannot travel through "...".
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    void AppendFormatV(const char* fmt, va_list args);

    // Takes the text of string `id` from the string table (StringTable.h); FALSE, and empty,
    // when no table holds it.
    BOOL LoadString(UINT id);

    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    void Append(const char* s, int n) { m_s.append(s, static_cast<size_t>(n)); }

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(char c) { m_s.assign(1, c); return *this; }
    CString& operator=(const std::string& s) { m_s = s; return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char c) { m_s += c; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.m_s); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_s > b.m_s; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_s <= b.m_s; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_s >= b.m_s; }

    // Windows-1252 <-> UTF-8. Characters with no Windows-1252 form become '?'.
    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

private:
    std::string m_s;
};

// Code point of a Windows-1252 byte (the undefined bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to
// themselves, as Windows does when converting).
char32_t Cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte for a code point, or -1 when it has none.
int UnicodeToCp1252(char32_t cp);
