/*
 * Converts between numbers and texts with SI prefix letters. Writing rounds the value first, picks
 * the prefix row from the rounded value and then formats the scaled original. Reading drops
 * blanks, cuts the text into groups of numeric, operator and prefix characters, and accepts it
 * when the sequence of group classes matches a known shape. The small arithmetic functions then
 * turn the groups into one value, so a text holds at most one operation.
 */
#include "libs/orvand/ElectroString.h"

#include "platform/base/CLocale.h"

#include <cmath>
#include <string>

int IsDigit(char c) { return c >= '0' && c <= '9'; }

// Signs are not in this class: whether one belongs to a number depends on its neighbours, which
// MasMenIsNumeric looks at.
int IsNumeric(char c) { return IsDigit(c) || c == '.' || c == 'e' || c == 'E'; }

int IsOperator(char c) { return c == '*' || c == '/' || c == '+' || c == '-'; }

int IsDimension(char c)
{
    switch (c) {
    case 'p': case 'n': case 'u': case 'm': case 'M': case 'k': case 'K': case 'G':
        return 1;
    default:
        return 0;
    }
}

int IsRequired(char c) { return IsNumeric(c) || IsOperator(c) || IsDimension(c); }

int IsRequired10(char c) { return IsNumeric(c) || IsDimension(c) || c == 10; }

int GroupType(char c)
{
    if (IsNumeric(c)) return 0;
    if (IsOperator(c)) return 1;
    if (IsDimension(c)) return 2;
    return -1;
}

namespace {

// Factor of a prefix letter; 0 when the character is not one.
double prefixFactor(char c)
{
    switch (c) {
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u': return 1e-6;
    case 'm': return 1e-3;
    case 'k': case 'K': return 1e3;
    case 'M': return 1e6;
    case 'G': return 1e9;
    default: return 0;
    }
}

struct Scale {
    double factor;
    const char* suffix; // null: the row without a prefix letter
};

// The row of the prefix table for a value, tested from the smallest magnitude up. A value that is
// not a number fails every test and takes the last row, " G".
Scale scaleOf(double v)
{
    static const double kBounds[] = {1e-9, 1e-6, 1e-3, 1, 1e3, 1e6, 1e9};
    static const Scale kRows[] = {{1e12, " p"}, {1e9, " n"}, {1e6, " u"}, {1e3, " m"},
                                  {1, nullptr}, {1e-3, " k"}, {1e-6, " M"}, {1e-9, " G"}};
    for (int i = 0; i < 7; ++i) {
        // Row i takes magnitudes below kBounds[i] that earlier rows did not, negative values being
        // compared with the mirrored bound. 4700 first passes at 1e6 and gets " k" with factor
        // 1e-3; -0.02 passes at -1 and gets " m".
        if (v > 0 ? v < kBounds[i] : v > -kBounds[i]) return kRows[i];
    }
    return kRows[7];
}

// The value as the format will print it: rounded to its significant digits. A value just below a
// row's bound (0.9999999999999999, or 999.9999999 in three digits) prints as the bound itself
// and must take that row's prefix: "1", not "1000 m".
double printedValue(double value, int digits)
{
    if (!std::isfinite(value)) return value;
    CString text;
    // "%e" prints one digit before the point, so the precision is one less than the significant
    // digits: 999.9999999 with three digits becomes 1.00e+03.
    text.Format("%.*e", digits - 1, value);
    return dv::CAtof(text.c_str());
}

CString electroString(double value, const char* format, int digits, const char* plainSuffix)
{
    // Zero is below the first bound and would otherwise be written with the pico prefix.
    if (value == 0) return CString("0");
    Scale s = scaleOf(printedValue(value, digits));
    CString text;
    text.Format(format, value * s.factor);
    text += s.suffix ? s.suffix : plainSuffix;
    return text;
}

} // namespace

// "%g" prints six significant digits by default, and the 6 must agree with it: the row is chosen
// from a value rounded to that many digits.
CString getElectroStringFromNum(double value) { return electroString(value, "%g", 6, ""); }

CString getElectroStringFromNum1(double value, CString unit) { return getElectroStringFromNum(value) + unit; }

CString getElectroStringFromNum3CS(double value) { return electroString(value, "%.3g", 3, " "); }

CString getElectroStringFromNum4CS(double value) { return electroString(value, "%.4g", 4, " "); }

double Dimensiona(double x, const char* prefix)
{
    double f = prefix ? prefixFactor(prefix[0]) : 0;
    // No prefix has the factor 0, so 0 can stand for "not a prefix letter" and leaves x as it is.
    return f != 0 ? x * f : x;
}

double DimenCentral(double whole, const char* prefix, double digits)
{
    double f = prefix ? prefixFactor(prefix[0]) : 0;
    if (f == 0) return 0;
    // Needs digits above 0 for the logarithm, which the reader checks before calling. For "4k7",
    // log10(7) truncates to 0, 7 / 10 gives 0.7, and 4.7 times 1e3 is 4700; for "4k47" the
    // exponent is 1 and the divisor 100.
    double d = std::trunc(std::log10(digits));
    return (whole + digits / std::pow(10.0, d + 1)) * f;
}

