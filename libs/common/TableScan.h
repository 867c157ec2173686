#pragma once
// The scanning rules of the program's text tables, shared by every reader of them: what a line is,
// what a token is, which tokens count as numbers and how a number token is converted.
//
// A line starts at the first character that is neither CR nor LF, after a run of line ends, so runs
// of line ends make no empty lines, while a line of blanks and tabs is still a line. Tokens are
// separated by tabs, blanks, CR and LF.
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dv::tablescan {

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
inline bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the token holds only characters a number may have: digits, '+', '-', '.', 'E', and 'e'
// between a digit and a character other than 'e'. The order of the characters is not looked at
// (the conversion takes what it can), so a lone "-" or "E" passes and converts to 0.
bool IsNumberToken(std::string_view token);

// The token converted as the C library's atof does in the C locale: its leading number, else 0.
double TokenToDouble(std::string_view token);

// Calls onLine(tokens) for each line of text[0, length), with the line's tokens (possibly none);
// the walk stops when onLine answers false. Answers whether the text held any line at all. An
// onLine that takes a second argument also gets the line's number as an editor counts it (from 1;
// LF, CR LF and a lone CR each end one line), so that a message can point at it although empty
// lines make no line here.
template <class OnLine>
bool ForEachLine(const char* text, size_t length, std::vector<std::string_view>& tokens, OnLine onLine)
{
    size_t pos = 0;
    bool anyLine = false;
    int lineNumber = 1;
    while (pos < length) {
        for (; pos < length && IsLineEnd(text[pos]); ++pos)
            if (text[pos] == '\n' || pos + 1 == length || text[pos + 1] != '\n') ++lineNumber;
        if (pos >= length) break;
        anyLine = true;
        tokens.clear();
        while (pos < length && !IsLineEnd(text[pos])) {
            while (pos < length && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
            if (pos >= length || IsLineEnd(text[pos])) break;
            const size_t b = pos;
            while (pos < length && !IsSeparator(text[pos])) ++pos;
            tokens.emplace_back(text + b, pos - b);
        }
        bool go = true;
        if constexpr (std::is_invocable_v<OnLine&, const std::vector<std::string_view>&, int>) go = onLine(tokens, lineNumber);
        else go = onLine(tokens);
        if (!go) return anyLine;
    }
    return anyLine;
}

} // namespace dv::tablescan