double Opera(double a, const char* op, double b)
{
    switch (op ? op[0] : 0) {
    case '*': return a * b;
    case '+': return a + b;
    case '-': return a - b;
    case '/': return a / b;
    default: return 0;
    }
}

int MasMenIsNumeric(const char* text, int length, int position)
{
    // A leading sign belongs to the number that must follow it, and a sign at the very end is
    // refused. Elsewhere a sign after 'e' is part of an exponent, as in "1e-3", and any other is
    // an operator, as in "2-3".
    if (position == 0) return (length > 1 && IsNumeric(text[1])) ? 0 : -1;
    if (position >= length - 1) return -1;
    char before = text[position - 1];
    return (before == 'e' || before == 'E') ? 0 : 1;
}

int getNumFromElectroString(const char* text, int length, double* value)
{
    if (!text || !value || length < 0) return 0;
    std::string s;
    s.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        // Blanks vanish before grouping, so "4.7 k", as the writers above produce it, reads like
        // "4.7k". A tab is refused.
        if (c == ' ') continue;
        if (!IsRequired(c)) return 0;
        s += c;
    }
    const int n = static_cast<int>(s.size());
    if (n == 0) return 0;
    // The first group is thus known to be numeric, which is why its class starts as 0 and shape
    // never tests it.
    if (!(IsNumeric(s[0]) || ((s[0] == '+' || s[0] == '-') && n > 1 && IsNumeric(s[1])))) return 0;

    // At most five groups of one class each; the scan stops when a sixth would begin.
    std::string groups[5];
    int classes[5] = {0, 0, 0, 0, 0};
    int count = 1;
    groups[0] += s[0];
    for (int i = 1; i < n; ++i) {
        char c = s[i];
        // The sign test needs the squeezed text s, since its neighbours decide the role; other
        // characters are classed on their own.
        int cls = (c == '+' || c == '-') ? MasMenIsNumeric(s.c_str(), n, i) : GroupType(c);
        if (cls < 0) return 0;
        if (cls != classes[count - 1]) {
            if (count == 5) break;
            classes[count++] = cls;
        }
        groups[count - 1] += c;
    }

    auto num = [&](int i) { return dv::CAtof(groups[i].c_str()); };
    // Compares the classes from the second group on. The loop ends at count, so the -1 arguments
    // are mere fillers.
    auto shape = [&](int a, int b, int c, int d) {
        const int want[4] = {a, b, c, d};
        for (int i = 1; i < count; ++i) {
            if (classes[i] != want[i - 1]) return false;
        }
        return true;
    };
    // Tests the number without its prefix, which is enough because no prefix factor is zero. The
    // text is refused instead of giving an infinite or undefined result.
    auto divisionByZero = [&](int opGroup, double divisor) { return groups[opGroup][0] == '/' && divisor == 0; };
    constexpr int kNum = 0, kOp = 1, kPre = 2;

    double v = 0;
    switch (count) {
    case 1:
        v = num(0);
        break;
    case 2:
        if (!shape(kPre, -1, -1, -1)) return 0;
        v = Dimensiona(num(0), groups[1].c_str());
        break;
    case 3:
        if (shape(kPre, kNum, -1, -1)) {
            double digits = num(2);
            // DimenCentral takes the logarithm of this group, so zero cannot go through; the
            // negated test also stops a NaN.
            if (!(digits > 0)) return 0;
            v = DimenCentral(num(0), groups[1].c_str(), digits);
        } else if (shape(kOp, kNum, -1, -1)) {
            if (divisionByZero(1, num(2))) return 0;
            v = Opera(num(0), groups[1].c_str(), num(2));
        } else {
            return 0;
        }
        break;
    case 4:
        // A prefix scales the operand it follows: "1k*2" is 1000 * 2, and "2*1k" in the next
        // branch scales the second operand.
        if (shape(kPre, kOp, kNum, -1)) {
            if (divisionByZero(2, num(3))) return 0;
            v = Opera(Dimensiona(num(0), groups[1].c_str()), groups[2].c_str(), num(3));
        } else if (shape(kOp, kNum, kPre, -1)) {
            if (divisionByZero(1, num(2))) return 0;
            v = Opera(num(0), groups[1].c_str(), Dimensiona(num(2), groups[3].c_str()));
        } else {
            return 0;
        }
        break;
    default: // 5
        // The one shape with five groups has a prefix on both operands: "1k*2m" is 1000 * 0.002 =
        // 2. The "4k7" notation is not accepted inside an operation, so "2*4k7" is refused here.
        if (!shape(kPre, kOp, kNum, kPre)) return 0;
        if (divisionByZero(2, num(3))) return 0;
        v = Opera(Dimensiona(num(0), groups[1].c_str()), groups[2].c_str(),
                  Dimensiona(num(3), groups[4].c_str()));
        break;
    }
    *value = v;
    return 1;
}

int getNumFromElectroString(const CString& text, double* value)
{
    // The reader's work buffer holds 400 characters with its terminator and slack: longer texts
    // are refused rather than cut.
    if (text.GetLength() > 397) return 0;
    return getNumFromElectroString(text.c_str(), text.GetLength(), value);
}
